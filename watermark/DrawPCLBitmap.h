#pragma once
// The PCL picture writers of a watermark: PCL raster graphics (colour rows
// the printer scales, or the picture dithered to device size in black and
// white; delta-row coded against the row before) and a PCL XL image (JPEG
// in colour, else, and when JPEG does not pay, run-length coded in blocks of
// about 350,000 bytes). The writer owns the file handle it is given and
// closes it when destroyed.
#include <string>
#include <vector>
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "platform/gdi/WinGdi.h"
#include "platform/system/WinTypes.h"

struct PCLPictureBlock {
    int left = 0, top = 0;  // placement (device pixels)
    int U = 0, V = 0;       // picture size on the page
    int dpi = 600;
    DWORD flags = 0;
    bool colour = false;
};

class DrawPCLBitmap {
public:
    // Compression of the last PCL XL image.
    enum Compression : int { kNone = 0, kRunLength = 1, kJpeg = 3 };
    // The unencoded bytes after which a PCL XL image block is sent.
    static const size_t kXlBlockLimit = 349999;

    explicit DrawPCLBitmap(HANDLE file);
    virtual ~DrawPCLBitmap();
    DrawPCLBitmap(const DrawPCLBitmap&) = delete;
    DrawPCLBitmap& operator=(const DrawPCLBitmap&) = delete;

    // PCL raster of the prepared picture (colour: cut, lightened; black and
    // white: resampled to U x V and dithered by the 256-byte matrix); false
    // when the picture cannot be read or the matrix is short.
    bool WritePCL(HGLOBAL dib, const std::vector<PALETTEENTRY>& palette, const PCLPictureBlock& block,
                  const BYTE* matrix, size_t matrixSize);
    static bool PCLRaster(HGLOBAL dib, const std::vector<PALETTEENTRY>& palette, const PCLPictureBlock& block,
                          const BYTE* matrix, size_t matrixSize, std::string& out);
    // A PCL XL image of the picture at its place.
    bool WritePCLXL(HGLOBAL dib, const std::vector<PALETTEENTRY>& palette, const PCLPictureBlock& block);
    static bool PCLXLImage(HGLOBAL dib, const std::vector<PALETTEENTRY>& palette, const PCLPictureBlock& block,
                           ByteBuffer& out, int* compression = nullptr);
    int GetCompression() const { return m_compression; }

private:
    void Write(const void* data, size_t size);

    HANDLE m_file;
    int m_compression = kNone;
};
