// Buffered file stream against the C library's buffered files, on a 64 MB file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/streams/RFileStream.h"

namespace {

// Both chunk sizes registered below divide this size evenly: 64 << 20 is 67,108,864 bytes, so
// 4,194,304 chunks of 16 or 16,384 of 4096. A size that does not divide it would make the loops
// ask for more bytes than SetBytesProcessed reports.
constexpr int32_t kFileBytes = 64 << 20;
constexpr int32_t kStreamBuffer = 200000;

// The process id keeps runs at the same time off each other's file, and the name stays the same
// within one process, so the readers and the cleanup find what was written.
std::string BenchPath() {
    return "/tmp/velmora_stream_bench_" + std::to_string(getpid());
}

void WriteFile(const std::string& path) {
    std::vector<char> chunk(1 << 20, 'v');
    FILE* file = std::fopen(path.c_str(), "wb");
    for (int32_t done = 0; done < kFileBytes; done += static_cast<int32_t>(chunk.size()))
        std::fwrite(chunk.data(), 1, chunk.size(), file);
    std::fclose(file);
}

void FileStreamWrite(benchmark::State& state) {
    const int32_t chunkBytes = static_cast<int32_t>(state.range(0));
    std::vector<char> bytes(static_cast<size_t>(chunkBytes), 'w');
    for (auto _ : state) {
        RFileStream stream(BenchPath().c_str(), RStream::kWritable, kStreamBuffer, nullptr);
        for (int32_t done = 0; done < kFileBytes; done += chunkBytes)
            stream.Write(bytes.data(), chunkBytes);
        stream.Close();
    }
    // iterations() is 64 bits wide, so the product is too; in 32 bits it would overflow at 32
    // iterations.
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}

void StdioWrite(benchmark::State& state) {
    const size_t chunkBytes = static_cast<size_t>(state.range(0));
    std::vector<char> bytes(chunkBytes, 'w');
    for (auto _ : state) {
        // Mode wb empties the file, so each iteration writes from length zero.
        FILE* file = std::fopen(BenchPath().c_str(), "wb");
        for (size_t done = 0; done < static_cast<size_t>(kFileBytes); done += chunkBytes)
            std::fwrite(bytes.data(), 1, chunkBytes, file);
        // fclose writes out what stdio still holds, so it belongs inside the timed loop.
        std::fclose(file);
    }
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}

void FileStreamRead(benchmark::State& state) {
    const int32_t chunkBytes = static_cast<int32_t>(state.range(0));
    // The file is built here, before the timed loop, so reading works when the write benchmarks
    // are filtered out.
    WriteFile(BenchPath());
    std::vector<char> bytes(static_cast<size_t>(chunkBytes));
    for (auto _ : state) {
        RFileStream stream(BenchPath().c_str(), RStream::kReadable, kStreamBuffer, nullptr);
        for (int32_t done = 0; done < kFileBytes; done += chunkBytes)
            stream.Read(bytes.data(), chunkBytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}

void StdioRead(benchmark::State& state) {
    const size_t chunkBytes = static_cast<size_t>(state.range(0));
    WriteFile(BenchPath());
    std::vector<char> bytes(chunkBytes);
    for (auto _ : state) {
        FILE* file = std::fopen(BenchPath().c_str(), "rb");
        for (size_t done = 0; done < static_cast<size_t>(kFileBytes); done += chunkBytes)
            benchmark::DoNotOptimize(std::fread(bytes.data(), 1, chunkBytes, file));
        std::fclose(file);
    }
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}

// Removes the file when the run is over.
struct BenchFileCleanup {
    // Runs at normal exit, as gCleanup is a global; if no benchmark made the file, remove just
    // fails and its result is dropped.
    ~BenchFileCleanup() { std::remove(BenchPath().c_str()); }
} gCleanup;

}  // namespace

// Small chunks show the per-call cost of the stream; large ones the copying.
BENCHMARK(FileStreamWrite)->Arg(16)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(StdioWrite)->Arg(16)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(FileStreamRead)->Arg(16)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(StdioRead)->Arg(16)->Arg(4096)->Unit(benchmark::kMillisecond);
