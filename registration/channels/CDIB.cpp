/*
 * Loads a packed bitmap, checks its header once against the known size, and draws it through
 * DrawDib. Each load starts by dropping the previous bitmap and opening a new drawing handle;
 * m_dib is set after the check passes and then points either into resource memory or into the
 * object's own copy. The getters and drawing methods work out the layout again from m_dib, relying
 * on that first check. A mask, when loaded, sends painting down a separate path that combines
 * three blits.
 */
#include "registration/channels/CDIB.h"

#include <cstring>
#include <string>

#include "platform/gdi/WinBitmapResource.h"
#include "platform/windows/WinResource.h"
#include "platform/afx/CWinApp.h"

namespace {

// Sizes are in bytes; zero colours means there is no colour table.
struct DibLayout {
    DWORD headerSize = 0;
    int width = 0;
    int height = 0;
    int bits = 0;
    int colours = 0;
    size_t tableBytes = 0;
    size_t rowBytes = 0;  // all rows
};

// Copies the bytes because the address may not be aligned, as with the size field at offset 2 of a
// bitmap file.
DWORD Dword(const BYTE* at) {
    DWORD value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// The header rules; false for a header this class does not draw.
bool ReadLayout(const BYTE* dib, size_t size, DibLayout& layout) {
    if (dib == nullptr || size < sizeof(BITMAPCOREHEADER)) return false;
    layout.headerSize = Dword(dib);
    if (layout.headerSize == sizeof(BITMAPINFOHEADER)) {
        if (size < sizeof(BITMAPINFOHEADER)) return false;
        BITMAPINFOHEADER h;
        std::memcpy(&h, dib, sizeof h);
        if (h.biCompression != BI_RGB) return false;
        layout.width = h.biWidth;
        layout.height = h.biHeight;
        layout.bits = h.biBitCount;
        if (h.biClrUsed != 0) {
            // A table may not have more entries than the pixels can address: at 4 bits, 16 passes
            // and 17 is refused. A 24-bit bitmap may still carry a table of up to 256.
            if (h.biClrUsed > 256 || (h.biBitCount <= 8 && h.biClrUsed > (1u << h.biBitCount))) return false;
            layout.colours = static_cast<int>(h.biClrUsed);
        } else {
            // Zero in the header means a full table: 16 entries at 4 bits, 256 at 8 bits, none at
            // 24.
            layout.colours = h.biBitCount <= 8 ? 1 << h.biBitCount : 0;
        }
        layout.tableBytes = static_cast<size_t>(layout.colours) * sizeof(RGBQUAD);
    } else if (layout.headerSize == sizeof(BITMAPCOREHEADER)) {
        BITMAPCOREHEADER h;
        std::memcpy(&h, dib, sizeof h);
        layout.width = h.bcWidth;
        layout.height = h.bcHeight;
        layout.bits = h.bcBitCount;
        layout.colours = h.bcBitCount <= 8 ? 1 << h.bcBitCount : 0;
        // The older 12-byte header has three-byte colour entries and no field for their number, so
        // the table is always full size.
        layout.tableBytes = static_cast<size_t>(layout.colours) * sizeof(RGBTRIPLE);
    } else {
        return false;
    }
    if (layout.bits != 1 && layout.bits != 4 && layout.bits != 8 && layout.bits != 24) return false;
    // A height below 1 is refused, which rules out top-down bitmaps, as they store a negative
    // height.
    if (layout.width < 1 || layout.width > CDIB::kMaxSide || layout.height < 1 || layout.height > CDIB::kMaxSide)
        return false;
    // Rows are padded to four bytes: 10 pixels at 24 bits are 240 bits, (240 + 31) / 32 = 8 units,
    // so 32 bytes instead of 30. The side limit keeps the product at or below 805306368, which
    // fits 32 bits.
    layout.rowBytes = ((static_cast<size_t>(layout.width) * layout.bits + 31) / 32) * 4 * layout.height;
    return layout.headerSize + layout.tableBytes + layout.rowBytes <= size;
}

}  // namespace

// The palette outlives Free, and so a change of bitmap, which is why it is deleted separately
// here.
CDIB::~CDIB() {
    Free();
    if (m_palette != nullptr) DeleteObject(m_palette);
}

// Can be called repeatedly, since each handle is cleared once released. m_dib is cleared along
// with m_owned because it may point into it; resource memory belongs to the module and is not
// released.
void CDIB::Free() {
    if (m_drawDib != nullptr) DrawDibClose(m_drawDib);
    m_drawDib = nullptr;
    m_drawDibInUse = false;
    m_dib = nullptr;
    m_owned.clear();
    m_owned.shrink_to_fit();
    m_resourceOwned = false;
    if (m_mask != nullptr) DeleteObject(m_mask);
    m_mask = nullptr;
    m_hasMask = false;
}

// Runs before the arguments of a load are checked, so even a load that fails has already dropped
// the old bitmap. m_drawDibInUse then lets Paint and RealizePalette use the handle.
bool CDIB::PrepareLoad() {
    Free();
    m_drawDib = DrawDibOpen();
    m_drawDibInUse = m_drawDib != nullptr;
    return m_drawDibInUse;
}

bool CDIB::Acceptable(const BYTE* dib, size_t size) {
    DibLayout layout;
    return ReadLayout(dib, size, layout);
}

bool CDIB::LoadResource(UINT id) {
    if (!PrepareLoad()) return false;
    const HINSTANCE module = AfxGetResourceHandle();
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), RT_BITMAP);
    if (found == nullptr) return false;
    // The global scope is needed because the member of the same name hides the Windows function. A
    // bitmap resource has no file header, so its bytes start right at the bitmap header.
    const BYTE* bytes = static_cast<const BYTE*>(LockResource(::LoadResource(module, found)));
    if (!Acceptable(bytes, SizeofResource(module, found))) return false;
    m_dib = bytes;
    m_resourceOwned = true;
    return true;
}

