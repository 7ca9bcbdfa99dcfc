/*
 * Decodes a picture file into one memory block laid out as a DIB (header, colour table, rows) and
 * derives from it what a preview draws at a given density. loadPicture fills m_dib, and
 * buildPalette then leaves that block untouched and writes its results elsewhere. A picture with a
 * colour table gets a lightened table in m_headerCopy and a logical palette, while one without
 * gets lightened rows in m_lightened. drawingInfo and drawingRows hand out pointers into these
 * buffers, so they hold good until the next load, release or rebuild.
 */
#include "uicomponent/watermark/WatermarkPicture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "uicomponent/ground/UIImageUtility.h"
#include "platform/system/WinError.h"
#include "platform/gdi/WinPicture.h"

namespace {

const size_t kWmPictureLimit = size_t(1) << 28;  // bytes of one decoded picture
const int kWmMarginTenthMm = 40;

// Moves c towards top by the share that density leaves open: 100 keeps c, 0 gives top. With c 55,
// top 255 and density 60 the result is 55 + 200 * 40 / 100 = 135.
int WmLighten(int c, int top, int density) { return c + (top - c) * (100 - density) / 100; }

}  // namespace

WatermarkPicture::~WatermarkPicture() { release(); }

// Returns the object to its newly made state. The palette handle is reset after deletion, so a
// second call, or the destructor after it, deletes nothing twice.
void WatermarkPicture::release() {
    m_dib.clear();
    m_lightened.clear();
    m_headerCopy.clear();
    if (m_palette != nullptr) DeleteObject(m_palette);
    m_palette = nullptr;
}

int WatermarkPicture::dibColourCount(const BITMAPINFOHEADER& header) {
    if (header.biSize == 12) {
        // A core header: its bit count is the WORD at byte 10.
        WORD bits = 0;
        std::memcpy(&bits, reinterpret_cast<const uint8_t*>(&header) + 10, sizeof bits);
        switch (bits) {
        case 1: return 2;
        case 4: return 16;
        case 8: return 256;
        case 16: return 32768;
        default: return 0;
        }
    }
    // The low 16 bits of the count are used, which bounds the table size computed from it.
    const int used = static_cast<int>(header.biClrUsed & 0xFFFF);
    // A table of 2^bitcount colours follows a header that leaves the count 0.
    if (used == 0 && header.biBitCount >= 1 && header.biBitCount <= 8) return 1 << header.biBitCount;
    return used;
}

int WatermarkPicture::dibPaletteSize(const BITMAPINFOHEADER& header) {
    return dibColourCount(header) * (header.biSize == 12 ? 3 : 4);
}

const BITMAPINFOHEADER* WatermarkPicture::header() const {
    return m_dib.empty() ? nullptr : reinterpret_cast<const BITMAPINFOHEADER*>(m_dib.data());
}

// The rows start right after the header and its table: a 40-byte header with 256 colours of 4
// bytes puts them at 40 + 1024 = 1064.
size_t WatermarkPicture::rowsOffset() const {
    const BITMAPINFOHEADER* h = header();
    return h == nullptr ? 0 : h->biSize + static_cast<size_t>(dibPaletteSize(*h));
}

