// Watermark pictures: loading, size, palette, lightening, cropping,
// resampling, dithering and drawing.
#include "watermark/CGDIGeneric.h"

#include <algorithm>
#include <cstring>
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/gdi/WinPicture.h"
#include "platform/process/WinThread.h"

namespace {

constexpr size_t kMaxPictureFile = size_t(1) << 30;

int TableSizeOf(const BITMAPINFOHEADER& h) {
    if (h.biBitCount > 8) return 0;
    if (h.biClrUsed != 0) return static_cast<int>(std::min<DWORD>(h.biClrUsed, 1u << h.biBitCount));
    return 1 << h.biBitCount;
}

int Grey(int blue, int green, int red) { return (2 * blue + 9 * green + 5 * red) >> 4; }

// A memory context holding the bitmap, and the DIB read out of it.
HGLOBAL DibFromBitmap(HBITMAP bitmap, int forceBits) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    HGLOBAL result = nullptr;
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD table[256];
    } info{};
    info.h.biSize = sizeof(BITMAPINFOHEADER);
    info.h.biBitCount = static_cast<WORD>(forceBits);
    if (GetDIBits(memory, bitmap, 0, 0, nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS) != 0) {
        if (forceBits != 0) info.h.biSizeImage = 0;
        int bits = info.h.biBitCount;
        if (info.h.biSizeImage == 0)
            info.h.biSizeImage = ((bits * info.h.biWidth + 31) / 32) * 4 * std::abs(info.h.biHeight);
        int tableSize = TableSizeOf(info.h);
        size_t total = sizeof(BITMAPINFOHEADER) + tableSize * sizeof(RGBQUAD) + info.h.biSizeImage;
        HGLOBAL block = GlobalAlloc(GHND, total);
        auto* p = block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr;
        if (p != nullptr) {
            std::memcpy(p, &info.h, sizeof(BITMAPINFOHEADER));
            auto* bi = reinterpret_cast<BITMAPINFO*>(p);
            BYTE* rows = p + sizeof(BITMAPINFOHEADER) + tableSize * sizeof(RGBQUAD);
            if (GetDIBits(memory, bitmap, 0, std::abs(info.h.biHeight), rows, bi, DIB_RGB_COLORS) != 0) {
                result = block;
            } else {
                GetLastError();
            }
            GlobalUnlock(block);
        }
        if (result == nullptr && block != nullptr) GlobalFree(block);
    }
    SelectObject(memory, old);
    DeleteDC(memory);
    return result;
}

}  // namespace

DibView::DibView(HGLOBAL dib) : block(dib) {
    auto* p = dib ? static_cast<BYTE*>(GlobalLock(dib)) : nullptr;
    if (p == nullptr) return;
    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(p);
    size_t size = GlobalSize(dib);
    if (size < sizeof(BITMAPINFOHEADER) || h->biSize < sizeof(BITMAPINFOHEADER) || h->biWidth <= 0 ||
        h->biHeight == 0) {
        GlobalUnlock(dib);
        return;
    }
    int n = TableSizeOf(*h);
    size_t rows = ((static_cast<size_t>(h->biWidth) * h->biBitCount + 31) / 32) * 4 *
                  static_cast<size_t>(h->biHeight < 0 ? -h->biHeight : h->biHeight);
    if (h->biSize + n * sizeof(RGBQUAD) + rows > size) {
        GlobalUnlock(dib);
        return;
    }
    header = h;
    table = reinterpret_cast<RGBQUAD*>(p + h->biSize);
    tableSize = n;
    bits = p + h->biSize + n * sizeof(RGBQUAD);
}

DibView::~DibView() {
    if (header != nullptr) GlobalUnlock(block);
}

BYTE* DibView::Row(LONG y) const {
    LONG row = header->biHeight > 0 ? Height() - 1 - y : y;
    return bits + Stride() * row;
}

CGDIGeneric::~CGDIGeneric() { FreePalette(); }

void CGDIGeneric::FreePalette() {
    if (m_palette != nullptr) DeleteObject(m_palette);
    m_palette = nullptr;
    m_entries.clear();
}

