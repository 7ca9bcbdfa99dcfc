/*
 * Unpacks picture rows into grey or red, green, blue bytes and compresses byte rows by repeats or
 * by difference from a seed row. The functions keep nothing between calls, so whoever codes
 * successive delta rows must replace the seed after each one, as PCLXLEmitter::Compress does. The
 * encoders check the output size before each write and report a shortage as a negative count.
 * ConvertPictureRow gets no size, so its buffer must already fit the width.
 */
#include "watermark/PclCompression.h"

#include <cstdint>
#include <cstring>

namespace {

// One 5-bit channel widened to 8 bits (31 gives 255).
unsigned char Widen5(unsigned value) { return static_cast<unsigned char>(static_cast<int>(value * 8.2258 + 0.4999)); }

// Writes one pixel and moves the caller's pointer on by 1 or 3 bytes.
void PutIndexed(unsigned index, bool colour, const LOGPALETTE* palette, unsigned char*& out) {
    unsigned char red = static_cast<unsigned char>(index);
    unsigned char green = red;
    unsigned char blue = red;
    if (palette != nullptr) {
        if (index < palette->palNumEntries) {
            const PALETTEENTRY& entry = palette->palPalEntry[index];
            red = entry.peRed;
            green = entry.peGreen;
            blue = entry.peBlue;
        } else {
            // An index past the end of the palette becomes black instead of reading beyond the
            // entries.
            red = green = blue = 0;
        }
    }
    *out++ = red;
    if (colour) {
        *out++ = green;
        *out++ = blue;
    }
}

}  // namespace

int ConvertPictureRow(const unsigned char* row, int width, int bitCount, bool colour, const LOGPALETTE* palette,
                      unsigned char* out) {
    if (row == nullptr || out == nullptr || width < 0) return -1;
    unsigned char* cursor = out;
    switch (bitCount) {
    case 24:
    case 32: {
        const int step = bitCount / 8;
        for (int i = 0; i < width; ++i) {
            const unsigned char* pixel = row + static_cast<long>(i) * step;
            // Grey takes the pixel's first byte alone; the channels are not weighted.
            if (colour) {
                *cursor++ = pixel[2];
                *cursor++ = pixel[1];
                *cursor++ = pixel[0];
            } else {
                *cursor++ = pixel[0];
            }
        }
        break;
    }
    case 16:
        for (int i = 0; i < width; ++i) {
            // Low byte first. The top bit of the word is ignored: 0x7C00 is full red, 31, widened
            // to 255.
            const unsigned word = row[2 * i] | (row[2 * i + 1] << 8);
            const unsigned char red = Widen5((word >> 10) & 0x1F);
            *cursor++ = red;
            if (colour) {
                *cursor++ = Widen5((word >> 5) & 0x1F);
                *cursor++ = Widen5(word & 0x1F);
            }
        }
        break;
    case 8:
        for (int i = 0; i < width; ++i) PutIndexed(row[i], colour, palette, cursor);
        break;
    case 1:
    case 2:
    case 4: {
        const int perByte = 8 / bitCount;
        const unsigned mask = (1u << bitCount) - 1;
        for (int i = 0; i < width; ++i) {
            const unsigned byte = row[i / perByte];
            // The leftmost pixel sits in the highest bits: at 4 bits, pixel 0 is shifted by 4 and
            // pixel 1 by 0.
            const int shift = 8 - bitCount * (i % perByte + 1);
            PutIndexed((byte >> shift) & mask, colour, palette, cursor);
        }
        break;
    }
    default:
        return -1;
    }
    return static_cast<int>(cursor - out);
}

// Walks the row in stretches of equal bytes. Stretches of three or more become repeat records;
// shorter ones collect as literals until the next repeat or the end. 41 41 41 42 43 becomes FE 41,
// then 01 42 43.
int RunLengthEncodeRow(const unsigned char* row, int n, unsigned char* out, int outSize) {
    if (n <= 0) return 0;
    if (row == nullptr || out == nullptr) return -n;
    int written = 0;
    int pending = -1;  // start of the literal bytes not yet written
    auto flushLiterals = [&](int end) {
        while (pending >= 0 && pending < end) {
            // A literal record holds at most 128 bytes, with its length less one in front.
            const int k = end - pending > 128 ? 128 : end - pending;
            if (written + 1 + k > outSize) return false;
            out[written++] = static_cast<unsigned char>(k - 1);
            std::memcpy(out + written, row + pending, static_cast<size_t>(k));
            written += k;
            pending += k;
        }
        pending = -1;
        return true;
    };
    int i = 0;
    while (i < n) {
        int j = i + 1;
        while (j < n && row[j] == row[i]) ++j;
        int run = j - i;
        if (run >= 3) {
            if (!flushLiterals(i)) return -n;
            // A run of 130 gives one record of 128; the two bytes left are too few for another and
            // open the next literals.
            while (run >= 3) {
                const int k = run > 128 ? 128 : run;
                if (written + 2 > outSize) return -n;
                // Repeat counts from 3 to 128 map to 254 down to 129, clear of the literal lengths
                // 0 to 127.
                out[written++] = static_cast<unsigned char>(257 - k);
                out[written++] = row[i];
                run -= k;
            }
            if (run > 0) pending = j - run;
        } else if (pending < 0) {
            pending = i;
        }
        i = j;
    }
    if (!flushLiterals(n)) return -n;
    return written;
}

int DeltaRowEncodeRow(const unsigned char* row, const unsigned char* seed, int n, unsigned char* out, int outSize) {
    if (n <= 0) return 0;
    if (row == nullptr || seed == nullptr || out == nullptr) return -n;
    int written = 0;
    int position = 0;  // end of the previous replacement
    int i = 0;
    while (i < n) {
        // Equal data is skipped a word at a time where both rows allow it.
        if (((reinterpret_cast<uintptr_t>(row + i) | reinterpret_cast<uintptr_t>(seed + i)) & 1) == 0) {
            while (i + 1 < n && row[i] == seed[i] && row[i + 1] == seed[i + 1]) i += 2;
        }
        while (i < n && row[i] == seed[i]) ++i;
        // Equal bytes at the end of the row need no command.
        if (i >= n) break;
        // One command replaces up to 8 bytes; a change of 20 bytes becomes commands of 8, 8 and 4,
        // the later two with offset 0.
        int count = 1;
        while (count < 8 && i + count < n && row[i + count] != seed[i + count]) ++count;
        int offset = i - position;
        if (written >= outSize) return -n;
        // The count less one fills the top three bits, the offset the lower five. Three changed
        // bytes at offset 40 give 5F, then 09 for the remaining 40 - 31.
        out[written++] = static_cast<unsigned char>(((count - 1) << 5) | (offset >= 31 ? 31 : offset));
        if (offset >= 31) {
            offset -= 31;
            for (;;) {
                if (written >= outSize) return -n;
                const int part = offset >= 255 ? 255 : offset;
                out[written++] = static_cast<unsigned char>(part);
                offset -= part;
                // A byte of 255 announces another, so an offset of 286 is written as 31, 255, 0;
                // the closing 0 is required.
                if (part < 255) break;
            }
        }
        if (written + count > outSize) return -n;
        std::memcpy(out + written, row + i, static_cast<size_t>(count));
        written += count;
        i += count;
        position = i;
    }
    return written;
}
