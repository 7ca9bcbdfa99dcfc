#pragma once
// Device-independent bitmaps written as a resource compiler stores an
// RT_BITMAP resource (BITMAPINFOHEADER, colour table, rows) and as a BMP
// file, for tests that load pictures.
#include <cstring>
#include <vector>
#include "platform/gdi/WinGdi.h"

namespace kqtest {

struct DibShape {
    int width = 0;
    int height = 0;  // rows as given; stored bottom-up unless topDown
    int bits = 24;   // 1, 4, 8, 24 or 32
    bool topDown = false;
    std::vector<RGBQUAD> table;    // written with biClrUsed = its size
    std::vector<unsigned> pixels;  // top row first: 0xRRGGBB, or the index with a table
};

inline std::vector<BYTE> Dib(const DibShape& shape) {
    const size_t stride = ((static_cast<size_t>(shape.width) * shape.bits + 31) / 32) * 4;
    const size_t offset = sizeof(BITMAPINFOHEADER) + shape.table.size() * sizeof(RGBQUAD);
    std::vector<BYTE> b(offset + stride * shape.height);
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = shape.width;
    h.biHeight = shape.topDown ? -shape.height : shape.height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(shape.bits);
    h.biCompression = BI_RGB;
    h.biClrUsed = static_cast<DWORD>(shape.table.size());
    std::memcpy(b.data(), &h, sizeof h);
    if (!shape.table.empty()) std::memcpy(b.data() + sizeof h, shape.table.data(), shape.table.size() * sizeof(RGBQUAD));
    for (int y = 0; y < shape.height; ++y) {
        BYTE* row = &b[offset + stride * (shape.topDown ? y : shape.height - 1 - y)];
        for (int x = 0; x < shape.width; ++x) {
            const unsigned p = shape.pixels[static_cast<size_t>(y) * shape.width + x];
            switch (shape.bits) {
            case 1: row[x / 8] |= static_cast<BYTE>((p & 1) << (7 - x % 8)); break;
            case 4: row[x / 2] |= static_cast<BYTE>((p & 15) << (x % 2 ? 0 : 4)); break;
            case 8: row[x] = static_cast<BYTE>(p); break;
            default: {
                const size_t at = static_cast<size_t>(x) * (shape.bits / 8);
                row[at] = p & 0xFF;
                row[at + 1] = (p >> 8) & 0xFF;
                row[at + 2] = (p >> 16) & 0xFF;
            }
            }
        }
    }
    return b;
}

inline std::vector<BYTE> BmpFile(const DibShape& shape) {
    std::vector<BYTE> dib = Dib(shape);
    BITMAPFILEHEADER f{};
    f.bfType = 0x4D42;
    f.bfSize = static_cast<DWORD>(sizeof f + dib.size());
    f.bfOffBits = static_cast<DWORD>(sizeof f + sizeof(BITMAPINFOHEADER) + shape.table.size() * sizeof(RGBQUAD));
    std::vector<BYTE> file(sizeof f + dib.size());
    std::memcpy(file.data(), &f, sizeof f);
    std::memcpy(file.data() + sizeof f, dib.data(), dib.size());
    return file;
}

// 2 x 1 GIF: colour 0 RGB(0, 128, 0), transparent; colour 1 RGB(0, 127, 0).
inline std::vector<BYTE> TransparentGif() {
    return {
        'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0,           // screen, two-colour table
        0, 0x80, 0, 0, 0x7F, 0,                                           // the table
        0x21, 0xF9, 4, 1, 0, 0, 0, 0,                                     // graphic control: colour 0 transparent
        0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0, 2, 2, 0x44, 0x0A, 0, 0x3B};      // pixels 0, 1
}

}  // namespace kqtest
