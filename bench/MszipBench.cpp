// 1 MiB of settings blobs through CabCompressedBuffer (a one-file MSZIP
// cabinet written by FCI and read by FDI, as callers store settings) against
// one zlib raw deflate and inflate stream over the same bytes at the same
// level. The workload is built and checked before main, so no case counts
// it (bench/run.sh counts one call of each case function under callgrind).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>
#include "tests/kqutil/AttributeBytesSettingsSet.h"
#include "utilities/compression/CabCompressedBuffer.h"
#include "utilities/utilitiesdll/ByteBuffer.h"

namespace {

constexpr std::size_t kInputSize = 1 << 20;

struct Workload {
    ByteBuffer input;
    ByteBuffer state;                    // input as CabCompressedBuffer stores it
    std::vector<std::uint8_t> deflated;  // one raw deflate stream of input
    std::unique_ptr<CabCompressedBuffer> stored;  // state, read back

    Workload() {
        for (int seed = 0; input.size() < kInputSize; ++seed) {
            ByteBuffer blob;
            abtest::MakeSettingsSet(seed).GetAttributeBytesIndexedListState(blob);
            input.insert(input.end(), blob.begin(), blob.end());
        }
        input.resize(kInputSize);
        state = CabCompressedBuffer::CreateWithUncompressedData(input, -1)->GetCompressedBufferState();
        ByteBuffer back;
        CabCompressedBuffer::CreateWithBufferState(state)->GetOriginalData(back);
        if (back != input) std::abort();
        deflated = Deflate();
        stored = CabCompressedBuffer::CreateWithBufferState(state);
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

void DecompressOurs(benchmark::State& state) {
    ByteBuffer out;
    for (auto _ : state) {
        work.stored->GetOriginalData(out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * work.input.size()));
}

void DecompressPeer(benchmark::State& state) {
    std::vector<std::uint8_t> out(work.input.size());
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) std::abort();
    for (auto _ : state) {
        inflateReset(&stream);
        stream.next_in = const_cast<Bytef*>(work.deflated.data());
        stream.avail_in = static_cast<uInt>(work.deflated.size());
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        if (inflate(&stream, Z_FINISH) != Z_STREAM_END) std::abort();
        benchmark::DoNotOptimize(out.data());
    }
    inflateEnd(&stream);
    if (!std::equal(out.begin(), out.end(), work.input.begin())) state.SkipWithError("inflate round trip differs");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * work.input.size()));
}

}  // namespace

BENCHMARK(CompressOurs)->Name("MszipCompress1MiB/ours");
BENCHMARK(CompressPeer)->Name("MszipCompress1MiB/peer");
BENCHMARK(DecompressOurs)->Name("MszipDecompress1MiB/ours");
BENCHMARK(DecompressPeer)->Name("MszipDecompress1MiB/peer");

BENCHMARK_MAIN();
