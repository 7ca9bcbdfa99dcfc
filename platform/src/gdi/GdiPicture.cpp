// Global memory, streams over it, and pictures decoded from BMP, JPEG and GIF bytes.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <gif_lib.h>
#include "platform/src/gdi/GdiBlit.h"
#include "platform/src/gdi/GdiContext.h"
#include "platform/src/gdi/GdiJpeg.h"
#include "platform/system/WinError.h"
#include "platform/gdi/WinPicture.h"

using namespace kqplatform::gdi;

// Emulates Windows global memory, offers it as a stream, and turns the bytes of a stream into a
// picture that can be drawn. OleLoadPicture reads the stream into a buffer, tries the BMP, JPEG
// and GIF decoders in turn, registers the resulting bitmap as a GDI object and wraps its handle in
// a Picture. Memory blocks live in one table under its own mutex, whereas bitmaps and device
// contexts are reached under the GDI lock. The decoders check sizes before they allocate the
// bitmap and report failure as a null pointer, which lets the next one try.
const IID IID_IPicture = {0x7BF80980, 0xBF32, 0x101A, {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};

namespace {

// One allocation. The lock count is only bookkeeping for GlobalUnlock's result; it does not keep
// the block from being freed.
struct Block {
    std::vector<uint8_t> bytes;
    int locks = 0;
};

// The mutex guards both the map and the counter. A key is either the address of fixed memory or a
// number drawn from next, so a handle can be looked up without knowing its kind.
struct Blocks {
    std::mutex lock;
    std::map<uintptr_t, std::unique_ptr<Block>> blocks;
    uintptr_t next = 0x4B000000;
};

// The table is created on first use and never deleted, so code that runs during static destruction
// can still free its blocks.
Blocks& Memory() {
    static auto* blocks = new Blocks;
    return *blocks;
}

// Takes no lock itself, because the mutex is not recursive and the functions that already hold it
// call this. The pointer is good only until the block is erased.
Block* FindBlock(HGLOBAL memory) {
    auto& m = Memory();
    auto it = m.blocks.find(reinterpret_cast<uintptr_t>(memory));
    return it == m.blocks.end() ? nullptr : it->second.get();
}

constexpr SIZE_T kMaxBlock = SIZE_T(1) << 31;
// This is 67,108,864 pixels, for instance 8192 x 8192, and it bounds every bitmap made by
// NewBitmap.
constexpr int64_t kMaxPixels = int64_t(1) << 26;
// A picture of up to 2048 x 2048 pixels may come in any number of bytes; a
// larger one only in as many bytes as its format needs to code its pixels.
constexpr int64_t kFreePixels = int64_t(1) << 22;
// Huffman-coded JPEG spends at least one bit on each 8 x 8 block of a scan,
// so the budget counts the bytes of the largest scan, not the file's.
constexpr int64_t kJpegPixelsPerByte = 512;
constexpr HRESULT kInvalidPicture = static_cast<HRESULT>(0x800A01E1L);

}  // namespace

// Memory comes back zeroed whatever the flags say. Without GMEM_MOVEABLE the caller may use the
// handle directly as a pointer; otherwise it has to go through GlobalLock.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
    if (bytes > kMaxBlock) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto& m = Memory();
    std::lock_guard<std::mutex> guard(m.lock);
    auto block = std::make_unique<Block>();
    if ((flags & GMEM_MOVEABLE) == 0) {
        // Fixed memory: the handle is the block's address.
        block->bytes.assign(bytes == 0 ? 1 : bytes, 0);
        // At least one byte was assigned, so data() is a real address and can serve as a unique
        // key. Moving the unique_ptr into the map does not move the bytes.
        uintptr_t address = reinterpret_cast<uintptr_t>(block->bytes.data());
        m.blocks[address] = std::move(block);
        return reinterpret_cast<HGLOBAL>(address);
    }
    block->bytes.assign(bytes, 0);
    // The counter advances before use and never goes back, so a freed movable handle is not handed
    // out again by this counter.
    m.next += 8;
    m.blocks[m.next] = std::move(block);
    return reinterpret_cast<HGLOBAL>(m.next);
}

