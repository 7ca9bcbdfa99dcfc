// LoadBitmapW and LoadImageW over RT_BITMAP module resources (icons: Icon.cpp).
#include <cstring>
#include <vector>
#include "platform/src/gdi/GdiBmp.h"
#include "platform/src/gdi/GdiContext.h"
#include "platform/src/windows/IconResource.h"
#include "platform/gdi/WinBitmapResource.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"

using namespace kqplatform::gdi;

namespace {

// Turns a bitmap resource or a BMP file into a bitmap object and answers its handle. A resource
// has no file header, so its sizes are checked and a header is put in front, after which both
// sources share one decoder. Unless a DIB section is wanted, the decoded bitmap loses its palette
// and indices and becomes 32-bit or monochrome. The object is registered under the GDI lock, and
// LoadImageW then drops it again if a size other than its own was asked for.
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// The resource bytes behind a BMP file header, or empty when the header's
// sizes do not fit them. Every size is checked here, before the reader
// allocates rows for the dimensions the header claims.
std::vector<uint8_t> AsBmpFile(const uint8_t* d, size_t n) {
    constexpr size_t kFileHeader = 14;
    // The upper bound keeps n plus the 14 header bytes within 32 bits for the size fields written
    // below.
    if (d == nullptr || n < 40 || n > 0x7FFFFFF0u) return {};
    const uint32_t headerSize = Le32(d);
    if (headerSize < 40 || headerSize > n) return {};
    // Held in 64 bits so that negating the lowest 32-bit height does not overflow.
    const int64_t width = static_cast<int32_t>(Le32(d + 4));
    int64_t height = static_cast<int32_t>(Le32(d + 8));
    if (height < 0) height = -height;
    const int bits = Le16(d + 14);
    const uint32_t compression = Le32(d + 16);
    const uint32_t clrUsed = Le32(d + 32);
    if (width <= 0 || height <= 0) return {};
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return {};
    uint64_t table = 0;
    if (bits <= 8) {
        if (clrUsed > (1u << bits)) return {};
        table = clrUsed == 0 ? (1u << bits) : clrUsed;
    } else {
        if (clrUsed > 256) return {};
        table = clrUsed;  // an optional palette ahead of the rows
    }
    uint64_t offset = uint64_t(headerSize) + table * 4;
    // A 40-byte header is followed by three 4-byte colour masks; longer headers hold the masks
    // inside themselves.
    if (compression == BI_BITFIELDS && headerSize == 40) offset += 12;
    // Rows are padded to 4 bytes: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 = 8 words, 32
    // bytes.
    const uint64_t stride = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
    // The offset is tested first because n - offset would wrap otherwise. The product fits 64 bits
    // even for the largest width, height and depth let through above.
    if (offset > n || stride * static_cast<uint64_t>(height) > n - offset) return {};
    std::vector<uint8_t> file(kFileHeader + n);
    const uint32_t fileSize = static_cast<uint32_t>(file.size());
    // For 8 bits with a full table and a 40-byte header this is 14 + 40 + 1024 = 1078.
    const uint32_t offBits = static_cast<uint32_t>(kFileHeader + offset);
    file[0] = 'B';
    file[1] = 'M';
    std::memcpy(file.data() + 2, &fileSize, 4);
    std::memcpy(file.data() + 10, &offBits, 4);
    std::memcpy(file.data() + kFileHeader, d, n);
    return file;
}

// The decoded resource in the screen's format: 32 bits, or monochrome for a
// 1-bit resource.
void ToDeviceFormat(Bitmap& b) {
    if (b.bitCount == 1) {
        // White from a mean channel value of 128: 0x808080 sums to 384 and turns white, 0x7F7F7F
        // sums to 381 and turns black.
        for (uint32_t& p : b.surface.pixels) p = ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) >= 384 ? 0xFFFFFF : 0;
    } else {
        // The surface holds 0x00RRGGBB at every depth, so only the recorded depth changes.
        b.bitCount = 32;
    }
    b.table.clear();
    b.indices.clear();
}

HBITMAP Load(HINSTANCE module, LPCWSTR name, bool dibSection) {
    HRSRC found = FindResourceW(module, name, RT_BITMAP);
    if (found == nullptr) return nullptr;
    const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(module, found)));
    const std::vector<uint8_t> file = AsBmpFile(bytes, SizeofResource(module, found));
    std::shared_ptr<Bitmap> bitmap = file.empty() ? nullptr : DecodeBmpFile(file.data(), file.size());
    if (!bitmap) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    if (!dibSection) ToDeviceFormat(*bitmap);
    // Taken only after decoding, so other GDI calls do not wait for it.
    auto guard = Lock();
    return AddObject(bitmap);
}

// A BMP file of at most 256 MiB, decoded as it is.
HBITMAP LoadFromFile(LPCWSTR path, bool dibSection) {
    // A resource ordinal is not a pointer to a string, so it is refused before it can be used as a
    // path.
    if (IS_INTRESOURCE(path)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    std::vector<uint8_t> bytes;
    const DWORD size = GetFileSize(file, nullptr);
    bool read = size != INVALID_FILE_SIZE && size <= (256u << 20);
    if (read) {
        bytes.resize(size);
        DWORD got = 0;
        // A short read counts as failure. An empty file skips the read and reaches the decoder
        // with zero bytes.
        read = size == 0 || (ReadFile(file, bytes.data(), size, &got, nullptr) && got == size);
    }
    CloseHandle(file);
    std::shared_ptr<Bitmap> bitmap = read ? DecodeBmpFile(bytes.data(), bytes.size()) : nullptr;
    if (!bitmap) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    if (!dibSection) ToDeviceFormat(*bitmap);
    auto guard = Lock();
    return AddObject(bitmap);
}

}  // namespace

HBITMAP LoadBitmapW(HINSTANCE module, LPCWSTR name) { return Load(module, name, false); }

HANDLE LoadImageW(HINSTANCE module, LPCWSTR name, UINT type, int cx, int cy, UINT flags) {
    if (type == IMAGE_ICON) return kqplatform::icon::LoadGroupIcon(module, name, cx, cy, flags);
    // Flags other than these two are refused rather than ignored.
    if (type != IMAGE_BITMAP || (flags & ~(LR_CREATEDIBSECTION | LR_LOADFROMFILE)) != 0) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    const bool dibSection = (flags & LR_CREATEDIBSECTION) != 0;
    HBITMAP bitmap = (flags & LR_LOADFROMFILE) != 0 ? LoadFromFile(name, dibSection) : Load(module, name, dibSection);
    if (bitmap == nullptr || (cx == 0 && cy == 0)) return bitmap;
    bool ownSize;
    {
        auto guard = Lock();
        const Surface& s = static_cast<Bitmap*>(FindObject(bitmap).get())->surface;
        // A zero accepts the bitmap's own extent on that axis: for a 16 by 16 bitmap, 0 by 16
        // passes and 32 by 16 does not.
        ownSize = (cx == 0 || cx == s.width) && (cy == 0 || cy == s.height);
    }
    if (ownSize) return bitmap;
    // Nothing is scaled here, so the bitmap just registered is deleted, or its handle would leak.
    DeleteObject(bitmap);
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
}
