#pragma once
// One fuzz input as the text of a numeric edit field (UIEditControl) that
// its owner reads with getValue, which goes through Number's reading of
// text: byte 0 chooses the field's flags (bit 0 thousands, bit 1 the unit,
// bits 2-3 the decimal places, bit 7 a clamp reason) and bits 4-6 its range
// (Ranges()); the rest is the text, UTF-8. The value read must lie in the
// range, the reason must be 0 or the field's, and the value written back
// (getValue with reformat) must read back as the same value; else the run
// aborts. Needs a machine root (the number texts' table is written there).
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include "platform/system/MachineRoot.h"
#include "platform/system/WinString.h"
#include "platform/windows/WinUser.h"
#include "uicomponent/controls/UIEditControl.h"
#include "uicomponent/ground/UIServices.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

namespace typednumberfuzz {

struct Range {
    int minimum;
    int maximum;
};

inline const Range* Ranges() {
    static const Range kRanges[8] = {{INT_MIN, INT_MAX}, {0, 100},   {-50, 50},       {5, 10},
                                     {-10, -5},          {0, INT_MAX}, {INT_MIN, 0}, {1, 1000000}};
    return kRanges;
}

// The decimal point, the group separator and the unit of the language texts.
inline void UseNumberTexts() {
    const std::string folder = PlatformMachineRoot() + "/drive_c/Lang/en-us";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/kqtxt.txt") << "311\t.\n10235\t,\n157\t%\n";
    if (!TextResourceLoader::Initialize(CZString(u"C:\\Lang\\en-us\\kqtxt.txt"), true)) std::abort();
}

// The parent window and its services, made once.
struct Field {
    UIServices services;
    HWND parent = nullptr;
    Field() {
        UseNumberTexts();
        parent = CreateWindowExW(0, u"STATIC", u"typed number", WS_OVERLAPPED, 0, 0, 200, 60, nullptr, nullptr,
                                 nullptr, nullptr);
        if (parent == nullptr) std::abort();
    }
};

inline CZString Utf8(const uint8_t* data, size_t size) {
    if (size == 0) return CZString();
    const int count = static_cast<int>(size);
    std::vector<WCHAR> wide(size + 1, 0);
    const int made =
        MultiByteToWideChar(CP_UTF8, 0, reinterpret_cast<const char*>(data), count, wide.data(), count);
    return made > 0 ? CZString(wide.data(), made) : CZString();
}

struct Reading {
    int value = 0;
    int reason = 0;
    CZString written;  // the text after the reformat
};

inline DWORD Flags(uint8_t choice) {
    static const DWORD kPlaces[4] = {0, UIEditControl::kOneDecimal, UIEditControl::kTwoDecimals,
                                     UIEditControl::kThreeDecimals};
    DWORD flags = UIEditControl::kNumeric | kPlaces[(choice >> 2) & 3];
    if (choice & 1) flags |= UIEditControl::kThousands;
    if (choice & 2) flags |= UIEditControl::kUnit;
    if (choice & 0x80) flags |= UIEditControl::kReason3;
    return flags;
}

inline Reading Run(const uint8_t* data, size_t size) {
    static Field* field = new Field();
    const uint8_t choice = size > 0 ? data[0] : 0;
    const DWORD flags = Flags(choice);
    const Range range = Ranges()[(choice >> 4) & 7];
    UIEditControl edit(field->parent, 1500, field->services, nullptr, {0, 0}, {100, 12}, false, 0, flags, 0,
                       CZString(), true);
    edit.setRange(range.minimum, range.maximum);
    const CZString text = size > 1 ? Utf8(data + 1, size - 1) : CZString();
    SetWindowTextW(edit.getHwnd(), text.c_str());
    Reading reading;
    reading.value = edit.getValue(false, &reading.reason);
    if (reading.value < range.minimum || reading.value > range.maximum) std::abort();
    if (reading.reason != 0 && reading.reason != ((flags & UIEditControl::kReason3) ? 3 : 0)) std::abort();
    int reason = 0;
    if (edit.getValue(true, &reason) != reading.value) std::abort();
    reading.written = edit.getText();
    if (edit.getValue(false, &reason) != reading.value || reason != 0) std::abort();
    return reading;
}

}  // namespace typednumberfuzz