LPVOID GlobalLock(HGLOBAL memory) {
    auto& m = Memory();
    std::lock_guard<std::mutex> guard(m.lock);
    Block* b = FindBlock(memory);
    if (b == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // The count rises even for an empty block that yields null, so such a call still pairs with a
    // GlobalUnlock.
    ++b->locks;
    // A zero-sized block has no address, as on Windows.
    return b->bytes.empty() ? nullptr : b->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL memory) {
    auto& m = Memory();
    std::lock_guard<std::mutex> guard(m.lock);
    Block* b = FindBlock(memory);
    if (b == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (b->locks > 0) --b->locks;
    // FALSE means both failure and "no locks left". Clearing the last error lets the caller tell
    // them apart, since an unknown handle leaves ERROR_INVALID_HANDLE.
    SetLastError(ERROR_SUCCESS);
    return b->locks > 0 ? TRUE : FALSE;
}

// Zero is returned for an unknown handle as well as for an empty block, and no last error is set.
SIZE_T GlobalSize(HGLOBAL memory) {
    auto& m = Memory();
    std::lock_guard<std::mutex> guard(m.lock);
    Block* b = FindBlock(memory);
    return b == nullptr ? 0 : b->bytes.size();
}

// Follows the Windows convention: null means success, and the handle itself comes back on failure.
// Outstanding locks do not prevent the release.
HGLOBAL GlobalFree(HGLOBAL memory) {
    auto& m = Memory();
    std::lock_guard<std::mutex> guard(m.lock);
    if (m.blocks.erase(reinterpret_cast<uintptr_t>(memory)) == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return memory;
    }
    return nullptr;
}

namespace {

// The stream stores the handle, not a pointer, and looks the block up on each read or write, so it
// notices a freed block and sees its current size. The position belongs to the stream, so two
// streams over one block move independently. A new stream starts with one reference, owned by its
// creator.
class HGlobalStream : public IStream {
public:
    HGlobalStream(HGLOBAL memory, bool own) : m_memory(memory), m_own(own) {}
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override {
        ULONG left = --m_refs;
        if (left == 0) delete this;
        return left;
    }
    HRESULT Read(void* data, ULONG size, ULONG* read) override {
        auto& m = Memory();
        std::lock_guard<std::mutex> guard(m.lock);
        Block* b = FindBlock(m_memory);
        if (b == nullptr) return E_HANDLE;
        // A position at or past the end reads nothing, and testing it first keeps the subtraction
        // from wrapping. With 10 bytes, position 8 and size 4, n is 2 and the result is S_FALSE.
        size_t n = m_position < b->bytes.size() ? std::min<size_t>(size, b->bytes.size() - m_position) : 0;
        if (n) std::memcpy(data, b->bytes.data() + m_position, n);
        m_position += n;
        if (read) *read = static_cast<ULONG>(n);
        return n == size ? S_OK : S_FALSE;
    }
    HRESULT Write(const void* data, ULONG size, ULONG* written) override {
        auto& m = Memory();
        std::lock_guard<std::mutex> guard(m.lock);
        Block* b = FindBlock(m_memory);
        if (b == nullptr) return E_HANDLE;
        // Writing past the end grows the block and fills any gap with zeros. Two bytes written at
        // position 6 of a 4-byte block make it 8 bytes long, with bytes 4 and 5 zero.
        if (m_position + size > b->bytes.size()) b->bytes.resize(m_position + size);
        if (size) std::memcpy(b->bytes.data() + m_position, data, size);
        m_position += size;
        if (written) *written = size;
        return S_OK;
    }
    // A target beyond the end is accepted and the block grows only on a later Write. A negative
    // target or unknown origin fails and leaves the position as it was. The table's mutex is not
    // taken here because GlobalSize takes it.
    HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override {
        int64_t base = 0;
        if (origin == STREAM_SEEK_CUR)
            base = static_cast<int64_t>(m_position);
        else if (origin == STREAM_SEEK_END)
            base = static_cast<int64_t>(GlobalSize(m_memory));
        else if (origin != STREAM_SEEK_SET)
            return E_INVALIDARG;
        int64_t to = base + move.QuadPart;
        if (to < 0) return E_INVALIDARG;
        m_position = static_cast<size_t>(to);
        if (position) position->QuadPart = m_position;
        return S_OK;
    }

private:
    // Private, so that the object ends only through Release. The block is freed here only if the
    // creator asked for that.
    ~HGlobalStream() override {
        if (m_own) GlobalFree(m_memory);
    }
    HGLOBAL m_memory;
    bool m_own;
    ULONG m_refs = 1;
    size_t m_position = 0;
};

// Owns the bitmap handle and deletes it with the last reference, so a handle obtained from
// get_Handle must not be used after that. Size and transparency are fixed at construction. The
// object starts with one reference for the caller.
class Picture : public IPicture {
public:
    // hidden: per pixel, non-zero for the transparent colour; empty when none.
    Picture(HBITMAP bitmap, int width, int height, std::vector<uint8_t> hidden)
        : m_bitmap(bitmap), m_width(width), m_height(height), m_hidden(std::move(hidden)) {}
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override {
        ULONG left = --m_refs;
        if (left == 0) delete this;
        return left;
    }
    HRESULT get_Handle(OLE_HANDLE* handle) override {
        if (handle == nullptr) return E_POINTER;
        *handle = static_cast<OLE_HANDLE>(reinterpret_cast<ULONG_PTR>(m_bitmap));
        return S_OK;
    }
    HRESULT get_Type(SHORT* type) override {
        if (type == nullptr) return E_POINTER;
        *type = PICTYPE_BITMAP;
        return S_OK;
    }
    HRESULT get_Width(OLE_XSIZE_HIMETRIC* width) override {
        if (width == nullptr) return E_POINTER;
        *width = Himetric(m_width);
        return S_OK;
    }
    HRESULT get_Height(OLE_YSIZE_HIMETRIC* height) override {
        if (height == nullptr) return E_POINTER;
        *height = Himetric(m_height);
        return S_OK;
    }
    HRESULT get_Attributes(DWORD* attributes) override {
        if (attributes == nullptr) return E_POINTER;
        *attributes = m_hidden.empty() ? 0 : PICTURE_TRANSPARENT;
        return S_OK;
    }
    HRESULT Render(HDC hdc, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc, OLE_YPOS_HIMETRIC ySrc,
                   OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc, const RECT*) override {
        // Only zero extents are refused. Negative ones are legitimate, since an upright draw of
        // the whole picture passes a negative source height.
        if (cx == 0 || cy == 0 || cxSrc == 0 || cySrc == 0) return E_INVALIDARG;
        auto guard = Lock();
        Dc* dc = FindDc(hdc);
        auto object = FindObject(m_bitmap);
        if (dc == nullptr || !object) return E_FAIL;
        BlitSource source;
        source.pixels = &static_cast<Bitmap*>(object.get())->surface;
        if (!m_hidden.empty()) source.hidden = &m_hidden;
        // HIMETRIC runs up from the lower-left corner; pixel rows run down.
        const int64_t w = Himetric(m_width), h = Himetric(m_height);
        // Both edges are converted and the size is their difference, so neighbouring slices share
        // an edge without gap or overlap. The sum is done in 64 bits because two LONG values could
        // overflow.
        const int left = Pixels(xSrc, m_width, w), right = Pixels(int64_t(xSrc) + cxSrc, m_width, w);
        // For a picture 96 pixels high, h is 2540. With ySrc 2540 and cySrc -2540, top is 0 and
        // bottom is 96, the whole picture from the top down. With ySrc 0 and cySrc 2540 they swap,
        // and the height passed on is negative.
        const int top = Pixels(h - ySrc, m_height, h), bottom = Pixels(h - ySrc - cySrc, m_height, h);
        if (!StretchOnto(*dc, x, y, cx, cy, source, left, top, right - left, bottom - top, SRCCOPY,
                         dc->state.stretchMode))
            return E_FAIL;
        return S_OK;
    }

private:
    ~Picture() override { DeleteObject(m_bitmap); }
    // HIMETRIC counts 2540 units to the inch, taken here at 96 pixels per inch. MulDiv rounds to
    // nearest: 10 pixels give 264.58, so 265.
    static LONG Himetric(int pixels) { return MulDiv(pixels, 2540, 96); }
    // A HIMETRIC position as a pixel of a side of pixels pixels and himetric units.
    static int Pixels(int64_t position, int pixels, int64_t himetric) {
        if (himetric == 0) return 0;
        const double at = static_cast<double>(position) * pixels / static_cast<double>(himetric);
        // Clamping before rounding keeps the result within int even for extreme positions.
        return static_cast<int>(std::llround(std::clamp(at, -1e9, 1e9)));
    }
    HBITMAP m_bitmap;
    int m_width;
    int m_height;
    std::vector<uint8_t> m_hidden;
    ULONG m_refs = 1;
};

// The top byte is widened to unsigned before the shift, because a byte of 128 or more would
// otherwise reach the sign bit of an int.
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// The most pixels a picture's bitmap was made with (PlatformPictureCanvasPeak).
std::atomic<int64_t>& CanvasPeak() {
    static auto* peak = new std::atomic<int64_t>(0);
    return *peak;
}

// Raises the peak without a lock. When another thread gets in first, the failed exchange reloads
// seen: noting 400 while another thread stores 500 ends the loop and leaves 500.
void NoteCanvas(int64_t pixels) {
    std::atomic<int64_t>& peak = CanvasPeak();
    int64_t seen = peak.load();
    while (seen < pixels && !peak.compare_exchange_weak(seen, pixels)) {
    }
}

// Sizes come in as 64-bit values so that the product of two 32-bit dimensions cannot overflow
// before it is checked. Pixels start at zero, and rows are stored top down without padding.
std::shared_ptr<Bitmap> NewBitmap(int64_t width, int64_t height) {
    if (width <= 0 || height <= 0 || width * height > kMaxPixels) return nullptr;
    NoteCanvas(width * height);
    auto b = std::make_shared<Bitmap>();
    b->surface.width = static_cast<int>(width);
    b->surface.height = static_cast<int>(height);
    b->surface.pixels.assign(static_cast<size_t>(width * height), 0);
    return b;
}

// Counts the zero bits below the mask, so 0x03E0 gives 5. The test for a zero mask prevents an
// endless loop.
int Shift(uint32_t mask) {
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return s;
}
// Scales a field of the mask's width to 0..255. With mask 0x7C00 a field of 31 gives 255, and 16
// gives 16 * 255 / 31 = 131. An absent mask gives 0.
uint32_t Channel(uint32_t v, uint32_t mask) {
    if (mask == 0) return 0;
    uint32_t max = mask >> Shift(mask);
    return ((v & mask) >> Shift(mask)) * 255 / max;
}

// Accepts uncompressed and bit-field bitmaps and produces top-down 0xRRGGBB pixels. Images of up
// to 8 bits also keep their palette and one index per pixel. Null means the bytes are not a bitmap
// this code can read.
std::shared_ptr<Bitmap> DecodeBmp(const uint8_t* d, size_t n) {
    // The file header takes 14 bytes and the smallest info header 12, so the fixed reads that
    // follow stay inside the buffer.
    if (n < 14 + 12 || d[0] != 'B' || d[1] != 'M') return nullptr;
    uint32_t offBits = Le32(d + 10);
    uint32_t headerSize = Le32(d + 14);
    if (headerSize < 12 || 14 + static_cast<size_t>(headerSize) > n) return nullptr;
    const uint8_t* h = d + 14;
    int64_t width, height;
    int bits, compression = BI_RGB, clrUsed = 0;
    LONG xppm = 0, yppm = 0;
    size_t entry = 4;
    // The 12-byte core header has 16-bit dimensions and palette entries of three bytes; longer
    // headers use 32-bit dimensions and four-byte entries.
    if (headerSize == 12) {
        width = Le16(h + 4);
        height = static_cast<int16_t>(Le16(h + 6));
        bits = Le16(h + 10);
        entry = 3;
    } else {
        if (headerSize < 40) return nullptr;
        width = static_cast<int32_t>(Le32(h + 4));
        height = static_cast<int32_t>(Le32(h + 8));
        bits = Le16(h + 14);
        compression = static_cast<int>(Le32(h + 16));
        xppm = static_cast<LONG>(Le32(h + 24));
        yppm = static_cast<LONG>(Le32(h + 28));
        clrUsed = static_cast<int>(Le32(h + 32));
    }
    if (Le16(h + (headerSize == 12 ? 8 : 12)) != 1) return nullptr;
    // A positive height means the bottom row is stored first. The sign is noted before it is
    // dropped, and in 64 bits even the lowest 32-bit value can be negated.
    bool bottomUp = height > 0;
    if (height < 0) height = -height;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return nullptr;
    // Run-length coded data is refused, so every row has the same stride and can be addressed
    // directly.
    if (!(compression == BI_RGB || (compression == BI_BITFIELDS && (bits == 16 || bits == 32)))) return nullptr;
    if (width <= 0 || height == 0 || width * height > kMaxPixels) return nullptr;
    // Defaults for files without masks: five bits per channel at 16 bits, eight per channel at 32.
    // They go unused at other depths.
    uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (bits == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    size_t tableAt = 14 + headerSize;
    if (compression == BI_BITFIELDS) {
        // With a 40-byte header the three masks follow it and push the palette position on by 12
        // bytes. From 52 bytes on, the masks are part of the header.
        if (headerSize == 40) {
            if (tableAt + 12 > n) return nullptr;
            for (int i = 0; i < 3; ++i) masks[i] = Le32(d + tableAt + 4 * i);
            tableAt += 12;
        } else if (headerSize >= 52) {
            for (int i = 0; i < 3; ++i) masks[i] = Le32(h + 40 + 4 * i);
        }
    }
    // At 4 bits, a clrUsed of 10 gives 10 entries, while 0, 300 or a negative value gives the full
    // 16. Deeper images have no palette to read, and for the rest count is at least 1.
    const int count = bits > 8 ? 0 : clrUsed > 0 && clrUsed < (1 << bits) ? clrUsed : (1 << bits);
    if (tableAt + count * entry > n) return nullptr;
    // The rows must all be there before the bitmap is made.
    const size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    // offBits is compared with n first, since n - offBits is unsigned and would wrap.
    if (offBits > n || stride * static_cast<size_t>(height) > n - offBits) return nullptr;
    auto b = NewBitmap(width, height);
    if (!b) return nullptr;
    b->xPelsPerMeter = xppm;
    b->yPelsPerMeter = yppm;
    std::vector<uint32_t> colours;
    if (bits <= 8) {
        for (int i = 0; i < count; ++i) {
            const uint8_t* e = d + tableAt + i * entry;
            colours.push_back((e[2] << 16) | (e[1] << 8) | e[0]);
            b->table.push_back(RGBQUAD{e[0], e[1], e[2], 0});
        }
        b->bitCount = bits;
        b->indices.assign(b->surface.pixels.size(), 0);
    } else {
        // Sixteen-bit pixels are widened to eight bits per channel below, so the bitmap reports
        // 32.
        b->bitCount = bits == 16 ? 32 : bits;
    }
    for (int64_t y = 0; y < height; ++y) {
        // In a bottom-up file of three rows, output row 0 reads stored row 2.
        const uint8_t* row = d + offBits + stride * (bottomUp ? height - 1 - y : y);
        for (int64_t x = 0; x < width; ++x) {
            size_t at = static_cast<size_t>(y * width + x);
            uint32_t p = 0;
            if (bits <= 8) {
                // The leftmost pixel sits in the highest bits: at 4 bits pixel 0 is the upper half
                // of the byte, and at 1 bit it is bit 7.
                int index = bits == 8 ? row[x] : bits == 4 ? (row[x / 2] >> (x % 2 ? 0 : 4)) & 15
                                                           : (row[x / 8] >> (7 - x % 8)) & 1;
                // A short palette can leave indices without an entry. They fall back to entry 0,
                // and the corrected index is what gets stored, so indices and pixels agree.
                if (index >= static_cast<int>(colours.size())) index = 0;
                b->indices[at] = static_cast<uint8_t>(index);
                p = colours[index];
            } else if (bits == 24) {
                p = (row[x * 3 + 2] << 16) | (row[x * 3 + 1] << 8) | row[x * 3];
            } else {
                uint32_t v = bits == 16 ? Le16(row + x * 2) : Le32(row + x * 4);
                p = (Channel(v, masks[0]) << 16) | (Channel(v, masks[1]) << 8) | Channel(v, masks[2]);
            }
            b->surface.pixels[at] = p;
        }
    }
    if (bits == 24) b->bitCount = 24;
    return b;
}

std::shared_ptr<Bitmap> DecodeJpeg(const uint8_t* d, size_t n) {
    kqplatform::gdi::JpegImage image;
    const int64_t scan = static_cast<int64_t>(kqplatform::gdi::JpegLargestScanBytes(d, n));
    // The pixel budget follows the scan size between a floor and a ceiling. A scan of 1,000 bytes
    // would earn 512,000 pixels but gets the free 4,194,304; one of 10,000 bytes earns 5,120,000.
    const int64_t most = std::min(kMaxPixels, std::max(kFreePixels, scan * kJpegPixelsPerByte));
    if (!kqplatform::gdi::DecodeJpegBytes(d, n, most, image, &NoteCanvas)) return nullptr;
    auto b = NewBitmap(image.width, image.height);
    if (!b) return nullptr;
    b->bitCount = 24;
    b->xPelsPerMeter = image.xPelsPerMeter;
    b->yPelsPerMeter = image.yPelsPerMeter;
    for (size_t i = 0; i < b->surface.pixels.size(); ++i)
        b->surface.pixels[i] = (image.rgb[i * 3] << 16) | (image.rgb[i * 3 + 1] << 8) | image.rgb[i * 3 + 2];
    return b;
}

// A read cursor over the caller's bytes, which are not copied and must outlive the decoder.
// position never passes size, so the subtraction in GifRead cannot wrap.
struct GifInput {
    const uint8_t* data;
    size_t size;
    size_t position;
};

// The callback giflib pulls its input through. At the end of the data it returns fewer bytes than
// asked, which giflib treats as a read error.
int GifRead(GifFileType* gif, GifByteType* out, int count) {
    auto* in = static_cast<GifInput*>(gif->UserData);
    size_t n = std::min<size_t>(static_cast<size_t>(count), in->size - in->position);
    std::memcpy(out, in->data + in->position, n);
    in->position += n;
    return static_cast<int>(n);
}

// The largest logical screen a GIF picture may have (2048 x 2048 pixels).
// GIF pictures are the dialogs' pictures and animations, shown by picture
// controls no larger than a screen, and every pixel of the screen costs
// memory and work in each reader of the picture whatever the images inside
// cover; a larger screen is refused before anything is allocated.
constexpr int64_t kMaxGifScreenPixels = int64_t(1) << 22;

// Rows of an interlaced image in the order they are stored: every 8th from 0,
// every 8th from 4, every 4th from 2, every 2nd from 1.
int GifInterlacedRow(int index, int height) {
    static const int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        // The number of rows in this pass, rounded up. A height of 10 gives 2, 1, 2 and 5 rows, 10
        // in all. Index 3 drops to 1 after the first pass and 0 after the second, so it maps to
        // row 2.
        const int rows = height > kStart[pass] ? (height - kStart[pass] + kStep[pass] - 1) / kStep[pass] : 0;
        if (index < rows) return kStart[pass] + index * kStep[pass];
        index -= rows;
    }
    return -1;
}

// Skips an extension's sub-blocks; a graphic control block sets transparent.
bool GifReadExtension(GifFileType* gif, int& transparent) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
        GraphicsControlBlock control{};
        // The first byte of a sub-block is its length, so the data starts one byte on. A control
        // block without a transparent colour sets the value back to -1.
        if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) transparent = control.TransparentColor;
    }
    // Every sub-block has to be consumed, or the next record type would be read from the middle of
    // the extension. A null block marks the end.
    while (block != nullptr)
        if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
    return true;
}

