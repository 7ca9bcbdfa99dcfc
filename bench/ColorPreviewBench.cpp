// The colour library's preview transform over a preview-sized picture (201 x
// 151 pixels of 24 bits, rows filled to 4 bytes) with a correction table,
// six slider values and five phrases, as one slider step of a preview pays
// it, beside copying the same pixels. Prints the ratio after the runs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>
#include "bench/MeanTimeReporter.h"
#include "uicomponent/colorlibrary/ColorPreviewTransform.h"

namespace {

constexpr int kWidth = 201, kHeight = 151;
constexpr int kStride = (kWidth * 3 + 3) / 4 * 4;

// A photo-like picture: gradients with a red, a grey and a sky band.
std::vector<unsigned char> Picture() {
    std::vector<unsigned char> bits(static_cast<size_t>(kStride) * kHeight, 0);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            unsigned char* p = &bits[static_cast<size_t>(y) * kStride + x * 3];
            const int band = y * 4 / kHeight;
            const int shade = x * 255 / kWidth;
            const int rgb[4][3] = {{200, shade / 3, shade / 4}, {shade, shade, shade}, {90, 140, 160 + shade / 3},
                                   {shade, 255 - shade, (shade * 7) & 0xFF}};
            p[0] = static_cast<unsigned char>(rgb[band][2]);  // blue, green, red
            p[1] = static_cast<unsigned char>(rgb[band][1]);
            p[2] = static_cast<unsigned char>(rgb[band][0]);
        }
    }
    return bits;
}

// The "swop" profile of the previews.
const float kTable[19] = {0, 0.92f, 0, 0.02f, 0, 0.8f, 0.3f, 0, 0.23f, 0.71f, 0, 0.81f, 0.98f, 0.98f, 0, 0.74f, 1, 1, 0};
const float kSliders[6] = {0.1f, 0.2f, 0.15f, -0.1f, 0.05f, 0.2f};
const char* const kPhrases[] = {"Make light reds a little more colorful", "skin tones slightly less warm",
                                "sky blues more sunny", "all colors except grays a lot more vivid",
                                "dark greens considerably more bright", nullptr};

const std::vector<unsigned char>& Source() {
    static const std::vector<unsigned char> bits = Picture();
    return bits;
}

void Transform(benchmark::State& state) {
    const std::vector<unsigned char>& source = Source();
    std::vector<unsigned char> output(source.size());
    const unsigned char* const in[3] = {&source[2], &source[1], &source[0]};
    unsigned char* const out[3] = {&output[2], &output[1], &output[0]};
    for (auto _ : state) {
        cp_adjust_pixels(in, out, 3, kWidth * kHeight, kWidth, kStride - kWidth * 3, kTable, kSliders, kPhrases);
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
}

void Copy(benchmark::State& state) {
    const std::vector<unsigned char>& source = Source();
    std::vector<unsigned char> output(source.size());
    for (auto _ : state) {
        for (int y = 0; y < kHeight; ++y) {
            std::memcpy(&output[static_cast<size_t>(y) * kStride], &source[static_cast<size_t>(y) * kStride],
                        static_cast<size_t>(kWidth) * 3);
        }
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(Transform)->Name("PreviewTransform/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(Copy)->Name("PreviewTransform/peer")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    kqbench::MeanTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nratio transform / copy of the same pixels: %.1f\n",
                reporter.Ratio("PreviewTransform/ours", "PreviewTransform/peer"));
    benchmark::Shutdown();
    return 0;
}
