// The three picture writers of a watermark (PostScript, PCL raster, PCL XL)
// on one A4 picture at 600 dpi (4960 x 7016 pixels), colour and grey, each
// beside libjpeg compressing the same rows alone (quality 83, optimised
// Huffman codes). Grey is black and white for PCL (dithered rows) and the
// grey image of PostScript and PCL XL. Prints each writer's time ratio to
// libjpeg after the runs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#define XMD_H
#include <jpeglib.h>

#include "watermark/CGDIGeneric.h"
#include "watermark/DrawPCLBitmap.h"
#include "watermark/DrawPSBitmap.h"
#include "platform/gdi/WinPicture.h"

namespace {

const int kWidth = 4960;
const int kHeight = 7016;

// A 24-bit picture in global memory: white paper with text-like strokes and
// a photo-like gradient; grey pictures have equal channels.
struct Picture {
    HGLOBAL dib = nullptr;
    explicit Picture(bool colour) {
        // Rows of a DIB are padded to a multiple of four bytes. At this width 4960 * 3 = 14880
        // already is one, so there is no padding; another width may need it.
        const size_t stride = (static_cast<size_t>(kWidth) * 3 + 3) / 4 * 4;
        // GHND gives zeroed memory, so the header fields not set below are 0, among them
        // biCompression, where 0 means uncompressed (BI_RGB). The pixels take 14880 * 7016 =
        // 104398080 bytes.
        dib = GlobalAlloc(GHND, sizeof(BITMAPINFOHEADER) + stride * kHeight);
        auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
        header->biSize = sizeof(BITMAPINFOHEADER);
        header->biWidth = kWidth;
        header->biHeight = kHeight;
        header->biPlanes = 1;
        header->biBitCount = 24;
        // 600 dots per inch in dots per metre: 600 / 0.0254 is about 23622.
        header->biXPelsPerMeter = header->biYPelsPerMeter = 23622;
        GlobalUnlock(dib);
        DibView view(dib);
        // A fixed seed gives the same strokes in each run, so times and byte counts of different
        // runs can be compared.
        unsigned seed = 12345;
        for (int y = 0; y < kHeight; ++y) {
            BYTE* row = view.Row(y);
            std::memset(row, 255, static_cast<size_t>(kWidth) * 3);
            for (int x = 0; x < kWidth; ++x) {
                int c[3] = {255, 255, 255};
                // Text-like lines: the first 40 of every 90 rows between 601 and 4999, with white
                // margins left and right. About one pixel in seven is dark.
                if (y % 90 < 40 && y > 600 && y < 5000 && x > 500 && x < kWidth - 500) {
                    // The unsigned product wraps round by design. The test below uses the upper
                    // bits because the lowest bits of such a generator repeat after very few
                    // steps.
                    seed = seed * 1103515245 + 12345;
                    if ((seed >> 16) % 7 == 0) c[0] = 30, c[1] = 50, c[2] = 70;
                } else if (y >= 5200 && y < 6600 && x > 800 && x < kWidth - 800) {
                    // Each channel is a slanted ramp that falls back to 0 after 255, shifted by 60
                    // from the one before. At x = 1000, y = 5200 the sums are 900, 960 and 1020,
                    // which leave 132, 192 and 252.
                    for (int k = 0; k < 3; ++k) c[k] = (x / 4 + y / 8 + k * 60) & 0xFF;
                }
                // The weights 2, 9 and 5 add up to 16, so the shift by 4 divides by their sum and
                // white stays 255 (4080 >> 4). A dark pixel of 30, 50, 70 becomes 740 >> 4 = 46.
                if (!colour) c[0] = c[1] = c[2] = (2 * c[2] + 9 * c[1] + 5 * c[0]) >> 4;
                // c holds red, green, blue, while a 24-bit DIB stores blue first, hence the
                // reversed order.
                row[x * 3] = static_cast<BYTE>(c[2]);
                row[x * 3 + 1] = static_cast<BYTE>(c[1]);
                row[x * 3 + 2] = static_cast<BYTE>(c[0]);
            }
        }
    }
    ~Picture() { GlobalFree(dib); }
};

// Built at the first call and kept until the program ends. The cases in Register ask for it as an
// argument, before their timed loop starts, so building the picture is not measured. Grey works
// the same way.
const Picture& Colour() {
    static const Picture picture(true);
    return picture;
}
const Picture& Grey() {
    static const Picture picture(false);
    return picture;
}

const std::vector<BYTE>& Matrix() {
    static const std::vector<BYTE> matrix = [] {
        std::vector<BYTE> m(256);
        // 97 is odd, so i * 97 modulo 256 takes each value from 0 to 255 exactly once: 0, 97, 194,
        // 35 and so on. The thresholds are therefore evenly spread.
        for (int i = 0; i < 256; ++i) m[i] = static_cast<BYTE>((i * 97) % 256);
        return m;
    }();
    return matrix;
}

void PostScript(benchmark::State& state, const Picture& picture, bool colour) {
    PSPictureBlock block;
    block.PW = kWidth;
    block.PH = kHeight;
    block.U = kWidth;
    block.V = kHeight;
    block.colour = colour;
    // Kept outside the loop so that the counter below can give the output size of the last round.
    size_t size = 0;
    for (auto _ : state) {
        // Each round starts with an empty string, so the growth of the output buffer is part of
        // the time. Pcl and PclXl do the same.
        std::string out;
        DrawPSBitmap::Blocks(picture.dib, {}, block, out);
        size = out.size();
        benchmark::DoNotOptimize(size);
    }
    state.counters["bytes"] = static_cast<double>(size);
}

// The page block that Pcl and PclXl share, so that both writers get the same geometry.
PCLPictureBlock Page(bool colour) {
    PCLPictureBlock block;
    block.U = kWidth;
    block.V = kHeight;
    block.colour = colour;
    return block;
}

void Pcl(benchmark::State& state, const Picture& picture, bool colour) {
    size_t size = 0;
    for (auto _ : state) {
        std::string out;
        DrawPCLBitmap::PCLRaster(picture.dib, {}, Page(colour), Matrix().data(), Matrix().size(), out);
        size = out.size();
        benchmark::DoNotOptimize(size);
    }
    state.counters["bytes"] = static_cast<double>(size);
}

void PclXl(benchmark::State& state, const Picture& picture, bool colour) {
    size_t size = 0;
    for (auto _ : state) {
        ByteBuffer out;
        DrawPCLBitmap::PCLXLImage(picture.dib, {}, Page(colour), out);
        size = out.size();
        benchmark::DoNotOptimize(size);
    }
    state.counters["bytes"] = static_cast<double>(size);
}

// libjpeg alone on the rows the writers send (RGB, or one grey byte a pixel).
void LibJpeg(benchmark::State& state, const Picture& picture, bool colour) {
    DibView view(picture.dib);
    const int components = colour ? 3 : 1;
    // The rows are unpacked before the timed loop, so libjpeg is measured on the compression
    // alone: 7016 rows of 14880 samples in colour or 4960 in grey.
    std::vector<std::vector<JSAMPLE>> rows(kHeight, std::vector<JSAMPLE>(static_cast<size_t>(kWidth) * components));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const BYTE* p = view.Row(y) + x * 3;
            if (colour) {
                // Turns the blue-first pixels of the DIB into the red, green, blue that JCS_RGB
                // expects.
                rows[y][x * 3] = p[2];
                rows[y][x * 3 + 1] = p[1];
                rows[y][x * 3 + 2] = p[0];
            } else {
                // One channel is enough, as Picture gives all three the same value when it is
                // grey.
                rows[y][x] = p[0];
            }
        }
    unsigned long size = 0;
    for (auto _ : state) {
        jpeg_compress_struct c;
        jpeg_error_mgr errors;
        // The error manager has to be in place before jpeg_create_compress, which already reports
        // through it. The standard one ends the program on a fatal error, so there are no results
        // to check below.
        c.err = jpeg_std_error(&errors);
        jpeg_create_compress(&c);
        // With a null pointer and size 0, jpeg_mem_dest allocates the buffer itself and enlarges
        // it as needed. It then belongs to this function, which frees it after each round.
        unsigned char* memory = nullptr;
        size = 0;
        jpeg_mem_dest(&c, &memory, &size);
        c.image_width = kWidth;
        c.image_height = kHeight;
        c.input_components = components;
        c.in_color_space = colour ? JCS_RGB : JCS_GRAYSCALE;
        // The defaults depend on in_color_space, so that comes first. They also reset the coding
        // options, so optimize_coding and the quality have to follow.
        jpeg_set_defaults(&c);
        c.optimize_coding = TRUE;
        jpeg_set_quality(&c, 83, TRUE);
        jpeg_start_compress(&c, TRUE);
        for (int y = 0; y < kHeight; ++y) {
            JSAMPROW row = rows[y].data();
            jpeg_write_scanlines(&c, &row, 1);
        }
        jpeg_finish_compress(&c);
        // This releases libjpeg's own memory but not the output buffer, which is why free follows.
        jpeg_destroy_compress(&c);
        std::free(memory);
        benchmark::DoNotOptimize(size);
    }
    state.counters["bytes"] = static_cast<double>(size);
}

