#include "platform/afx/CFont.h"

BOOL CFont::CreateFontIndirect(const LOGFONTW* font) {
    if (m_hObject != nullptr || font == nullptr) return FALSE;
    m_hObject = ::CreateFontIndirectW(font);
    return m_hObject != nullptr;
}

BOOL CFont::CreatePointFont(int pointSize, LPCWSTR faceName) {
    LOGFONTW font = {};
    // Tenths of a point at the screen's vertical resolution; negative: the
    // character height.
    HDC screen = ::GetDC(nullptr);
    const int dpi = screen != nullptr ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen != nullptr) ::ReleaseDC(nullptr, screen);
    font.lfHeight = -::MulDiv(pointSize, dpi, 720);
    font.lfWeight = 400;
    for (int i = 0; faceName != nullptr && faceName[i] != u'\0' && i < LF_FACESIZE - 1; ++i) {
        font.lfFaceName[i] = faceName[i];
    }
    return CreateFontIndirect(&font);
}

BOOL CFont::GetLogFont(LOGFONTW* font) const {
    return m_hObject != nullptr && font != nullptr &&
           ::GetObjectW(m_hObject, sizeof(LOGFONTW), font) == static_cast<int>(sizeof(LOGFONTW));
}

BOOL CFont::DeleteObject() {
    if (m_hObject == nullptr) return FALSE;
    const BOOL deleted = ::DeleteObject(m_hObject);
    m_hObject = nullptr;
    return deleted;
}
