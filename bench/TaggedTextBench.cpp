/*
 * Measures how fast tagged text and fixed-point lists are read through a stream, against simpler
 * passes over the same bytes. Text() and FixedLists() build their input once from fixed seeds and
 * keep it for the process, so the compared benchmarks see identical bytes. The stream benchmarks
 * open a new memory stream in each iteration, which starts again at the first byte, while the
 * plain loops walk the string itself. SetRate turns the text size into bytes per second, so the
 * figures compare directly.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "foundation/geometry/FixedStreams.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/streams/WindowReader.h"
#include "foundation/text/TaggedText.h"

// Skipping a 64 MB tagged text block of nested blocks, numbers and strings with SkipValue,
// and reading all its tokens, beside scans of the same bytes in the same run: a plain loop
// over the memory, the stream's byte reader over its read window, and a byte-at-a-time
// Read through the stream. Then fixed-point value lists read from a stream beside a plain
// parse of the same text.

namespace {

constexpr size_t kTextBytes = size_t{64} << 20;

// Writes one object of six fields and, after them, one nested object until depth 4. A call at
// depth 1 thus adds four objects, each inside the one before. The seed is passed by reference, so
// it runs on through the nesting and from one call to the next.
void AppendObject(std::string& text, uint32_t& seed, int depth) {
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    text += std::string(static_cast<size_t>(depth), ' ') + "objt {\r\n";
    for (int field = 0; field < 6; ++field) {
        text += std::string(static_cast<size_t>(depth) + 1, ' ');
        switch (next() % 4) {
            case 0:
                text += "vers " + std::to_string(static_cast<int32_t>(next())) + "\r\n";
                break;
            case 1:
                text += "posn " + std::to_string(next() % 1000) + ".5," +
                        std::to_string(next() % 100) + ",-" + std::to_string(next() % 10) + "\r\n";
                break;
            case 2:
                // The inner quotes are written with a backslash before them, so a reader has to
                // know the escape to find the string's real end.
                text += "name \"a name with \\\"quotes\\\" " + std::to_string(next()) + "\"\r\n";
                break;
            default:
                text += "flag 1\r\n";
        }
    }
    if (depth < 4) AppendObject(text, seed, depth + 1);
    text += std::string(static_cast<size_t>(depth) + 1, ' ') + "}\r\n";
}

const std::string& Text() {
    static const std::string text = [] {
        std::string built = "{\r\n";
        // The last object may run past kTextBytes; the spare 4096 bytes hold that overshoot
        // without another reallocation.
        built.reserve(kTextBytes + 4096);
        uint32_t seed = 12345;
        while (built.size() < kTextBytes) AppendObject(built, seed, 1);
        // Closes the brace opened at the start, which makes the whole text a single value that one
        // SkipValue call can pass over.
        return built + "}\r\n";
    }();
    return text;
}

void SetRate(benchmark::State& state, size_t bytes) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

void BM_SkipValue(benchmark::State& state) {
    // A copy, because Text() is const and the stream is given a writable pointer; it is made
    // before timing starts.
    std::string text = Text();
    for (auto _ : state) {
        RMemoryStream stream(text.data(), static_cast<int32_t>(text.size()), RStream::kReadable);
        TaggedText::SkipValue(stream);
        benchmark::DoNotOptimize(stream.GetOffset());
    }
    SetRate(state, text.size());
}
BENCHMARK(BM_SkipValue)->Unit(benchmark::kMillisecond);

void BM_ReadTokens(benchmark::State& state) {
    std::string text = Text();
    char token[TaggedText::kTokenBufferSize];
    for (auto _ : state) {
        RMemoryStream stream(text.data(), static_cast<int32_t>(text.size()), RStream::kReadable);
        while (TaggedText::ReadToken(stream, token, false) == 0) benchmark::DoNotOptimize(token);
    }
    SetRate(state, text.size());
}
BENCHMARK(BM_ReadTokens)->Unit(benchmark::kMillisecond);

void BM_PlainByteScan(benchmark::State& state) {
    const std::string& text = Text();
    for (auto _ : state) {
        uint32_t braces = 0;
        for (char c : text) braces += c == '{';
        benchmark::DoNotOptimize(braces);
    }
    SetRate(state, text.size());
}
BENCHMARK(BM_PlainByteScan)->Unit(benchmark::kMillisecond);

void BM_StreamByteScan(benchmark::State& state) {
    std::string text = Text();
    for (auto _ : state) {
        RMemoryStream stream(text.data(), static_cast<int32_t>(text.size()), RStream::kReadable);
        uint32_t braces = 0;
        uint8_t byte = 0;
        // The count is checked after each Read and before the byte is used, since at the end of
        // the text the byte would still hold its old value.
        for (stream.Read(&byte, 1); stream.GetLastCount() == 1; stream.Read(&byte, 1))
            braces += byte == '{';
        benchmark::DoNotOptimize(braces);
    }
    SetRate(state, text.size());
}
BENCHMARK(BM_StreamByteScan)->Unit(benchmark::kMillisecond);

void BM_WindowByteScan(benchmark::State& state) {
    std::string text = Text();
    for (auto _ : state) {
        RMemoryStream stream(text.data(), static_cast<int32_t>(text.size()), RStream::kReadable);
        WindowReader in(stream);
        uint32_t braces = 0;
        // Next() gives a negative number at the end, so c must stay wider than a char for bytes
        // and the end to be told apart.
        for (int32_t c; (c = in.Next()) >= 0;) braces += c == '{';
        benchmark::DoNotOptimize(braces);
    }
    SetRate(state, text.size());
}
BENCHMARK(BM_WindowByteScan)->Unit(benchmark::kMillisecond);

// Lines of three decimal values, as the tagged readers of positions and vectors see them.
const std::string& FixedLists() {
    static const std::string text = [] {
        std::string built;
        uint32_t seed = 99;
        auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
        // Stops at the first whole line that reaches 4 MB, so the text always ends with a line
        // end, on which the reading loop below relies.
        while (built.size() < (size_t{4} << 20)) {
            built += std::to_string(next() % 2000) + "." + std::to_string(next() % 100000) + ",-" +
                     std::to_string(next() % 300) + ".25," + std::to_string(next() % 10) + "\r\n";
        }
        return built;
    }();
    return text;
}

void BM_ReadFixedTriples(benchmark::State& state) {
    std::string text = FixedLists();
    for (auto _ : state) {
        RMemoryStream stream(text.data(), static_cast<int32_t>(text.size()), RStream::kReadable);
        // The last line end stays unread.
        const int32_t end = static_cast<int32_t>(text.size()) - 2;
        FixedNumber x, y, z;
        // end leaves out the two bytes of the last \r\n, so the loop stops after the last triple
        // and does not start another on a bare line end.
        while (stream.GetPosition() < end) {
            ReadFixedTriple(stream, &x, &y, &z);
            benchmark::DoNotOptimize(x.raw ^ y.raw ^ z.raw);
        }
    }
    SetRate(state, text.size());
}
BENCHMARK(BM_ReadFixedTriples)->Unit(benchmark::kMillisecond);

// The same lines parsed in memory: digits accumulated, separators stepped over.
void BM_PlainDecimalParse(benchmark::State& state) {
    const std::string& text = FixedLists();
    for (auto _ : state) {
        uint32_t sum = 0;
        uint32_t value = 0;
        for (char c : text) {
            if (c >= '0' && c <= '9') {
                value = value * 10 + static_cast<uint32_t>(c - '0');
            } else {
                sum += value;
                value = 0;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    SetRate(state, text.size());
}
BENCHMARK(BM_PlainDecimalParse)->Unit(benchmark::kMillisecond);

}  // namespace