HGLOBAL CGDIGeneric::LoadPictureBytes(const BYTE* data, size_t size) {
    if (data == nullptr || size == 0 || size > kMaxPictureFile) return nullptr;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    if (memory == nullptr) return nullptr;
    void* p = GlobalLock(memory);
    std::memcpy(p, data, size);
    GlobalUnlock(memory);
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
        GlobalFree(memory);
        return nullptr;
    }
    IPicture* picture = nullptr;
    HRESULT hr = OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture, reinterpret_cast<void**>(&picture));
    stream->Release();
    if (FAILED(hr) || picture == nullptr) return nullptr;
    OLE_HANDLE handle = 0;
    HGLOBAL dib = nullptr;
    if (SUCCEEDED(picture->get_Handle(&handle))) dib = DibFromBitmap(BitmapFromOleHandle(handle), 0);
    picture->Release();
    return dib;
}

HGLOBAL CGDIGeneric::LoadPicture(const CZString& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    LARGE_INTEGER size{};
    std::vector<BYTE> bytes;
    if (GetFileSizeEx(file, &size) && size.QuadPart > 0 && static_cast<size_t>(size.QuadPart) <= kMaxPictureFile) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        if (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) || read != bytes.size())
            bytes.clear();
    }
    CloseHandle(file);
    if (bytes.empty()) return nullptr;
    return LoadPictureBytes(bytes.data(), bytes.size());
}

bool CGDIGeneric::PictureSize(HGLOBAL dib, LONG& width, LONG& height) {
    DibView v(dib);
    if (!v.Valid()) return false;
    LONG xppm = v.header->biXPelsPerMeter > 0 ? v.header->biXPelsPerMeter : 10000;
    LONG yppm = v.header->biYPelsPerMeter > 0 ? v.header->biYPelsPerMeter : 10000;
    width = MulDiv(v.Width(), 10000, xppm);
    height = MulDiv(v.Height(), 10000, yppm);
    return true;
}

