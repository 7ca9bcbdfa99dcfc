#pragma once
// An owner-drawn push button showing one of four bitmaps (resources of the
// framework's resource module, by name): normal, pressed, focused and
// disabled. The button owns the bitmaps it loaded.
#include "platform/gdi/WinGdi.h"
#include "platform/afx/CButton.h"

class CBitmapButton : public CButton {
public:
    CBitmapButton() = default;
    ~CBitmapButton() override { FreeBitmaps(); }

    // Loads the named bitmaps (null or empty names: none), replacing those
    // held. A name without its resource leaves that slot empty. TRUE when
    // the normal image loaded.
    BOOL LoadBitmaps(LPCWSTR normal, LPCWSTR pressed = nullptr, LPCWSTR focused = nullptr,
                     LPCWSTR disabled = nullptr);
    // Sizes the window to the normal image.
    void SizeToContent();

    // Pressed: the pressed image, which may be empty (nothing drawn);
    // disabled or focused: their image, else the normal one.
    void DrawItem(LPDRAWITEMSTRUCT item) override;

    HBITMAP GetBitmap(int slot) const { return slot >= 0 && slot < kSlots ? m_bitmaps[slot] : nullptr; }
    enum Slot { kNormal, kPressed, kFocused, kDisabled, kSlots };

private:
    void FreeBitmaps();
    HBITMAP m_bitmaps[kSlots] = {};
};
