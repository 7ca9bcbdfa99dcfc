// MSZIP blocks of 1 MiB of settings blobs against one zlib raw deflate and
// inflate stream over the same bytes at the same level.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <vector>
#include "platform/src/CabinetFormat.h"
#include "tests/kqutil/AttributeBytesSettingsSet.h"
#include "utilities/utilitiesdll/ByteBuffer.h"

namespace {

constexpr std::size_t kInputSize = 1 << 20;

struct Workload {
    std::vector<std::uint8_t> input;
    std::vector<std::vector<std::uint8_t>> blocks;  // MSZIP blocks of input
    std::vector<std::uint8_t> deflated;            // one raw deflate stream of input

    Workload() {
        for (int seed = 0; input.size() < kInputSize; ++seed) {
            ByteBuffer blob;
            abtest::MakeSettingsSet(seed).GetAttributeBytesIndexedListState(blob);
            input.insert(input.end(), blob.begin(), blob.end());
        }
        input.resize(kInputSize);
        kqcab::MszipEncoder encoder;
        for (std::size_t at = 0; at < input.size(); at += kqcab::kBlockSize) {
            blocks.emplace_back();
            if (!encoder.Encode(input.data() + at, kqcab::kBlockSize, blocks.back())) std::abort();
        }
        deflated = Deflate();
    }

    std::vector<std::uint8_t> Deflate() const {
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
};

Workload& TheWorkload() {
    static Workload workload;
    return workload;
}

void CompressOurs(benchmark::State& state) {
    Workload& work = TheWorkload();
    kqcab::MszipEncoder encoder;
    std::vector<std::uint8_t> block;
    for (auto _ : state) {
        encoder.Reset();
        for (std::size_t at = 0; at < work.input.size(); at += kqcab::kBlockSize) {
            if (!encoder.Encode(work.input.data() + at, kqcab::kBlockSize, block)) std::abort();
            benchmark::DoNotOptimize(block.data());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * work.input.size()));
}

void CompressPeer(benchmark::State& state) {
    Workload& work = TheWorkload();
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        std::abort();
    std::vector<std::uint8_t> out(deflateBound(&stream, work.input.size()));
    for (auto _ : state) {
        deflateReset(&stream);
        stream.next_in = work.input.data();
        stream.avail_in = static_cast<uInt>(work.input.size());
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        if (deflate(&stream, Z_FINISH) != Z_STREAM_END) std::abort();
        benchmark::DoNotOptimize(out.data());
    }
    deflateEnd(&stream);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * work.input.size()));
}

// As the cabinet reader does: each block is read where the decoder leaves it.
void DecompressOurs(benchmark::State& state) {
    Workload& work = TheWorkload();
    kqcab::MszipDecoder decoder;
    std::size_t at = 0;
    for (const auto& block : work.blocks) {
        const std::uint8_t* bytes = decoder.Decode(block.data(), block.size(), kqcab::kBlockSize);
        if (bytes == nullptr || !std::equal(bytes, bytes + kqcab::kBlockSize, work.input.begin() + at)) {
            state.SkipWithError("MSZIP round trip differs");
            return;
        }
        at += kqcab::kBlockSize;
    }
    for (auto _ : state) {
        decoder.Reset();
        for (const auto& block : work.blocks) {
            const std::uint8_t* bytes = decoder.Decode(block.data(), block.size(), kqcab::kBlockSize);
            if (bytes == nullptr) std::abort();
            benchmark::DoNotOptimize(bytes);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * work.input.size()));
}

void DecompressPeer(benchmark::State& state) {
    Workload& work = TheWorkload();
    std::vector<std::uint8_t> out(work.input.size());
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) std::abort();
    for (auto _ : state) {
        inflateReset(&stream);
        stream.next_in = work.deflated.data();
        stream.avail_in = static_cast<uInt>(work.deflated.size());
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        if (inflate(&stream, Z_FINISH) != Z_STREAM_END) std::abort();
        benchmark::DoNotOptimize(out.data());
    }
    inflateEnd(&stream);
    if (out != work.input) state.SkipWithError("inflate round trip differs");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * work.input.size()));
}

}  // namespace

BENCHMARK(CompressOurs)->Name("MszipCompress1MiB/ours");
BENCHMARK(CompressPeer)->Name("MszipCompress1MiB/peer");
BENCHMARK(DecompressOurs)->Name("MszipDecompress1MiB/ours");
BENCHMARK(DecompressPeer)->Name("MszipDecompress1MiB/peer");

BENCHMARK_MAIN();