// The first image of a GIF on its logical screen. The image is read row by
// row and clipped to the screen, so the work follows the image data actually
// present; the screen is allocated only once that image has been read whole.
// transparent: the index of the transparent colour, or -1.
std::shared_ptr<Bitmap> DecodeGif(const uint8_t* d, size_t n, int& transparent) {
    transparent = -1;
    if (n < 6 || std::memcmp(d, "GIF8", 4) != 0) return nullptr;
    GifInput input{d, n, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&input, GifRead, &error);
    if (gif == nullptr) return nullptr;
    // Closes the giflib handle on each of the returns below, including the failures.
    struct Closer {
        GifFileType* gif;
        ~Closer() {
            int ignored = 0;
            DGifCloseFile(gif, &ignored);
        }
    } closer{gif};
    const int width = gif->SWidth, height = gif->SHeight;
    if (width <= 0 || height <= 0 || static_cast<int64_t>(width) * height > kMaxGifScreenPixels) return nullptr;
    int control = -1;  // the transparent colour of the last graphic control block
    // Extensions may come in any number before the image. If several carry a graphic control
    // block, the last one read counts.
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) != GIF_OK) return nullptr;
        if (type == EXTENSION_RECORD_TYPE) {
            if (!GifReadExtension(gif, control)) return nullptr;
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) return nullptr;  // the trailer, or junk, before any image
        break;
    }
    if (DGifGetImageDesc(gif) != GIF_OK) return nullptr;
    const GifImageDesc desc = gif->Image;
    // An image's own colour map takes precedence over the one shared by the whole file.
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (map == nullptr || desc.Left < 0 || desc.Top < 0 || desc.Width <= 0 || desc.Height <= 0) return nullptr;
    // The part of the image on the screen.
    const int left = std::min(desc.Left, width), right = std::min(desc.Left + desc.Width, width);
    if (left >= right || desc.Top >= height) return nullptr;
    std::vector<GifPixelType> row(static_cast<size_t>(desc.Width));
    std::vector<std::pair<int, std::vector<uint8_t>>> rows;  // screen row, the clipped pixels
    for (int i = 0; i < desc.Height; ++i) {
        if (DGifGetLine(gif, row.data(), desc.Width) != GIF_OK) return nullptr;
        const int y = desc.Top + (desc.Interlace ? GifInterlacedRow(i, desc.Height) : i);
        // Reading goes on after a row below the screen, because in an interlaced image later rows
        // can lie higher up.
        if (y >= height) continue;
        rows.emplace_back(y, std::vector<uint8_t>(row.begin() + (left - desc.Left), row.begin() + (right - desc.Left)));
    }
    auto b = NewBitmap(width, height);
    if (!b) return nullptr;
    transparent = control;
    b->bitCount = 8;
    // The table has all 256 entries, so any index byte can be looked up even when the colour map
    // is shorter. Entries beyond the map stay white.
    b->table.resize(256, RGBQUAD{255, 255, 255, 0});
    for (int i = 0; i < map->ColorCount && i < 256; ++i)
        b->table[i] = RGBQUAD{map->Colors[i].Blue, map->Colors[i].Green, map->Colors[i].Red, 0};
    // A transparent entry shows white, as a picture on paper.
    if (transparent >= 0 && transparent < 256) b->table[transparent] = RGBQUAD{255, 255, 255, 0};
    int background = gif->SBackGroundColor < 256 ? gif->SBackGroundColor : 0;
    // Screen area the image does not cover takes the transparent index, so it ends up hidden like
    // the transparent pixels of the image.
    if (transparent >= 0) background = transparent;
    b->indices.assign(b->surface.pixels.size(), static_cast<uint8_t>(background));
    for (const auto& [y, pixels] : rows)
        std::copy(pixels.begin(), pixels.end(), b->indices.begin() + static_cast<ptrdiff_t>(y) * width + left);
    for (size_t i = 0; i < b->indices.size(); ++i) {
        const RGBQUAD& q = b->table[b->indices[i]];
        b->surface.pixels[i] = (q.rgbRed << 16) | (q.rgbGreen << 8) | q.rgbBlue;
    }
    return b;
}

}  // namespace