// The result speaks for the bitmap alone; a missing mask is no failure. The name must be real text
// and not a number packed into a pointer, because it is copied to build the mask's name.
bool CDIB::LoadNamed(LPCWSTR name) {
    if (!PrepareLoad() || name == nullptr) return false;
    const HINSTANCE module = AfxGetResourceHandle();
    bool loaded = false;
    if (HRSRC found = FindResourceW(module, name, RT_BITMAP)) {
        const BYTE* bytes = static_cast<const BYTE*>(LockResource(::LoadResource(module, found)));
        if (Acceptable(bytes, SizeofResource(module, found))) {
            m_dib = bytes;
            m_resourceOwned = true;
            loaded = true;
        }
    }
    const std::u16string maskName = std::u16string(name) + u"M";
    m_mask = LoadBitmapW(module, maskName.c_str());
    m_hasMask = m_mask != nullptr;
    return loaded;
}

bool CDIB::LoadFromFileImage(const BYTE* bytes, size_t size) {
    if (!PrepareLoad()) return false;
    constexpr size_t kFileHeader = sizeof(BITMAPFILEHEADER);
    if (bytes == nullptr || size < kFileHeader || bytes[0] != 'B' || bytes[1] != 'M') return false;
    // What the file says it holds, but never more than was read.
    const DWORD declared = Dword(bytes + 2);
    // Keeps the subtraction below from wrapping around for a stated size of 14 or less.
    if (declared <= kFileHeader) return false;
    // If the file states 1000 bytes and 600 were read, min(986, 586) = 586 bytes are kept.
    const size_t copied = std::min<size_t>(declared - kFileHeader, size - kFileHeader);
    if (!Acceptable(bytes + kFileHeader, copied)) return false;
    m_owned.assign(bytes + kFileHeader, bytes + kFileHeader + copied);
    DibLayout layout;
    ReadLayout(m_owned.data(), m_owned.size(), layout);
    // An uncompressed bitmap may leave this size at zero; it is filled in here, in the writable
    // copy.
    if (layout.headerSize == sizeof(BITMAPINFOHEADER) && Dword(m_owned.data() + 20) == 0) {
        const DWORD image = static_cast<DWORD>(layout.rowBytes);
        std::memcpy(m_owned.data() + 20, &image, sizeof image);  // biSizeImage
    }
    m_dib = m_owned.data();
    return true;
}

int CDIB::NumColors() const {
    DibLayout layout;
    // SIZE_MAX stands in for the size, which is not stored; the load already checked that the
    // bitmap fits. The other getters do the same.
    return m_dib != nullptr && ReadLayout(m_dib, SIZE_MAX, layout) ? layout.colours : 0;
}

int CDIB::Width() const {
    DibLayout layout;
    return m_dib != nullptr && ReadLayout(m_dib, SIZE_MAX, layout) ? layout.width : 0;
}

int CDIB::Height() const {
    DibLayout layout;
    return m_dib != nullptr && ReadLayout(m_dib, SIZE_MAX, layout) ? layout.height : 0;
}

// The pointer lasts until Free or the next load.
const BYTE* CDIB::GetBits() const {
    DibLayout layout;
    if (m_dib == nullptr || !ReadLayout(m_dib, SIZE_MAX, layout)) return nullptr;
    return m_dib + layout.headerSize + layout.tableBytes;
}

const BITMAPINFOHEADER* CDIB::GetHeader() const {
    if (m_dib == nullptr || Dword(m_dib) != sizeof(BITMAPINFOHEADER)) return nullptr;
    return reinterpret_cast<const BITMAPINFOHEADER*>(m_dib);
}

