#pragma once
// A link (HYPERLINK): an underlined label in link colours, with the hand
// cursor; a click, Space or Return sends 826 (the wizard opens the address)
// when the caption "label^address" gave an address.
#include "platform/afx/CFont.h"
#include "platform/afx/CStatic.h"
#include "registration/elements/PmWind.h"

class PmStrStream;

class PmHyperLink : public CStatic, public PmWind {
public:
    static constexpr int kCommandOpenLink = 826;

    // Reads tag, rectangle (scaled) and the caption (table references
    // allowed); with keepsTemplate the caption is the text template.
    PmHyperLink(PmStrStream& stream, PmWind* owner, bool keepsTemplate = false);
    ~PmHyperLink() override;

    // An underlined, not antialiased copy of the font becomes the link's own.
    void ApplyFont(PmFont* font) override;
    // The active colour while hovered or focused, else the normal one.
    COLORREF GetTextColor() const override;
    // A click on a link (STN_CLICKED) reported to its parent; false for
    // another control.
    static bool ReflectClick(HWND control, UINT code);
    void OnClicked();

    bool IsHovering() const { return m_hovering; }
    bool IsFocused() const { return m_focused; }
    HFONT GetLinkFont() const { return m_font; }

protected:
    DECLARE_MESSAGE_MAP()
    LRESULT OnMouseMove(WPARAM, LPARAM);
    LRESULT OnCaptureChanged(WPARAM, LPARAM);
    LRESULT OnSetFocus(WPARAM, LPARAM);
    LRESULT OnKillFocus(WPARAM, LPARAM);
    LRESULT OnSetCursor(WPARAM, LPARAM);
    LRESULT OnKeyUp(WPARAM, LPARAM);
    LRESULT OnGetDlgCode(WPARAM, LPARAM) { return DLGC_WANTCHARS; }

private:
    void Redraw();
    CFont m_font;
    bool m_hovering = false;
    bool m_focused = false;
    PmColor m_normal{0, 0, 255};
    PmColor m_active{80, 80, 255};
};
