// Every number and text reader of the streams on a memory stream over the input. The
// first byte picks the order of readers; the rest is the data.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/failure/Failure.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/strings/FixedStrings.h"

namespace {

void ReadOnce(RMemoryStream& stream, uint8_t which) {
    char text[RStream::kTextLimit + 1];
    int32_t longValue;
    double doubleValue;
    RString255 string;
    switch (which % 9) {
        case 0:
            stream.ReadLong(longValue);
            break;
        case 1:
            stream.ReadDouble(doubleValue);
            break;
        case 2:
            stream.ReadWord(text, sizeof text);
            break;
        case 3:
            stream.ReadQuotedString(text);
            break;
        case 4:
            stream.ReadUpTo(text, RStream::kTextLimit, '\n');
            break;
        case 5:
            stream.ReadThrough(text, RStream::kTextLimit, ',');
            break;
        case 6:
            string.ReadFrom(stream);
            break;
        case 7:
            StreamReadString(stream, string);
            break;
        default: {
            int32_t lookAhead = stream.SkipWhite();
            stream.ReadDigits(lookAhead);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    uint8_t order = data[0];
    // A copy with a NUL behind it: the memory stream takes a writable buffer.
    std::vector<uint8_t> bytes(data + 1, data + size);
    bytes.push_back(0);
    RMemoryStream stream(bytes.data(), static_cast<int32_t>(bytes.size() - 1), RStream::kReadable);
    for (int step = 0; step < 64 && !stream.AtEnd(); ++step) {
        CatchFrame frame;
        try {
            ReadOnce(stream, static_cast<uint8_t>(order + step * (order | 1)));
        } catch (const FailureException& failure) {
            if (failure.code != kFailStreamNoNumber)
                __builtin_trap();  // no other failure is expected
        }
    }
    return 0;
}