bool WatermarkPicture::loadPicture(const CZString& path) {
    release();
    HGLOBAL block = UIImageUtility::ZLoadPictureFromFile(path);
    if (block == nullptr) return false;
    IPicture* picture = UIImageUtility::ZLoadPicture(block, TRUE);
    if (picture == nullptr) return false;
    OLE_HANDLE handle = 0;
    HBITMAP bitmap = picture->get_Handle(&handle) == S_OK ? BitmapFromOleHandle(handle) : nullptr;
    HDC dc = bitmap != nullptr ? CreateCompatibleDC(nullptr) : nullptr;
    if (dc != nullptr) {
        BITMAPINFOHEADER format{};
        format.biSize = sizeof(BITMAPINFOHEADER);
        // With no bits buffer and a bit count of 0, GetDIBits fills in the header alone, and the
        // block is sized from that.
        if (GetDIBits(dc, bitmap, 0, 0, nullptr, reinterpret_cast<BITMAPINFO*>(&format), DIB_RGB_COLORS) != 0 ||
            format.biWidth > 0) {
            // Uncompressed rows keep the stride computation below valid, and give 16-bit pixels
            // the 5-5-5 layout that lighten unpacks.
            format.biCompression = BI_RGB;
            const size_t rows = std::abs(format.biHeight);
            // Rows are padded to whole 32-bit units: 101 pixels of 24 bits are 2424 bits, so (2424
            // + 31) / 32 * 4 = 304 bytes.
            const size_t stride = (static_cast<size_t>(format.biWidth) * format.biBitCount + 31) / 32 * 4;
            // The cap also works as a rejection: a picture above the limit gets a size smaller
            // than stride * rows and fails the test below.
            if (format.biSizeImage == 0) format.biSizeImage = static_cast<DWORD>(std::min(stride * rows, kWmPictureLimit));
            const size_t total = sizeof(BITMAPINFOHEADER) + dibPaletteSize(format) + static_cast<size_t>(format.biSizeImage);
            if (format.biWidth > 0 && rows > 0 && stride * rows <= format.biSizeImage && total <= kWmPictureLimit) {
                m_dib.assign(total, 0);
                // The header must be in place before the next call, because rowsOffset reads it
                // from m_dib.
                std::memcpy(m_dib.data(), &format, sizeof format);
                if (GetDIBits(dc, bitmap, 0, static_cast<UINT>(rows), m_dib.data() + rowsOffset(),
                              reinterpret_cast<BITMAPINFO*>(m_dib.data()), DIB_RGB_COLORS) == 0)
                    m_dib.clear();
            }
        }
        DeleteDC(dc);
    }
    // The bitmap handle came from the picture, so the picture is released after the rows have been
    // read.
    picture->Release();
    if (m_dib.empty()) return false;
    m_headerCopy.assign(m_dib.begin(), m_dib.begin() + static_cast<std::ptrdiff_t>(rowsOffset()));
    return true;
}

// Both sizes are 0 without a picture, which computeFitScale answers with 100. 300 pixels at 3780
// per metre give 300 * 10000 / 3780, rounded to 794.
void WatermarkPicture::sizeInTenthMm(int& width, int& length) const {
    width = length = 0;
    const BITMAPINFOHEADER* h = header();
    if (h == nullptr) return;
    const int xPerMetre = h->biXPelsPerMeter > 0 ? h->biXPelsPerMeter : 10000;
    const int yPerMetre = h->biYPelsPerMeter > 0 ? h->biYPelsPerMeter : 10000;
    width = MulDiv(h->biWidth, 10000, xPerMetre);
    // A DIB height is negative when its rows run from the top down, hence the absolute value.
    length = MulDiv(std::abs(h->biHeight), 10000, yPerMetre);
}

// The tighter side decides the scale. A 1000 x 500 picture on a 2100 x 2970 page is bound by its
// width, since 500 * 2100 is less than 1000 * 2970, and gets (2100 - 80) * 100 / 1000 = 202
// percent.
int WatermarkPicture::computeFitScale(int paperWidth, int paperLength) const {
    int width = 0, length = 0;
    sizeInTenthMm(width, length);
    if (width <= 0 || length <= 0 || paperWidth <= 0 || paperLength <= 0) return 100;
    // length / paperLength < width / paperWidth, without fractions.
    if (static_cast<long long>(length) * paperWidth < static_cast<long long>(width) * paperLength)
        return (paperWidth - 2 * kWmMarginTenthMm) * 100 / width;
    return (paperLength - 2 * kWmMarginTenthMm) * 100 / length;
}

