// 1 MiB of settings blobs (and, decompressed, 10 MiB of text) through CabCompressedBuffer (a one-file MSZIP
// cabinet written by FCI and read by FDI, as callers store settings) against
// one zlib raw deflate and inflate stream over the same bytes at the same
// level. The workload is built and checked before main, so no case counts
// it (bench/run.sh counts one call of each case function under callgrind).
// The two sides of each row run in turn (bench/PairedRows.h).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>
#include "bench/PairedRows.h"
#include "tests/kqutil/AttributeBytesSettingsSet.h"
#include "utilities/compression/CabCompressedBuffer.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"

namespace {

constexpr std::size_t kInputSize = 1 << 20;
constexpr std::size_t kTextSize = 10 << 20;

// Lines of settings text, as a log or a listing holds them.
ByteBuffer Text() {
    ByteBuffer text;
    for (int line = 0; text.size() < kTextSize; ++line) {
        const std::string row = "line " + std::to_string(line) + ": feature-" + std::to_string(line % 97) +
                                " = value-" + std::to_string((line * 31) % 1013) + " (copies " +
                                std::to_string(line % 9 + 1) + ", tray " + std::to_string(line % 4) + ")\r\n";
        text.insert(text.end(), row.begin(), row.end());
    }
    text.resize(kTextSize);
    return text;
}

std::vector<std::uint8_t> Deflate(const ByteBuffer& input) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        std::abort();
    std::vector<std::uint8_t> out(deflateBound(&stream, input.size()));
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END) std::abort();
    out.resize(out.size() - stream.avail_out);
    deflateEnd(&stream);
    return out;
}

// The input stored, read back and checked; the stored buffer.
std::unique_ptr<CabCompressedBuffer> Stored(const ByteBuffer& input) {
    const ByteBuffer state = CabCompressedBuffer::CreateWithUncompressedData(input, -1)->GetCompressedBufferState();
    ByteBuffer back;
    CabCompressedBuffer::CreateWithBufferState(state)->GetOriginalData(back);
    if (back != input) std::abort();
    return CabCompressedBuffer::CreateWithBufferState(state);
}

struct Workload {
    ByteBuffer input;
    std::vector<std::uint8_t> deflated;  // one raw deflate stream of input
    std::unique_ptr<CabCompressedBuffer> stored;  // input as CabCompressedBuffer stores it, read back

    Workload() {
        for (int seed = 0; input.size() < kInputSize; ++seed) {
            ByteBuffer blob;
            abtest::MakeSettingsSet(seed).GetAttributeBytesIndexedListState(blob);
            input.insert(input.end(), blob.begin(), blob.end());
        }
        input.resize(kInputSize);
        stored = Stored(input);
        deflated = Deflate(input);
    }
};

// The text's, made at the first call of its cases (a first call that
// bench/run.sh does not count).
struct TextWorkload {
    ByteBuffer text = Text();
    std::unique_ptr<CabCompressedBuffer> stored = Stored(text);
    std::vector<std::uint8_t> deflated = Deflate(text);
};

const TextWorkload& TheText() {
    static const TextWorkload text;
    return text;
}

const Workload work;

void CompressOurs(benchmark::State& state) {
    CabCompressedBuffer buffer;
    for (auto _ : state) {
        buffer.Store(work.input);
        benchmark::DoNotOptimize(buffer.GetCompressedBufferStateLpbyte());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * work.input.size()));
}

void CompressPeer(benchmark::State& state) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        std::abort();
    std::vector<std::uint8_t> out(deflateBound(&stream, work.input.size()));
    for (auto _ : state) {
        deflateReset(&stream);
        stream.next_in = const_cast<Bytef*>(work.input.data());
        stream.avail_in = static_cast<uInt>(work.input.size());
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        if (deflate(&stream, Z_FINISH) != Z_STREAM_END) std::abort();
        benchmark::DoNotOptimize(out.data());
    }
    deflateEnd(&stream);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * work.input.size()));
}

void Decompress(benchmark::State& state, const CabCompressedBuffer& stored, std::size_t size) {
    ByteBuffer out;
    for (auto _ : state) {
        stored.GetOriginalData(out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void Inflate(benchmark::State& state, const std::vector<std::uint8_t>& deflated, const ByteBuffer& input) {
    std::vector<std::uint8_t> out(input.size());
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) std::abort();
    for (auto _ : state) {
        inflateReset(&stream);
        stream.next_in = const_cast<Bytef*>(deflated.data());
        stream.avail_in = static_cast<uInt>(deflated.size());
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        if (inflate(&stream, Z_FINISH) != Z_STREAM_END) std::abort();
        benchmark::DoNotOptimize(out.data());
    }
    inflateEnd(&stream);
    if (!std::equal(out.begin(), out.end(), input.begin())) state.SkipWithError("inflate round trip differs");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
}

void DecompressOurs(benchmark::State& state) { Decompress(state, *work.stored, work.input.size()); }
void DecompressPeer(benchmark::State& state) { Inflate(state, work.deflated, work.input); }
void DecompressTextOurs(benchmark::State& state) { Decompress(state, *TheText().stored, TheText().text.size()); }
void DecompressTextPeer(benchmark::State& state) { Inflate(state, TheText().deflated, TheText().text); }

}  // namespace

int main(int argc, char** argv) {
    return kqbench::RunPairedRows(argc, argv,
                                  {{"MszipCompress1MiB", CompressOurs, CompressPeer},
                                   {"MszipDecompress1MiB", DecompressOurs, DecompressPeer},
                                   {"MszipDecompress10MiBText", DecompressTextOurs, DecompressTextPeer}});
}