bool CDIB::CreatePalette() {
    DibLayout layout;
    if (m_dib == nullptr || !ReadLayout(m_dib, SIZE_MAX, layout) || layout.colours == 0) return false;
    // LOGPALETTE already contains one entry, so the buffer has room for one more than needed.
    std::vector<BYTE> storage(sizeof(LOGPALETTE) + layout.colours * sizeof(PALETTEENTRY));
    auto* palette = reinterpret_cast<LOGPALETTE*>(storage.data());
    // Windows expects 0x300 as the version of a logical palette.
    palette->palVersion = 0x300;
    palette->palNumEntries = static_cast<WORD>(layout.colours);
    // Entries are four bytes behind the 40-byte header and three behind the 12-byte one. Both
    // store blue, green, red, the reverse of PALETTEENTRY.
    const size_t step = layout.headerSize == sizeof(BITMAPINFOHEADER) ? 4 : 3;
    const BYTE* table = m_dib + layout.headerSize;
    for (int i = 0; i < layout.colours; ++i) {
        PALETTEENTRY& entry = palette->palPalEntry[i];
        entry.peBlue = table[i * step];
        entry.peGreen = table[i * step + 1];
        entry.peRed = table[i * step + 2];
        entry.peFlags = 0;
    }
    // The old palette goes only once a new table has been read; a bitmap without colours returns
    // earlier and leaves it in place.
    if (m_palette != nullptr) DeleteObject(m_palette);
    m_palette = ::CreatePalette(palette);
    return m_palette != nullptr;
}

void CDIB::Paint(HDC hdc, int width, int height) {
    if (m_dib == nullptr || hdc == nullptr || !m_drawDibInUse) return;
    if (m_hasMask) {
        PaintMasked(hdc, width, height);
        return;
    }
    // In the foreground the palette is realized before drawing; in the background the draw call is
    // told so by its flag instead.
    if (!m_backgroundPalette) DrawDibRealize(m_drawDib, hdc, FALSE);
    DrawDibDraw(m_drawDib, hdc, 0, 0, width, height, m_dib, GetBits(), 0, 0, Width(), Height(),
                m_backgroundPalette ? DDF_BACKGROUNDPAL : 0);
}

void CDIB::PaintMasked(HDC hdc, int width, int height) {
    // The bitmap XOR, the mask AND, the bitmap XOR again: where the mask is
    // black the bitmap remains, where it is white the background returns.
    HDC picture = CreateCompatibleDC(hdc);
    // Made compatible with the target and not with the new memory context, which starts with a
    // monochrome bitmap and would yield another one.
    HBITMAP pixels = CreateCompatibleBitmap(hdc, Width(), Height());
    HGDIOBJ oldPicture = SelectObject(picture, pixels);
    DrawDibDraw(m_drawDib, picture, 0, 0, Width(), Height(), m_dib, GetBits(), 0, 0, Width(), Height(), 0);
    HDC mask = CreateCompatibleDC(hdc);
    HGDIOBJ oldMask = SelectObject(mask, m_mask);
    BITMAP maskSize{};
    GetObjectW(m_mask, sizeof maskSize, &maskSize);
    // A monochrome mask takes its colours from the target when blitted: 0 bits become the text
    // colour and 1 bits the background colour. Black and white are therefore needed for the AND to
    // clear or keep pixels.
    const COLORREF oldText = ::SetTextColor(hdc, RGB(0, 0, 0));
    const COLORREF oldBack = SetBkColor(hdc, RGB(255, 255, 255));
    // With background 5A and picture 3C, the first XOR gives 66. A black mask makes it 00 and the
    // last XOR gives 3C, the picture; a white mask keeps 66 and the last XOR gives back 5A.
    StretchBlt(hdc, 0, 0, width, height, picture, 0, 0, Width(), Height(), SRCINVERT);
    // The mask uses its own size as the source, so it may differ from the bitmap's; both are
    // stretched to the same target.
    StretchBlt(hdc, 0, 0, width, height, mask, 0, 0, maskSize.bmWidth, maskSize.bmHeight, SRCAND);
    StretchBlt(hdc, 0, 0, width, height, picture, 0, 0, Width(), Height(), SRCINVERT);
    ::SetTextColor(hdc, oldText);
    SetBkColor(hdc, oldBack);
    // The mask is taken out of its context but not deleted, as the object keeps it for the next
    // paint. The temporary bitmap must be deselected before it can be deleted.
    SelectObject(mask, oldMask);
    DeleteDC(mask);
    SelectObject(picture, oldPicture);
    DeleteObject(pixels);
    DeleteDC(picture);
}

// Returns 0 without a drawing handle or a window. The background choice is the caller's here and
// is independent of SetBackground.
UINT CDIB::RealizePalette(CWnd* window, bool background) {
    if (!m_drawDibInUse || window == nullptr || window->m_hWnd == nullptr) return 0;
    HDC dc = GetDC(window->m_hWnd);
    const UINT changed = DrawDibRealize(m_drawDib, dc, background ? TRUE : FALSE);
    ReleaseDC(window->m_hWnd, dc);
    return changed;
}
