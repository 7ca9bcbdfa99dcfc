#include "registration/elements/PmFont.h"

#include <algorithm>

#include "registration/probes/AccessibilitySettings.h"
#include "registration/script/ScriptReader.h"

namespace {

struct FontSettings {
    PmColor color;
    int weight = 0;
};

FontSettings& FontSettingsInForce() {
    static FontSettings settings;
    return settings;
}

}  // namespace

void SetFontColor(unsigned short red, unsigned short green, unsigned short blue) {
    FontSettingsInForce().color = PmColor{red, green, blue};
}

void SetFontWeight(int weight) { FontSettingsInForce().weight = weight; }

PmFont::PmFont(PmStrStream& stream) {
    m_name = ReadWord(stream);
    PmString face = ReadWord(stream);
    for (int i = 0; i < face.GetLength(); ++i)
        if (face.GetAt(i) == u'_') face.SetAt(i, u' ');
    long size = 0;
    ReadNumber(stream, size);
    const PmString alignment = ReadWord(stream);
    m_alignment[0] = static_cast<char>(alignment.GetAt(0) & 0xFF);
    m_alignment[1] = alignment.GetLength() > 1 ? static_cast<char>(alignment.GetAt(1) & 0xFF) : '\0';

    AccessibilitySettings& accessibility = AccessibilitySettings::Get();
    const long dpi = std::max(1, accessibility.GetVerticalResolution());
    // Clamped so that a huge size cannot overflow the product.
    size = std::clamp(size, -100000L, 100000L);
    long tenths = (accessibility.GetFlags() & AccessibilitySettings::kScaleToScreen) ? size * 10 : size * 960 / dpi;
    if (tenths < 1) tenths = 1;
    CreatePointFont(static_cast<int>(tenths), face.c_str());

    const int weight = FontSettingsInForce().weight;
    LOGFONTW description{};
    if (weight != 0 && GetLogFont(&description)) {
        description.lfWeight = weight;
        DeleteObject();
        CreateFontIndirect(&description);
    }
    m_color = FontSettingsInForce().color;
}

PmFontMgr& PmFontMgr::Get() {
    static PmFontMgr* manager = new PmFontMgr;  // lives until the process ends
    return *manager;
}

PmFontMgr::~PmFontMgr() {
    for (int i = 0; i < GetCount(); ++i) delete GetFont(i);
}

PmFont* PmFontMgr::GetFont(int index) const {
    PmFont* font = nullptr;
    return GetAt(index, &font) != nullptr ? font : nullptr;
}

PmFont* PmFontMgr::AddFont(PmStrStream& stream) {
    auto* font = new PmFont(stream);
    try {
        Add(&font);
    } catch (...) {
        delete font;
        throw;
    }
    return font;
}

PmFont* PmFontMgr::FindFont(const PmString& name) const {
    for (int i = 0; i < GetCount(); ++i)
        if (PmFont* font = GetFont(i); font != nullptr && font->GetName() == name) return font;
    return nullptr;
}