const char* const kWriters[] = {"PostScript", "Pcl", "PclXl"};

// Registers twelve cases: three writers, in colour and grey, each with its peer. Their names, such
// as "PclGrey/ours" and "PclGrey/peer", are put together again in main to find the times.
void Register() {
    using Writer = void (*)(benchmark::State&, const Picture&, bool);
    // In the order of kWriters: index w picks the name there and the function here.
    const Writer writers[] = {PostScript, Pcl, PclXl};
    for (bool colour : {true, false}) {
        for (int w = 0; w < 3; ++w) {
            const std::string name = std::string(kWriters[w]) + (colour ? "Colour" : "Grey");
            // Each writer beside libjpeg on the same rows, so the table pairs them.
            benchmark::RegisterBenchmark((name + "/ours").c_str(), [=](benchmark::State& s) {
                // The lambda runs after Register has returned, so it holds copies of the table,
                // the index and the colour flag.
                writers[w](s, colour ? Colour() : Grey(), colour);
            })->Unit(benchmark::kMillisecond)->Iterations(2);
            benchmark::RegisterBenchmark((name + "/peer").c_str(), [=](benchmark::State& s) {
                LibJpeg(s, colour ? Colour() : Grey(), colour);
            })->Unit(benchmark::kMillisecond)->Iterations(2);
        }
    }
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Notes the time of each case for main's table, then leaves the usual printing to the base
    // class.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Aggregates such as a mean or median are passed over, and so is a run without
            // iterations, which has no time to keep.
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            // "<Case>/ours/iterations:2" is kept as "<Case>/ours".
            std::string name = run.benchmark_name();
            // Without the suffix find gives npos, and substr then keeps the whole name.
            name = name.substr(0, name.find("/iterations:"));
            // If a case is repeated, the last run replaces the earlier ones. Both sides of a pair
            // are registered in milliseconds, so their quotient has no unit.
            times[name] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    // Initialize takes the library's own options out of argv first; what is left over is reported
    // as unknown and ends the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Register();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nratio writer / libjpeg on the same rows (time per page; below 1 is faster)\n");
    for (const char* colour : {"Colour", "Grey"})
        for (const char* writer : kWriters) {
            const std::string pair = std::string(writer) + colour;
            const auto ours = reporter.times.find(pair + "/ours");
            const auto peer = reporter.times.find(pair + "/peer");
            // A pair is left out when one side did not run, for instance because a filter chose
            // only the other, and a peer time of 0 is never divided by.
            if (ours != reporter.times.end() && peer != reporter.times.end() && peer->second > 0)
                std::printf("%-18s %.3f\n", pair.c_str(), ours->second / peer->second);
        }
    benchmark::Shutdown();
    return 0;
}
