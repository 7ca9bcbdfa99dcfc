/*
 * Makes the GDI fonts of the menu and deletes each one when its successor arrives. The record's
 * two fonts are built from the language at every call, while button fonts come ready made and are
 * kept in a map by control id until ReleaseStartupButtonFonts.
 */
#include "startup/StartupFonts.h"

#include <map>

#include "platform/system/WinString.h"
#include "platform/windows/WinUser.h"

namespace {

std::map<int, HFONT>& ButtonFonts() {
    // Allocated once and not deleted, so the map itself stays usable while static objects are
    // being destroyed.
    static auto* fonts = new std::map<int, HFONT>();
    return *fonts;
}

// The face of both fonts for the Asian languages; null for the others.
const WCHAR* AsianFace(const CZString& language) {
    if (language.Compare(u"ko") == 0) return u"\uAD74\uB9BC";                       // Gulim
    if (language.Compare(u"ja") == 0) return u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF";  // MS Gothic
    if (language.Compare(u"zh-chs") == 0) return u"\u5B8B\u4F53";                   // SimSun
    if (language.Compare(u"zh-cht") == 0) return u"\u7D30\u660E\u9AD4";             // MingLiU
    return nullptr;
}

HFONT MakeFont(int points, bool underline, const WCHAR* face) {
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    LOGFONTW font = {};
    // A negative height asks for the character height without internal leading: 12 points at 96
    // dpi give -16.
    font.lfHeight = -MulDiv(points, dpi, 72);
    font.lfWeight = FW_BOLD;
    font.lfUnderline = underline ? 1 : 0;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfOutPrecision = OUT_CHARACTER_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = PROOF_QUALITY;
    font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    // Copies one character less than the field holds; the zeroed structure supplies the closing
    // null for a name that fills it.
    wcsncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectW(&font);
}

}  // namespace

void CreateStartupFonts(DataBin& bin, const CZString& language) {
    // The old handles are dead from here until both are assigned again below, so nothing may draw
    // with them in between.
    if (bin.entryFont != nullptr) DeleteObject(bin.entryFont);
    if (bin.descriptionFont != nullptr) DeleteObject(bin.descriptionFont);
    const bool english = language.Compare(u"en-us") == 0;
    const WCHAR* asian = AsianFace(language);
    bin.entryFont = MakeFont(english ? 12 : 10, true, asian != nullptr ? asian : u"Zelor Sans Bold");
    bin.descriptionFont = MakeFont(english ? 10 : 9, false, asian != nullptr ? asian : u"MS Shell Dlg");
}

void KeepStartupButtonFont(int id, HFONT font) {
    HFONT& kept = ButtonFonts()[id];
    // Handing over the same font twice must not delete it. A new id starts with a null handle,
    // which has nothing to delete.
    if (kept != nullptr && kept != font) DeleteObject(kept);
    kept = font;
}

void ReleaseStartupButtonFonts() {
    for (auto& entry : ButtonFonts()) {
        if (entry.second != nullptr) DeleteObject(entry.second);
    }
    ButtonFonts().clear();
}