HPALETTE CGDIGeneric::BuildPalette(HGLOBAL dib, int density, bool grey) {
    FreePalette();
    DibView v(dib);
    if (!v.Valid() || v.tableSize == 0) return nullptr;
    std::vector<BYTE> block(sizeof(LOGPALETTE) + v.tableSize * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = static_cast<WORD>(v.tableSize);
    for (int i = 0; i < v.tableSize; ++i) {
        RGBQUAD& q = v.table[i];
        PALETTEENTRY e{};
        e.peFlags = PC_NOCOLLAPSE;
        if (grey) {
            BYTE g = static_cast<BYTE>(LightenChannel(Grey(q.rgbBlue, q.rgbGreen, q.rgbRed), 255, density));
            e.peRed = e.peGreen = e.peBlue = g;
        } else {
            q.rgbRed = static_cast<BYTE>(LightenChannel(q.rgbRed, 255, density));
            q.rgbGreen = static_cast<BYTE>(LightenChannel(q.rgbGreen, 255, density));
            q.rgbBlue = static_cast<BYTE>(LightenChannel(q.rgbBlue, 255, density));
            e.peRed = q.rgbRed;
            e.peGreen = q.rgbGreen;
            e.peBlue = q.rgbBlue;
        }
        lp->palPalEntry[i] = e;
        m_entries.push_back(e);
    }
    m_palette = CreatePalette(lp);
    if (m_palette == nullptr) m_entries.clear();
    return m_palette;
}

void CGDIGeneric::Lighten(HGLOBAL dib, bool colour, int density) {
    DibView v(dib);
    if (!v.Valid() || v.tableSize != 0 || (colour && density >= 100)) return;
    int bits = v.BitCount();
    if (bits != 16 && bits != 24 && bits != 32) return;
    for (LONG y = 0; y < v.Height(); ++y) {
        BYTE* row = v.Row(y);
        for (LONG x = 0; x < v.Width(); ++x) {
            if (bits == 16) {
                WORD p;
                std::memcpy(&p, row + x * 2, 2);
                int r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
                if (colour) {
                    r = LightenChannel(r, 31, density);
                    g = LightenChannel(g, 31, density);
                    b = LightenChannel(b, 31, density);
                } else {
                    r = g = b = LightenChannel((9 * g + 2 * b + 5 * r) / 16, 31, density);
                }
                p = static_cast<WORD>((r << 10) | (g << 5) | b);
                std::memcpy(row + x * 2, &p, 2);
            } else {
                BYTE* px = row + x * (bits / 8);
                if (colour) {
                    for (int c = 0; c < 3; ++c) px[c] = static_cast<BYTE>(LightenChannel(px[c], 255, density));
                } else {
                    BYTE g = static_cast<BYTE>(LightenChannel(Grey(px[0], px[1], px[2]), 255, density));
                    px[0] = px[1] = px[2] = g;
                }
            }
        }
    }
}

HGLOBAL CGDIGeneric::Crop(HDC, HGLOBAL dib, HPALETTE, const RECT& rect) {
    DibView v(dib);
    if (!v.Valid()) return nullptr;
    RECT r{std::max<LONG>(0, rect.left), std::max<LONG>(0, rect.top), std::min<LONG>(v.Width(), rect.right),
           std::min<LONG>(v.Height(), rect.bottom)};
    if (r.right <= r.left || r.bottom <= r.top) return nullptr;
    BITMAPINFOHEADER h = *v.header;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = r.right - r.left;
    h.biHeight = r.bottom - r.top;
    h.biClrUsed = static_cast<DWORD>(v.tableSize);
    size_t stride = ((static_cast<size_t>(h.biWidth) * h.biBitCount + 31) / 32) * 4;
    h.biSizeImage = static_cast<DWORD>(stride * h.biHeight);
    size_t tableBytes = v.tableSize * sizeof(RGBQUAD);
    HGLOBAL block = GlobalAlloc(GHND, sizeof(h) + tableBytes + h.biSizeImage);
    if (block == nullptr) return nullptr;
    auto* p = static_cast<BYTE*>(GlobalLock(block));
    std::memcpy(p, &h, sizeof(h));
    if (tableBytes) std::memcpy(p + sizeof(h), v.table, tableBytes);
    BYTE* rows = p + sizeof(h) + tableBytes;
    int bits = h.biBitCount;
    for (LONG y = 0; y < h.biHeight; ++y) {
        const BYTE* src = v.Row(r.top + y);
        BYTE* dst = rows + stride * (h.biHeight - 1 - y);
        if (bits >= 8) {
            std::memcpy(dst, src + static_cast<size_t>(r.left) * (bits / 8), static_cast<size_t>(h.biWidth) * (bits / 8));
        } else {
            int perByte = 8 / bits, mask = (1 << bits) - 1;
            for (LONG x = 0; x < h.biWidth; ++x) {
                LONG sx = r.left + x;
                int value = (src[sx / perByte] >> ((perByte - 1 - sx % perByte) * bits)) & mask;
                dst[x / perByte] |= static_cast<BYTE>(value << ((perByte - 1 - x % perByte) * bits));
            }
        }
    }
    GlobalUnlock(block);
    return block;
}

HGLOBAL CGDIGeneric::Resample(HDC output, HGLOBAL dib, HPALETTE palette, const RECT& rect, int width, int height,
                              bool useScreen, bool cropped) {
    if (width <= 0 || height <= 0) return nullptr;
    DibView v(dib);
    if (!v.Valid()) return nullptr;
    HDC screen = useScreen ? GetDC(nullptr) : nullptr;
    HDC reference = useScreen ? screen : output;
    HBITMAP target = CreateCompatibleBitmap(reference, width, height);
    HDC memory = CreateCompatibleDC(reference);
    HGLOBAL result = nullptr;
    if (target != nullptr && memory != nullptr) {
        HGDIOBJ old = SelectObject(memory, target);
        HPALETTE oldPalette = palette ? SelectPalette(memory, palette, FALSE) : nullptr;
        if (palette) RealizePalette(memory);
        SetStretchBltMode(memory, COLORONCOLOR);
        RECT source = cropped ? rect : RECT{0, 0, v.Width(), v.Height()};
        std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
        std::memcpy(info.data(), v.header, sizeof(BITMAPINFOHEADER));
        UINT usage = DIB_RGB_COLORS;
        if (v.tableSize > 0) {
            if (palette) {
                usage = DIB_PAL_COLORS;
                auto* indices = reinterpret_cast<WORD*>(info.data() + sizeof(BITMAPINFOHEADER));
                for (int i = 0; i < v.tableSize; ++i) indices[i] = static_cast<WORD>(i);
            } else {
                std::memcpy(info.data() + sizeof(BITMAPINFOHEADER), v.table, v.tableSize * sizeof(RGBQUAD));
            }
        }
        // The source rectangle from the top; a bottom-up picture counts from its bottom.
        int ySource = v.header->biHeight > 0 ? static_cast<int>(v.Height() - source.bottom) : source.top;
        StretchDIBits(memory, 0, 0, width, height, source.left, ySource, source.right - source.left,
                      source.bottom - source.top, v.bits, reinterpret_cast<BITMAPINFO*>(info.data()), usage, SRCCOPY);
        if (oldPalette) SelectPalette(memory, oldPalette, FALSE);
        SelectObject(memory, old);
        result = DibFromBitmap(target, 24);
    }
    if (memory) DeleteDC(memory);
    if (target) DeleteObject(target);
    if (screen) ReleaseDC(nullptr, screen);
    return result;
}

bool CGDIGeneric::StretchDraw(HGLOBAL dib, HPALETTE palette, const RECT& rect, DWORD rop, HDC dc) {
    DibView v(dib);
    if (!v.Valid()) return false;
    HPALETTE old = palette ? SelectPalette(dc, palette, FALSE) : nullptr;
    if (palette) RealizePalette(dc);
    SetStretchBltMode(dc, COLORONCOLOR);
    std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    std::memcpy(info.data(), v.header, sizeof(BITMAPINFOHEADER));
    UINT usage = DIB_RGB_COLORS;
    if (v.tableSize > 0 && palette) {
        usage = DIB_PAL_COLORS;
        auto* indices = reinterpret_cast<WORD*>(info.data() + sizeof(BITMAPINFOHEADER));
        for (int i = 0; i < v.tableSize; ++i) indices[i] = static_cast<WORD>(i);
    } else if (v.tableSize > 0) {
        std::memcpy(info.data() + sizeof(BITMAPINFOHEADER), v.table, v.tableSize * sizeof(RGBQUAD));
    }
    int done = StretchDIBits(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, 0, 0, v.Width(),
                             v.Height(), v.bits, reinterpret_cast<BITMAPINFO*>(info.data()), usage, rop);
    if (old) SelectPalette(dc, old, FALSE);
    return done != 0;
}

bool CGDIGeneric::Dither(HGLOBAL dib, const std::vector<PALETTEENTRY>& palette, const BYTE* matrix,
                         size_t matrixSize, std::vector<BYTE>& image) {
    image.clear();
    if (matrix == nullptr || matrixSize < 256) return false;
    DibView v(dib);
    if (!v.Valid()) return false;
    int bits = v.BitCount();
    size_t outStride = (static_cast<size_t>(v.Width()) + 7) / 8;
    image.assign(outStride * v.Height(), 0xFF);
    auto colourOf = [&](const BYTE* row, LONG x, int& r, int& g, int& b) {
        if (bits <= 8) {
            int perByte = 8 / bits;
            int index = (row[x / perByte] >> ((perByte - 1 - x % perByte) * bits)) & ((1 << bits) - 1);
            if (index < static_cast<int>(palette.size())) {
                r = palette[index].peRed;
                g = palette[index].peGreen;
                b = palette[index].peBlue;
            } else if (index < v.tableSize) {
                r = v.table[index].rgbRed;
                g = v.table[index].rgbGreen;
                b = v.table[index].rgbBlue;
            } else {
                r = g = b = 0;
            }
        } else if (bits == 16) {
            WORD p;
            std::memcpy(&p, row + x * 2, 2);
            r = ((p >> 10) & 31) * 255 / 31;
            g = ((p >> 5) & 31) * 255 / 31;
            b = (p & 31) * 255 / 31;
        } else {
            const BYTE* px = row + x * (bits / 8);
            b = px[0];
            g = px[1];
            r = px[2];
        }
    };
    for (LONG ty = 0; ty < v.Height(); ty += 16)
        for (LONG tx = 0; tx < v.Width(); tx += 16)
            for (LONG y = ty; y < std::min<LONG>(ty + 16, v.Height()); ++y) {
                const BYTE* row = v.Row(y);
                for (LONG x = tx; x < std::min<LONG>(tx + 16, v.Width()); ++x) {
                    int r, g, b;
                    colourOf(row, x, r, g, b);
                    int luminance = g * 59 / 100 + r * 30 / 100 + b * 11 / 100;
                    if (matrix[(y - ty) * 16 + (x - tx)] < luminance)
                        image[outStride * y + x / 8] &= static_cast<BYTE>(~(0x80 >> (x % 8)));
                }
            }
    return true;
}
