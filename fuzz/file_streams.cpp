// The text readers over file streams, unbuffered and with buffers of several sizes, side
// by side with a memory stream over the same bytes: every reader must give the same value,
// text, position, state and failure on each. The first byte picks the order of readers
// and the small buffer's size; the rest is the data.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/failure/Failure.h"
#include "foundation/streams/RFileStream.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/strings/RString.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr int kSteps = 48;
constexpr int kReadUpToLine = 4;
constexpr int kSeekBack = 11;

std::string Number(int64_t value) {
    return std::to_string(value) + " ";
}

struct Outcome {
    std::string seen;  // the value or text read, the failure, the position
    uint32_t state = 0;
};

// What one reader did to a stream.
Outcome ReadOnce(RStream& stream, int which) {
    char text[RStream::kTextLimit + 1] = {};
    std::string seen;
    CatchFrame frame;
    try {
        switch (which) {
            case 0: {
                int32_t value = 0;
                stream.ReadLong(value);
                seen = Number(value);
                break;
            }
            case 1: {
                double value = 0;
                stream.ReadDouble(value);
                uint64_t bits;
                std::memcpy(&bits, &value, sizeof bits);
                seen = Number(static_cast<int64_t>(bits));
                break;
            }
            case 2:
                stream.ReadWord(text, 17);
                break;
            case 3:
                seen = Number(stream.ReadQuotedString(text));
                break;
            case kReadUpToLine:
                seen = Number(stream.ReadUpTo(text, RStream::kTextLimit, '\n'));
                break;
            case 5:
                seen = Number(stream.ReadUntil(text, RStream::kTextLimit, '\n'));
                break;
            case 6:
                seen = Number(stream.ReadThrough(text, 9, ','));
                break;
            case 7: {
                RString255 string;
                string.ReadFrom(stream);
                seen.assign(string.GetBuffer(), static_cast<size_t>(string.GetByteLength()));
                break;
            }
            case 8: {
                RString255 string;
                StreamReadString(stream, string);
                seen.assign(string.GetBuffer(), static_cast<size_t>(string.GetByteLength()));
                break;
            }
            case 9: {
                int32_t lookAhead = stream.SkipWhite();
                seen = Number(stream.ReadDigits(lookAhead));
                seen += Number(lookAhead);
                break;
            }
            case 10: {
                stream.Read(text, 5);
                seen = Number(stream.GetLastCount());
                break;
            }
            case kSeekBack: {
                const int32_t back = stream.GetPosition() > 3 ? -3 : 0;
                stream.SetPosition(back, RStream::kFromCurrent);
                break;
            }
        }
    } catch (const FailureException& failure) {
        seen += "failure " + Number(failure.code);
    }
    return {seen + "[" + text + "] at " + Number(stream.GetPosition()), stream.GetState()};
}

// The one difference that is known and mended elsewhere: the line end that ReadUpTo puts
// back is LF even where the data held CR, which streams that store put-back bytes keep
// and an unbuffered file stream does not. Past that the streams hold different bytes.
bool PutBackCrAsLf(int which, RStream& memory, const uint8_t* data, size_t size) {
    const int32_t at = memory.GetPosition();
    return which == kReadUpToLine && at >= 0 && static_cast<size_t>(at) < size && data[at] == '\r';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t order = data[0];
    const int32_t smallBuffer = 1 + (order & 15);
    // A writable copy with a NUL after it: the memory stream stores put-back bytes, as a
    // buffered file stream does, and a size of 0 would mean "up to the first NUL".
    std::vector<uint8_t> bytes(data + 1, data + size);
    bytes.push_back(0);
    const char* path = InputAsFile(data + 1, size - 1);

    std::vector<std::unique_ptr<RStream>> streams;
    streams.emplace_back(
        new RMemoryStream(bytes.data(), static_cast<int32_t>(size - 1), RStream::kReadable));
    for (int32_t buffer : {0, smallBuffer, 4096}) {
        Guarded({}, [&] {
            streams.emplace_back(
                new RFileStream(path, RStream::kReadable | RStream::kDoNotCreate, buffer, nullptr));
        });
    }
    // Past the end the kinds part ways by design: a memory stream keeps copying nothing, a
    // file stream raises 17003. So the comparison ends with the read that reached the end.
    for (int step = 0; step < kSteps && !streams[0]->AtEnd(); ++step) {
        const int which = static_cast<uint8_t>(order + step * (order | 1)) % 12;
        const Outcome expected = ReadOnce(*streams[0], which);
        for (size_t i = 1; i < streams.size(); ++i) {
            const Outcome outcome = ReadOnce(*streams[i], which);
            const std::string seen = outcome.seen + Number(outcome.state);
            const std::string wanted = expected.seen + Number(expected.state);
            if (seen == wanted) continue;
            std::fprintf(stderr,
                         "reader %d, step %d: memory gave \"%s\", file stream %zu gave \"%s\"\n",
                         which, step, wanted.c_str(), i, seen.c_str());
            std::abort();
        }
        if (PutBackCrAsLf(which, *streams[0], data + 1, size - 1)) return 0;
    }
    return 0;
}
