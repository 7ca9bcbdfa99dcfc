#pragma once
// One device-independent bitmap from the program's bitmap resources (by
// number or by name, a named one with its mask name + "M") or from a
// bitmap file's bytes, drawn stretched through the picture-drawing calls;
// a bitmap with a mask is drawn transparently (black mask pixels show the
// bitmap, white ones leave the background).
#include <cstddef>
#include <vector>

#include "platform/gdi/WinGdi.h"
#include "platform/gdi/WinVfw.h"
#include "platform/afx/CWnd.h"

class CDIB : public CWnd {
public:
    CDIB() = default;
    ~CDIB() override;

    // Closes the drawing handle, drops the bitmap; has mask = false.
    void Free();
    bool LoadResource(UINT id);
    // The bitmap of that name and, when there is one, its mask name + "M".
    bool LoadNamed(LPCWSTR name);
    // A copy of the file's bitmap: "BM", then a 40- or 12-byte header with a
    // width and height from 1 to kMaxSide, 1, 4, 8 or 24 bits per pixel and
    // a colour table and rows within the bytes given (and the size the file
    // header states). Anything else answers false and leaves the CDIB empty.
    bool LoadFromFileImage(const BYTE* bytes, size_t size);

    int NumColors() const;
    int Width() const;
    int Height() const;
    SIZE GetSize() const { return SIZE{Width(), Height()}; }
    // The pixel rows: right behind the header and the colour table.
    const BYTE* GetBits() const;
    const BITMAPINFOHEADER* GetHeader() const;  // the 40-byte form; null when empty or a core header
    bool IsEmpty() const { return m_dib == nullptr; }
    bool HasMask() const { return m_hasMask; }

    // A palette from the colour table; nothing for a bitmap without one.
    bool CreatePalette();
    // Draws into (0, 0, width, height); an empty CDIB draws nothing.
    void Paint(HDC hdc, int width, int height);
    // The palette entries that changed in the window's context.
    virtual UINT RealizePalette(CWnd* window, bool background);
    virtual void SetBackground(bool background) { m_backgroundPalette = background; }

    static constexpr int kMaxSide = 16384;

private:
    bool PrepareLoad();
    // The bitmap in dib (size bytes) is well-formed: header, table and rows fit.
    static bool Acceptable(const BYTE* dib, size_t size);
    void PaintMasked(HDC hdc, int width, int height);

    const BYTE* m_dib = nullptr;  // the packed bitmap: header, colour table, rows
    std::vector<BYTE> m_owned;    // a file bitmap's copy (m_dib points into it)
    HDRAWDIB m_drawDib = nullptr;
    bool m_resourceOwned = false;
    bool m_drawDibInUse = false;
    bool m_backgroundPalette = false;
    HPALETTE m_palette = nullptr;
    HBITMAP m_mask = nullptr;
    bool m_hasMask = false;
};
