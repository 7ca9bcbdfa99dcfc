// The picture writers' row coding on one A4 page at 600 dpi (4960 x 7016
// pixels), grey and colour, beside their peers: the run-length encoder
// beside libtiff's PackBits codec (a TIFF written in memory, one strip a
// row) and the JPEG glue beside plain libjpeg with the same settings.
// Prints the time ratio ours / peer of each pair after the runs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <tiffio.h>
#define XMD_H
#include <jpeglib.h>

#include "watermark/JpegCompressor.h"
#include "watermark/PclCompression.h"

namespace {

const int kWidth = 4960;
const int kHeight = 7016;

// A page of mostly white paper with text-like strokes, a grey band and a
// photo-like gradient, the same on every run.
struct Page {
    int components;
    std::vector<unsigned char> pixels;

    explicit Page(int c) : components(c), pixels(static_cast<size_t>(kWidth) * kHeight * c, 255) {
        unsigned seed = 12345;
        for (int y = 0; y < kHeight; ++y) {
            unsigned char* row = pixels.data() + static_cast<size_t>(y) * kWidth * c;
            if (y % 90 < 40 && y > 600 && y < 5000) {
                for (int x = 500; x < kWidth - 500; ++x) {
                    seed = seed * 1103515245 + 12345;
                    if ((seed >> 16) % 7 == 0) {
                        for (int k = 0; k < c; ++k) row[x * c + k] = static_cast<unsigned char>(30 + k * 20);
                    }
                }
            } else if (y >= 5200 && y < 6600) {
                for (int x = 800; x < kWidth - 800; ++x) {
                    for (int k = 0; k < c; ++k) row[x * c + k] = static_cast<unsigned char>((x / 4 + y / 8 + k * 60) & 0xFF);
                }
            }
        }
    }
    const unsigned char* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * kWidth * components; }
    size_t RowBytes() const { return static_cast<size_t>(kWidth) * components; }
};

const Page& Grey() {
    static const Page page(1);
    return page;
}
const Page& Colour() {
    static const Page page(3);
    return page;
}

void RunLengthOurs(benchmark::State& state, const Page& page) {
    // Rows padded to a multiple of four, as the PCL XL writer sends them.
    const int padded = static_cast<int>((page.RowBytes() + 3) / 4 * 4);
    std::vector<unsigned char> row(static_cast<size_t>(padded), 0);
    std::vector<unsigned char> out(static_cast<size_t>(RunLengthBound(padded)));
    size_t total = 0;
    for (auto _ : state) {
        total = 0;
        for (int y = 0; y < kHeight; ++y) {
            std::memcpy(row.data(), page.Row(y), page.RowBytes());
            const int n = RunLengthEncodeRow(row.data(), padded, out.data(), static_cast<int>(out.size()));
            total += static_cast<size_t>(n);
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["bytes"] = static_cast<double>(total);
}

// In-memory TIFF file for libtiff.
struct MemoryFile {
    std::vector<unsigned char> bytes;
    toff_t position = 0;
};
tsize_t MemRead(thandle_t h, tdata_t data, tsize_t size) {
    MemoryFile& f = *static_cast<MemoryFile*>(h);
    const tsize_t n = std::min<tsize_t>(size, static_cast<tsize_t>(f.bytes.size() - std::min<size_t>(f.position, f.bytes.size())));
    if (n > 0) std::memcpy(data, f.bytes.data() + f.position, static_cast<size_t>(n));
    f.position += static_cast<toff_t>(n);
    return n;
}
tsize_t MemWrite(thandle_t h, tdata_t data, tsize_t size) {
    MemoryFile& f = *static_cast<MemoryFile*>(h);
    if (f.position + size > f.bytes.size()) f.bytes.resize(f.position + size);
    std::memcpy(f.bytes.data() + f.position, data, static_cast<size_t>(size));
    f.position += static_cast<toff_t>(size);
    return size;
}
toff_t MemSeek(thandle_t h, toff_t offset, int whence) {
    MemoryFile& f = *static_cast<MemoryFile*>(h);
    if (whence == SEEK_SET) f.position = offset;
    else if (whence == SEEK_CUR) f.position += offset;
    else f.position = f.bytes.size() + offset;
    return f.position;
}
int MemClose(thandle_t) { return 0; }
toff_t MemSize(thandle_t h) { return static_cast<MemoryFile*>(h)->bytes.size(); }
int MemMap(thandle_t, tdata_t*, toff_t*) { return 0; }
void MemUnmap(thandle_t, tdata_t, toff_t) {}

void RunLengthPeer(benchmark::State& state, const Page& page) {
    size_t total = 0;
    for (auto _ : state) {
        MemoryFile file;
        file.bytes.reserve(page.pixels.size() / 4);
        TIFF* tiff = TIFFClientOpen("page", "w", &file, MemRead, MemWrite, MemSeek, MemClose, MemSize, MemMap, MemUnmap);
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kWidth);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kHeight);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, page.components);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, page.components == 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_PACKBITS);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 1);
        for (int y = 0; y < kHeight; ++y) TIFFWriteScanline(tiff, const_cast<unsigned char*>(page.Row(y)), y, 0);
        TIFFClose(tiff);
        total = file.bytes.size();
        benchmark::DoNotOptimize(total);
    }
    state.counters["bytes"] = static_cast<double>(total);
}

