#pragma once
// DataBin: the startup menu's record of what the definition file says for
// the current menu class (entries, window lists, background), with the
// window's geometry and fonts. One program-wide instance.
#include <vector>

#include "platform/gdi/WinGdi.h"
#include "platform/system/WinTypes.h"
#include "platform/windows/WinUser.h"
#include "platform/gdi/WinVfw.h"
#include "utilities/ground/CZString.h"

// Slots of the record: the entries and, after the last one, the two
// resting descriptions.
inline constexpr int kStartupEntrySlots = 20;
// The window's geometry: entry m lies from top + m * pitch, height high,
// above the description area; the buttons stand below it.
inline constexpr int kStartupEntryTop = 80;
inline constexpr int kStartupEntryPitch = 35;
inline constexpr int kStartupEntryHeight = 40;
inline constexpr int kStartupDescriptionTop = 340;
inline constexpr int kStartupDescriptionBottom = 409;
// A class shows the entries whose rectangles end above the description
// area (7); the rest are refused.
inline constexpr int kStartupMostEntries =
    (kStartupDescriptionTop - kStartupEntryTop - kStartupEntryHeight) / kStartupEntryPitch + 1;
static_assert(kStartupMostEntries <= kStartupEntrySlots - 2, "the resting descriptions follow the entries");
inline constexpr int kStartupMostWindowNames = 4;
// The previous hover index while none is hovered.
inline constexpr int kStartupNoHover = 1000;

// The cut lengths of the record's texts (characters).
inline constexpr int kStartupClassNameLength = 63;
inline constexpr int kStartupWindowNameLength = 255;
inline constexpr int kStartupModelNameLength = 259;
inline constexpr int kStartupLabelLength = 511;
inline constexpr int kStartupDescriptionLength = 3999;
inline constexpr int kStartupActionLength = 99;
inline constexpr int kStartupCommandLength = 999;
inline constexpr int kStartupFilterLength = 63;

// The text cut to most characters.
inline CZString StartupCut(const CZString& text, int most) {
    return text.GetLength() > most ? text.Left(most) : text;
}

struct StartupEntry {
    CZString label;
    CZString description;
    CZString action;
    CZString command;
    CZString parameters;
    CZString filter;
    int enabled = 0;
};

class DataBin {
public:
    DataBin() = default;
    ~DataBin();
    DataBin(const DataBin&) = delete;
    DataBin& operator=(const DataBin&) = delete;

    // Frees the fonts, the background and the DrawDib handle (as at exit).
    void Release();

    HWND mainWindow = nullptr;
    HINSTANCE instance = nullptr;
    CZString menuClass;
    // The checked bytes of the background file; empty: none.
    std::vector<unsigned char> background;
    HDRAWDIB drawDib = nullptr;
    int shutDownCount = 0;
    CZString shutDown[kStartupMostWindowNames];
    int minimizeCount = 0;
    CZString minimize[kStartupMostWindowNames];
    int lastEntry = -1;
    int restingIndex = 1;
    int hoverIndex = 0;
    int previousHover = kStartupNoHover;
    StartupEntry entries[kStartupEntrySlots];
    // The entry rectangles 0 to 19, then the description area.
    RECT rectangles[kStartupEntrySlots + 1] = {};
    CZString modelName1;
    CZString modelName2;
    int productBanner = 0;
    // The program's folder, without a trailing backslash.
    CZString programFolder;
    HFONT entryFont = nullptr;
    HFONT descriptionFont = nullptr;
};

// The program's record.
DataBin& StartupData();

// The description area's index in the rectangles.
inline constexpr int kStartupDescriptionArea = kStartupEntrySlots;