// Can be called again for each change of density or colour. colourOption chooses between colour
// and grey for a colour table; the other two flags together choose it for rows without a table.
bool WatermarkPicture::buildPalette(int density, bool colourOption, bool colourEnabled, bool colourCapable) {
    if (m_dib.empty() || m_headerCopy.empty()) return false;
    // Starts from the loaded colours each time; otherwise repeated calls would lighten an already
    // lightened table.
    std::copy(m_dib.begin(), m_dib.begin() + static_cast<std::ptrdiff_t>(m_headerCopy.size()), m_headerCopy.begin());
    const BITMAPINFOHEADER& h = *reinterpret_cast<const BITMAPINFOHEADER*>(m_headerCopy.data());
    const int colours = dibColourCount(h);
    if (colours == 0) {
        lighten(density, colourEnabled && colourCapable);
        return true;
    }
    RGBQUAD* table = reinterpret_cast<RGBQUAD*>(m_headerCopy.data() + h.biSize);
    std::vector<uint8_t> logical(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * static_cast<size_t>(colours), 0);
    auto* palette = reinterpret_cast<LOGPALETTE*>(logical.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = static_cast<WORD>(colours);
    for (int i = 0; i < colours; ++i) {
        RGBQUAD& c = table[i];
        if (colourOption) {
            c.rgbRed = static_cast<BYTE>(WmLighten(c.rgbRed, 255, density));
            c.rgbGreen = static_cast<BYTE>(WmLighten(c.rgbGreen, 255, density));
            c.rgbBlue = static_cast<BYTE>(WmLighten(c.rgbBlue, 255, density));
        } else {
            // The weights 9, 2 and 5 add up to 16, so the shift by 4 divides by their sum and a
            // grey input keeps its value.
            const int g = WmLighten((9 * c.rgbGreen + 2 * c.rgbBlue + 5 * c.rgbRed) >> 4, 255, density);
            c.rgbRed = c.rgbGreen = c.rgbBlue = static_cast<BYTE>(g);
        }
        palette->palPalEntry[i] = PALETTEENTRY{c.rgbRed, c.rgbGreen, c.rgbBlue, 4};
    }
    HPALETTE made = CreatePalette(palette);
    // A handle obtained earlier from palette() is no longer valid after this.
    if (m_palette != nullptr) DeleteObject(m_palette);
    m_palette = made;
    return true;
}

void WatermarkPicture::lighten(int density, bool colour) {
    m_lightened.clear();
    // Nothing would change at full density in colour, so the copy stays empty and drawingRows
    // falls back to the loaded rows.
    if (colour && density == 100) return;
    m_lightened = m_dib;
    const BITMAPINFOHEADER& h = *reinterpret_cast<const BITMAPINFOHEADER*>(m_lightened.data());
    const int rows = std::abs(h.biHeight), width = h.biWidth;
    // loadPicture accepts no picture with zero rows, so the division is defined.
    const size_t stride = h.biSizeImage / static_cast<size_t>(rows);
    uint8_t* bits = m_lightened.data() + rowsOffset();
    for (int y = 0; y < rows; ++y) {
        uint8_t* row = bits + stride * static_cast<size_t>(y);
        for (int x = 0; x < width; ++x) {
            // The stride test keeps the last byte of the pixel inside its row.
            if (h.biBitCount == 24 && static_cast<size_t>(x) * 3 + 2 < stride) {
                uint8_t* p = row + x * 3;
                if (colour) {
                    for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(WmLighten(p[i], 255, density));
                } else {
                    // DIB pixels are stored blue, green, red, so p[1] takes the green weight 9.
                    const int g = WmLighten((2 * p[0] + 9 * p[1] + 5 * p[2]) >> 4, 255, density);
                    p[0] = p[1] = p[2] = static_cast<uint8_t>(g);
                }
            } else if (h.biBitCount == 16 && static_cast<size_t>(x) * 2 + 1 < stride) {
                uint16_t v = 0;
                std::memcpy(&v, row + x * 2, 2);
                int b = v & 31, g = (v >> 5) & 31, r = (v >> 10) & 31;
                if (colour) {
                    b = WmLighten(b, 31, density);
                    g = WmLighten(g, 31, density);
                    r = WmLighten(r, 31, density);
                } else {
                    b = g = r = WmLighten((9 * g + 2 * b + 5 * r) >> 4, 31, density);
                }
                // Puts the three 5-bit channels back and keeps the top bit as it was.
                v = static_cast<uint16_t>((v & 0x8000) | (r << 10) | (g << 5) | b);
                std::memcpy(row + x * 2, &v, 2);
            } else if (h.biBitCount == 8 && static_cast<size_t>(x) < stride) {
                const int c = row[x];
                row[x] = static_cast<uint8_t>(colour ? WmLighten(c, 255, density)
                                                     : c / 3 + (31 - c / 3) * (100 - density) / 100);
            }
        }
    }
}

const BITMAPINFO* WatermarkPicture::drawingInfo() const {
    return m_headerCopy.empty() ? nullptr : reinterpret_cast<const BITMAPINFO*>(m_headerCopy.data());
}

// The offset taken from m_dib fits m_lightened too, because that is a full copy with the same
// header and table.
const uint8_t* WatermarkPicture::drawingRows() const {
    if (m_dib.empty()) return nullptr;
    return (m_lightened.empty() ? m_dib.data() : m_lightened.data()) + rowsOffset();
}
