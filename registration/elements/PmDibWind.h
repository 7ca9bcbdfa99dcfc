#pragma once
// A bitmap element (GRAPHIC): a program resource or, after "file:", a
// bitmap file, placed at its script position in its own size; with style
// 0x2 it collapses to nothing in contrast mode.
#include "registration/channels/CDibWnd.h"
#include "registration/elements/PmWind.h"

class PmStrStream;

class PmDibWind : public CDibWnd, public PmWind {
public:
    static constexpr unsigned kBackgroundPalette = 0x1;
    static constexpr unsigned kVanishesInContrast = 0x2;
    // Bitmap files larger than this are not read.
    static constexpr DWORD kMaxFileBytes = 64u << 20;

    // Reads tag, x, y, style (hexadecimal), the bitmap name and, after a
    // blank, the window text. A bitmap that cannot be loaded gives an
    // element of size 0 x 0.
    PmDibWind(PmStrStream& stream, PmWind* owner);
    ~PmDibWind() override;

    // Moves the window to the scaled script rectangle (collapsed to its
    // top-left corner in contrast mode with kVanishesInContrast).
    void Refresh() override;
    const RECT& GetScriptRect() const { return m_scriptRect; }

private:
    bool LoadFile(const PmString& path);
    RECT m_scriptRect{0, 0, 0, 0};
};
