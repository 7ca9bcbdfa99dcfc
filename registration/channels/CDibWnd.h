#pragma once
// A child window showing one CDIB over its whole client area, taking part
// in palette negotiation.
#include "registration/channels/CDIB.h"

class CDibWnd : public CWnd {
public:
    CDibWnd() = default;

    // A child of the framework's class at rect of parent's client area.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    CDIB& GetDib() { return m_dib; }

    // Realizes the bitmap's palette in the window's context; changed entries
    // or background invalidate the window. The entries changed.
    virtual UINT RealizePalette(bool background);
    virtual void SetBackground(bool background) { m_dib.SetBackground(background); }
    virtual void Draw(HDC hdc);
    // Sizes the parent so that its client area has the bitmap's size.
    virtual void FitFrame();
    virtual void PaletteChanged(bool flag);

protected:
    DECLARE_MESSAGE_MAP()
    LRESULT OnPaint(WPARAM, LPARAM);
    LRESULT OnEraseBackground(WPARAM, LPARAM);
    LRESULT OnQueryNewPalette(WPARAM, LPARAM);
    LRESULT OnPaletteChanged(WPARAM, LPARAM);
    LRESULT OnActivate(WPARAM, LPARAM);

private:
    CDIB m_dib;
};
