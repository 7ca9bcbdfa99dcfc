#pragma once
// WatermarkPicture: the picture of a picture watermark as the editor's
// preview draws it: the device-independent bitmap of the file (header,
// colour table and rows), its copy lightened for the density, the header
// and colour table the preview stretches with, and the logical palette.
#include <cstdint>
#include <vector>
#include "uicomponent/ground/KqGuiApi.h"
#include "utilities/ground/CZString.h"
#include "platform/gdi/WinGdi.h"

class WatermarkPicture {
public:
    WatermarkPicture() = default;
    ~WatermarkPicture();
    WatermarkPicture(const WatermarkPicture&) = delete;
    WatermarkPicture& operator=(const WatermarkPicture&) = delete;

    // The colours of a DIB's table: a 12-byte core header's by its bit
    // count; otherwise the colours-used count, or 2^bitcount when that is
    // 0 and there are 8 bits or fewer.
    static int dibColourCount(const BITMAPINFOHEADER& header);
    // The colour table's bytes: 3 per colour for a core header, else 4.
    static int dibPaletteSize(const BITMAPINFOHEADER& header);

    // Loads the file (BMP, JPEG or GIF); false, with no picture, when it
    // cannot be read or decoded.
    bool loadPicture(const CZString& path);
    bool loaded() const { return !m_dib.empty(); }
    void release();

    // The picture's size in tenths of a millimetre (10000 pixels per metre
    // when the header gives none).
    void sizeInTenthMm(int& width, int& length) const;
    // The percent that fits the picture on the page with 4 mm margins.
    int computeFitScale(int paperWidth, int paperLength) const;

    // The header copy's colour table (or, without one, the lightened rows)
    // for the density: in colour with colourOption, else in grey; the
    // palette of the table. Without a table, colour at density 100 keeps
    // no copy: the loaded rows are drawn.
    bool buildPalette(int density, bool colourOption, bool colourEnabled, bool colourCapable);

    // What the preview stretches: the header copy with its colour table,
    // and the lightened rows when there are any, else the loaded ones.
    const BITMAPINFO* drawingInfo() const;
    const uint8_t* drawingRows() const;
    bool hasLightenedCopy() const { return !m_lightened.empty(); }
    HPALETTE palette() const { return m_palette; }
    const BITMAPINFOHEADER* header() const;

private:
    void lighten(int density, bool colour);
    size_t rowsOffset() const;

    std::vector<uint8_t> m_dib;        // header, colour table, rows
    std::vector<uint8_t> m_lightened;  // a copy of m_dib with lightened rows
    std::vector<uint8_t> m_headerCopy;  // header and colour table
    HPALETTE m_palette = nullptr;
};
