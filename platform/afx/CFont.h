#pragma once
// A GDI font the object owns: deleted with the object or by DeleteObject.
#include "platform/gdi/WinGdi.h"
#include "platform/afx/CObject.h"

class CFont : public CObject {
public:
    CFont() = default;
    ~CFont() override { DeleteObject(); }
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    BOOL CreateFontIndirect(const LOGFONTW* font);
    // The face at pointSize tenths of a point on the screen (its LOGPIXELSY).
    BOOL CreatePointFont(int pointSize, LPCWSTR faceName);
    BOOL GetLogFont(LOGFONTW* font) const;
    BOOL DeleteObject();
    operator HFONT() const { return m_hObject; }
    HFONT m_hObject = nullptr;
};
