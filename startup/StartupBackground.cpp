/*
 * Decides from its headers alone whether a bitmap file held in memory can be drawn, and draws it
 * stretched through DrawDib. The check adds up the bytes that the headers promise and compares the
 * sum with the file's size. The drawing runs the same check first, and the DrawDib handle belongs
 * to the caller, who passes it by reference and gets it filled at the first draw.
 */
#include "startup/StartupBackground.h"

#include <cstdint>
#include <cstring>

namespace {

// Little-endian and put together byte by byte, so at need not be aligned; the caller makes sure
// that at + 3 is inside the vector.
std::uint32_t Read32(const std::vector<unsigned char>& bytes, size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint16_t Read16(const std::vector<unsigned char>& bytes, size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

constexpr size_t kFileHeader = 14;
// Pictures drawn into a 634 x 400 area: anything far larger is refused.
constexpr std::int64_t kLargestSide = 32768;

}  // namespace

bool IsDrawableBackgroundFile(const std::vector<unsigned char>& file) {
    // 26 bytes cover the file header and the shortest bitmap header, so the core header fields can
    // be read without another size check.
    if (file.size() < kFileHeader + 12 || file[0] != 'B' || file[1] != 'M') return false;
    const std::uint32_t headerSize = Read32(file, kFileHeader);
    std::int64_t width = 0;
    std::int64_t height = 0;
    unsigned bits = 0;
    std::uint64_t colours = 0;
    size_t entrySize = 4;
    if (headerSize == 12) {
        width = Read16(file, kFileHeader + 4);
        height = Read16(file, kFileHeader + 6);
        if (Read16(file, kFileHeader + 8) != 1) return false;
        bits = Read16(file, kFileHeader + 10);
        entrySize = 3;
        if (bits <= 8) colours = 1u << bits;
    } else if (headerSize == 40 || headerSize == 108 || headerSize == 124) {
        if (file.size() < kFileHeader + headerSize) return false;
        width = static_cast<std::int32_t>(Read32(file, kFileHeader + 4));
        height = static_cast<std::int32_t>(Read32(file, kFileHeader + 8));
        if (Read16(file, kFileHeader + 12) != 1) return false;
        bits = Read16(file, kFileHeader + 14);
        if (Read32(file, kFileHeader + 16) != 0) return false;  // BI_RGB only
        colours = Read32(file, kFileHeader + 32);
        if (bits <= 8) {
            if (colours == 0) colours = 1u << bits;
            if (colours > (1u << bits)) return false;
        } else if (colours > 256) {
            return false;
        }
    } else {
        return false;
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    // In 64 bits even -2147483648 can be negated; the side limit then refuses it.
    if (height < 0) height = -height;
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) return false;
    // Rows are padded to whole 4-byte units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
    // units, 12 bytes.
    const std::uint64_t stride = ((static_cast<std::uint64_t>(width) * bits + 31) / 32) * 4;
    const std::uint64_t needed =
        kFileHeader + headerSize + colours * entrySize + stride * static_cast<std::uint64_t>(height);
    return needed <= file.size();
}

bool DrawBackgroundFile(HDRAWDIB& drawDib, HDC dc, const std::vector<unsigned char>& file, int width, int height) {
    if (!IsDrawableBackgroundFile(file)) return false;
    if (drawDib == nullptr) drawDib = DrawDibOpen();
    // The bitmap lies 14 bytes into the file: its headers are read from a
    // copy aligned as they are declared.
    std::vector<std::uint32_t> aligned((file.size() - kFileHeader + 3) / 4);
    // The copy is sized in 4-byte words, rounded up: 41 bytes take 11 words.
    std::memcpy(aligned.data(), BackgroundBitmapOf(file), file.size() - kFileHeader);
    return DrawDibDraw(drawDib, dc, 0, 0, width, height, aligned.data(), nullptr, 0, 0, -1, -1, DDF_BACKGROUNDPAL) !=
           FALSE;
}