// A null handle yields a new, empty block that grows as the stream is written. With
// deleteOnRelease the stream takes over the block, and the caller must not free it as well.
HRESULT CreateStreamOnHGlobal(HGLOBAL memory, BOOL deleteOnRelease, IStream** stream) {
    if (stream == nullptr) return E_INVALIDARG;
    *stream = nullptr;
    if (memory == nullptr) {
        memory = GlobalAlloc(GMEM_MOVEABLE, 0);
        if (memory == nullptr) return E_OUTOFMEMORY;
    } else if (GlobalSize(memory) == 0 && FindBlock(memory) == nullptr) {
        return E_INVALIDARG;
    }
    *stream = new HGlobalStream(memory, deleteOnRelease != FALSE);
    return S_OK;
}

// Reads from the stream's current position, so a caller that has just written to it must seek back
// first. On success the caller receives the picture's only reference; on failure after the first
// check the output is null.
HRESULT OleLoadPicture(IStream* stream, LONG size, BOOL, const IID& riid, void** picture) {
    if (picture == nullptr) return E_POINTER;
    *picture = nullptr;
    if (stream == nullptr) return E_POINTER;
    if (std::memcmp(&riid, &IID_IPicture, sizeof(IID)) != 0) return E_NOINTERFACE;
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    for (;;) {
        ULONG want = sizeof chunk;
        // A positive size limits the total: 100,000 bytes are read as 65,536 and then 34,464,
        // after which want is 0. Zero or a negative size reads to the end of the stream.
        if (size > 0) want = static_cast<ULONG>(std::min<size_t>(want, static_cast<size_t>(size) - bytes.size()));
        if (want == 0) break;
        ULONG got = 0;
        if (FAILED(stream->Read(chunk, want, &got))) return E_FAIL;
        bytes.insert(bytes.end(), chunk, chunk + got);
        // A short read marks the end of the stream and is not an error, even if fewer than size
        // bytes arrived.
        if (got < want) break;
    }
    int transparent = -1;
    std::shared_ptr<Bitmap> bitmap = DecodeBmp(bytes.data(), bytes.size());
    if (!bitmap) bitmap = DecodeJpeg(bytes.data(), bytes.size());
    // The GIF decoder is the only one that sets transparent, so BMP and JPEG pictures get an empty
    // mask.
    if (!bitmap) bitmap = DecodeGif(bytes.data(), bytes.size(), transparent);
    if (!bitmap) return kInvalidPicture;
    std::vector<uint8_t> hidden;
    if (transparent >= 0) {
        hidden.resize(bitmap->indices.size());
        // One byte per pixel in the same order as the surface, the form Picture::Render passes to
        // the blit.
        for (size_t i = 0; i < hidden.size(); ++i) hidden[i] = bitmap->indices[i] == transparent;
    }
    HBITMAP handle;
    {
        // Decoding is done by now, so the GDI lock is held only while the bitmap is registered.
        auto guard = Lock();
        handle = AddObject(bitmap);
    }
    *picture = static_cast<IPicture*>(
        new Picture(handle, bitmap->surface.width, bitmap->surface.height, std::move(hidden)));
    return S_OK;
}

// The peak covers all threads since the last reset. It includes sizes reported through NoteCanvas
// for pictures that later failed to decode.
LONGLONG PlatformPictureCanvasPeak() { return CanvasPeak().load(); }

void PlatformResetPictureCanvasPeak() { CanvasPeak().store(0); }

namespace kqplatform::gdi {

// Gives other source files access to the BMP decoder, which has internal linkage here.
std::shared_ptr<Bitmap> DecodeBmpFile(const uint8_t* bytes, size_t size) { return DecodeBmp(bytes, size); }

}  // namespace kqplatform::gdi
