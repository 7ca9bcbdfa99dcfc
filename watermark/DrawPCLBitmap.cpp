// PCL raster and PCL XL picture watermarks.
#include "watermark/DrawPCLBitmap.h"

#include <cstdarg>
#include <cstdio>
#include "watermark/CGDIGeneric.h"
#include "watermark/JpegCompressor.h"
#include "watermark/PCLXLEmitter.h"
#include "watermark/PclCompression.h"
#include "watermark/WatermarkLayout.h"
#include "platform/files/WinFile.h"
#include "platform/process/WinThread.h"

namespace {

// Meant for short commands: output is cut at 255 characters. Row data is appended to the string
// directly, since it may contain zero bytes and be longer.
std::string Format(const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// The picture's palette as the row converter takes it.
std::vector<BYTE> LogPalette(const std::vector<PALETTEENTRY>& palette) {
    // LOGPALETTE already contains one entry, so the buffer has room for one more than needed and
    // is valid even for an empty palette.
    std::vector<BYTE> lp(sizeof(LOGPALETTE) + palette.size() * sizeof(PALETTEENTRY));
    auto* logPalette = reinterpret_cast<LOGPALETTE*>(lp.data());
    logPalette->palVersion = 0x300;
    logPalette->palNumEntries = static_cast<WORD>(palette.size());
    for (size_t i = 0; i < palette.size(); ++i) logPalette->palPalEntry[i] = palette[i];
    return lp;
}

// The result points into lp, so lp must live as long as the pointer is used; callers keep it for
// the whole row loop. A picture without a palette gives null.
const LOGPALETTE* AsPalette(const std::vector<PALETTEENTRY>& palette, const std::vector<BYTE>& lp) {
    return palette.empty() ? nullptr : reinterpret_cast<const LOGPALETTE*>(lp.data());
}

}  // namespace

// The object takes over the file handle; its destructor closes it.
DrawPCLBitmap::DrawPCLBitmap(HANDLE file) : m_file(file) {}

DrawPCLBitmap::~DrawPCLBitmap() {
    if (m_file != nullptr && m_file != INVALID_HANDLE_VALUE) CloseHandle(m_file);
}

void DrawPCLBitmap::Write(const void* data, size_t size) {
    DWORD written = 0;
    if (size != 0) WriteFile(m_file, data, static_cast<DWORD>(size), &written, nullptr);
}

bool DrawPCLBitmap::WritePCL(HGLOBAL dib, const std::vector<PALETTEENTRY>& palette, const PCLPictureBlock& block,
                             const BYTE* matrix, size_t matrixSize) {
    // The whole sequence is built in memory before anything is written, so a refused picture adds
    // nothing to the file.
    std::string s;
    if (!PCLRaster(dib, palette, block, matrix, matrixSize, s)) return false;
    Write(s.data(), s.size());
    return true;
}

bool DrawPCLBitmap::PCLRaster(HGLOBAL dib, const std::vector<PALETTEENTRY>& palette, const PCLPictureBlock& b,
                              const BYTE* matrix, size_t matrixSize, std::string& s) {
    DibView v(dib);
    if (!v.Valid()) return false;
    const int width = static_cast<int>(v.Width()), rows = static_cast<int>(v.Height());
    const bool colour = b.colour;
    std::vector<BYTE> dithered;
    // Black output needs the 1-bit image first. Both refusals come before the first append, so s
    // is unchanged when the answer is false.
    if (!colour && !CGDIGeneric::Dither(dib, palette, matrix, matrixSize, dithered)) return false;
    // Bytes in a row: three per pixel in colour, one bit per pixel otherwise. A width of 10 gives
    // 30 or 2.
    const int n = colour ? width * 3 : (width + 7) / 8;
    const bool transparent = (b.flags & kWmTransparent) != 0;
    if (!colour) s += "\033*t5J\033&b1M";
    s += "\033*v1N\033*v1O";
    if (!colour) s += "\033*l1R";
    // 204 copies the source over the page and 136 combines the two with AND, so white picture
    // areas let the page show through; transparent colour pictures use their own operation.
    s += Format("\033*l%dO", transparent ? (colour ? 184 : 136) : 204);
    s += Format("\033*p%dX\033*p%dY", b.left, b.top);
    if (colour) {
        const int R = b.dpi > 0 ? b.dpi : 600;
        s += Format("\033&p%dS", 6);
        // Converts to 1/720 inch, multiplying before dividing so that small values survive: with R
        // at 600, a b.U of 300 gives 360, while dividing first would give 0.
        s += Format("\033*t%dH\033*t%dV", b.U * 720 / R, b.V * 720 / R);
    }
    s += Format("\033*r%dS\033*r%dT", width, rows);
    // Both forms start at the cursor position set above; 3 also turns on scaling, which the
    // destination size sent for colour needs.
    s += colour ? "\033*r3A" : "\033*r1A";

    const std::vector<BYTE> lp = LogPalette(palette);
    std::vector<BYTE> row(n), seed(n), coded(DeltaRowBound(n));
    // No compression method has been chosen yet, so the first row always sends its own.
    int mode = -1;
    for (int y = 0; y < rows; ++y) {
        if (colour)
            ConvertPictureRow(v.Row(y), width, v.BitCount(), true, AsPalette(palette, lp), row.data());
        else
            std::copy(dithered.begin() + static_cast<size_t>(y) * n, dithered.begin() + static_cast<size_t>(y + 1) * n,
                      row.begin());
        // The first row has no row before it to differ from, so it goes out uncoded by the same
        // path as a row the encoder cannot handle. A size of 0 counts as coded: an empty delta row
        // repeats the one before.
        int size = y == 0 ? -1 : DeltaRowEncodeRow(row.data(), seed.data(), n, coded.data(),
                                                    static_cast<int>(coded.size()));
        if (size < 0) {
            // The method command is sent only when the method changes, as the printer keeps the
            // last one.
            if (mode != 0) s += "\033*b0M";
            mode = 0;
            s += Format("\033*b%dW", n);
            s.append(reinterpret_cast<const char*>(row.data()), row.size());
        } else {
            if (mode != 3) s += "\033*b3M";
            mode = 3;
            s += Format("\033*b%dW", size);
            s.append(reinterpret_cast<const char*>(coded.data()), static_cast<size_t>(size));
        }
        // The row just sent becomes the seed for the next, whether it went out coded or not,
        // because the printer compares with the last row it received.
        row.swap(seed);
    }
    s += "\033*rC";
    return true;
}

bool DrawPCLBitmap::WritePCLXL(HGLOBAL dib, const std::vector<PALETTEENTRY>& palette, const PCLPictureBlock& block) {
    // PCLXLImage may fail after it has added operators, so they go into a local buffer that is
    // dropped on failure.
    ByteBuffer out;
    if (!PCLXLImage(dib, palette, block, out, &m_compression)) return false;
    Write(out.data(), out.size());
    return true;
}

bool DrawPCLBitmap::PCLXLImage(HGLOBAL dib, const std::vector<PALETTEENTRY>& palette, const PCLPictureBlock& b,
                               ByteBuffer& out, int* compression) {
    DibView v(dib);
    if (!v.Valid()) return false;
    const int width = static_cast<int>(v.Width()), rows = static_cast<int>(v.Height());
    // The image operators take 16-bit sizes; a width of 65536 would otherwise be narrowed to 0.
    if (width > 0xFFFF || rows > 0xFFFF) return false;
    const bool colour = b.colour;
    const int origin = colour ? 50 : 100;
    PCLXLEmitter xl;
    bool ok = xl.xl_setcliptopage(out) && xl.xl_setpageorigin(static_cast<short>(origin), static_cast<short>(origin), out) &&
              xl.xl_setpagescale(1.0f, 1.0f, out) && xl.xl_setcolorspace_simple(colour ? 2 : 1, out) &&
              xl.xl_setpainttxmode(0, out) && xl.xl_setcursor(POINTL{b.left, b.top}, out) &&
              xl.xl_setrop((b.flags & kWmTransparent) ? 136 : 204, out) &&
              xl.xl_beginimage(0, 2, static_cast<unsigned short>(width), static_cast<unsigned short>(rows),
                               static_cast<unsigned short>(b.U), static_cast<unsigned short>(b.V), out);
    if (!ok) return false;

    const std::vector<BYTE> lp = LogPalette(palette);
    // Grey pictures keep one byte per pixel here and are not dithered, unlike in PCLRaster.
    const int n = width * (colour ? 3 : 1);
    std::vector<BYTE> row(n);
    auto convert = [&](int y) {
        ConvertPictureRow(v.Row(y), width, v.BitCount(), colour, AsPalette(palette, lp), row.data());
    };
    int used = DrawPCLBitmap::kRunLength;
    bool sent = false;
    if (colour) {
        JpegCompressor jpeg;
        bool fed = true;
        for (int y = 0; y < rows && fed; ++y) {
            convert(y);
            fed = jpeg.AddRow(row.data(), static_cast<unsigned>(width), static_cast<unsigned>(rows), true);
        }
        ByteBuffer compressed;
        // A failed row or a picture without rows gives -1, which leads to the run-length path
        // below.
        long size = fed && rows > 0 ? jpeg.Finish(compressed) : -1;
        if (size > 0) {
            ok = xl.xl_readimage_hdr(0, static_cast<unsigned short>(rows), 2, 3, static_cast<ULONG>(size), out) &&
                 xl.xl_readimage_data(static_cast<ULONG>(size), compressed.data(), out);
            used = DrawPCLBitmap::kJpeg;
            // Set even if an operator failed, so that a run-length copy is never added after a
            // partly written JPEG block.
            sent = true;
        }
    }
    // Nothing of a failed JPEG attempt has reached out, so the rows can be converted again from
    // the first.
    if (!sent) {
        // Rows padded with zeros to a multiple of 4, run-length coded, sent in blocks.
        const int padded = (n + 3) / 4 * 4;
        std::vector<BYTE> paddedRow(padded, 0), coded(RunLengthBound(padded));
        ByteBuffer block;
        int first = 0, count = 0;
        size_t raw = 0;
        // Sends the collected rows as one block and starts the next. With no rows waiting it does
        // nothing and succeeds, so the final call is harmless after a block that has just gone
        // out.
        auto flush = [&]() {
            if (count == 0) return true;
            bool done = xl.xl_readimage_hdr(static_cast<unsigned short>(first), static_cast<unsigned short>(count), 1, 0,
                                            static_cast<ULONG>(block.size()), out) &&
                        xl.xl_readimage_data(static_cast<ULONG>(block.size()), block.data(), out);
            // The next block's header needs the number of its first row, counted over the whole
            // picture.
            first += count;
            count = 0;
            raw = 0;
            block.clear();
            return done;
        };
        for (int y = 0; y < rows && ok; ++y) {
            convert(y);
            // Only the first n bytes are replaced, so the padding stays zero: for n = 10, padded
            // is 12 and the last 2 bytes are never touched.
            std::copy(row.begin(), row.end(), paddedRow.begin());
            int size = RunLengthEncodeRow(paddedRow.data(), padded, coded.data(), static_cast<int>(coded.size()));
            if (size < 0) return false;
            block.insert(block.end(), coded.begin(), coded.begin() + size);
            ++count;
            raw += static_cast<size_t>(padded);
            // Measured in bytes before coding and checked after the row is added, so a block ends
            // with the row that takes it past the limit.
            if (raw > kXlBlockLimit) ok = flush();
        }
        // Sends the rows left over since the last full block.
        if (ok) ok = flush();
    }
    // Tells the caller which coding was used; callers that do not need it pass null.
    if (compression != nullptr) *compression = used;
    return ok && xl.xl_endimage(out);
}