void JpegOurs(benchmark::State& state, const Page& page) {
    long size = 0;
    for (auto _ : state) {
        JpegCompressor compressor;
        for (int y = 0; y < kHeight; ++y) compressor.AddRow(page.Row(y), kWidth, kHeight, page.components == 3);
        ByteBuffer out;
        size = compressor.Finish(out);
        benchmark::DoNotOptimize(size);
    }
    state.counters["bytes"] = static_cast<double>(size);
}

void JpegPeer(benchmark::State& state, const Page& page) {
    unsigned long size = 0;
    for (auto _ : state) {
        jpeg_compress_struct c;
        jpeg_error_mgr errors;
        c.err = jpeg_std_error(&errors);
        jpeg_create_compress(&c);
        unsigned char* memory = nullptr;
        size = 0;
        jpeg_mem_dest(&c, &memory, &size);
        c.image_width = kWidth;
        c.image_height = kHeight;
        c.input_components = page.components;
        c.in_color_space = page.components == 3 ? JCS_RGB : JCS_GRAYSCALE;
        jpeg_set_defaults(&c);
        c.optimize_coding = TRUE;
        jpeg_set_quality(&c, 83, TRUE);
        jpeg_start_compress(&c, TRUE);
        for (int y = 0; y < kHeight; ++y) {
            JSAMPROW row = const_cast<JSAMPLE*>(page.Row(y));
            jpeg_write_scanlines(&c, &row, 1);
        }
        jpeg_finish_compress(&c);
        jpeg_destroy_compress(&c);
        std::free(memory);
        benchmark::DoNotOptimize(size);
    }
    state.counters["bytes"] = static_cast<double>(size);
}

void RunLengthGreyOurs(benchmark::State& s) { RunLengthOurs(s, Grey()); }
void RunLengthGreyPeer(benchmark::State& s) { RunLengthPeer(s, Grey()); }
void RunLengthColourOurs(benchmark::State& s) { RunLengthOurs(s, Colour()); }
void RunLengthColourPeer(benchmark::State& s) { RunLengthPeer(s, Colour()); }
void JpegGreyOurs(benchmark::State& s) { JpegOurs(s, Grey()); }
void JpegGreyPeer(benchmark::State& s) { JpegPeer(s, Grey()); }
void JpegColourOurs(benchmark::State& s) { JpegOurs(s, Colour()); }
void JpegColourPeer(benchmark::State& s) { JpegPeer(s, Colour()); }

BENCHMARK(RunLengthGreyOurs)->Name("RunLengthGrey/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(RunLengthGreyPeer)->Name("RunLengthGrey/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(RunLengthColourOurs)->Name("RunLengthColour/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(RunLengthColourPeer)->Name("RunLengthColour/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(JpegGreyOurs)->Name("JpegGrey/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(JpegGreyPeer)->Name("JpegGrey/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(JpegColourOurs)->Name("JpegColour/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(JpegColourPeer)->Name("JpegColour/peer")->Unit(benchmark::kMillisecond);

// Keeps each run's time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nratio ours / peer (time per page; below 1 is faster)\n");
    for (const char* pair : {"RunLengthGrey", "RunLengthColour", "JpegGrey", "JpegColour"}) {
        const auto ours = reporter.times.find(std::string(pair) + "/ours");
        const auto peer = reporter.times.find(std::string(pair) + "/peer");
        if (ours != reporter.times.end() && peer != reporter.times.end() && peer->second > 0)
            std::printf("%-16s %.3f\n", pair, ours->second / peer->second);
    }
    benchmark::Shutdown();
    return 0;
}
