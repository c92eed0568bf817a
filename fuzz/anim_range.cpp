// An animation's output range as scene files and render queues hold it. Whatever is read,
// the rate stays within 1 to 1800 so that every conversion has a step to divide by, the
// conversions stay defined for any begin and end, and a range that reads writes back and
// reads again to the same fields.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/memory/Memory.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/TaggedText.h"
#include "fuzz/FuzzSupport.h"
#include "images/movies/DataBlock.h"
#include "scene/animation/AnimRange.h"

namespace {

constexpr std::initializer_list<int16_t> kExpected = {-1, -7, -36, -39, 17001};

std::string Written(TAnimRange& range) {
    return WrittenText([&](RMemoryStream& stream) { range.WriteTo(stream); });
}

bool SameOptions(const TDataBlock* a, const TDataBlock* b) {
    if (a == nullptr || b == nullptr) return a == b;
    return a->GetSize() == b->GetSize() &&
           (a->GetSize() == 0 ||
            std::memcmp(a->GetBytes(), b->GetBytes(), static_cast<size_t>(a->GetSize())) == 0);
}

void Convert(const TAnimRange& range) {
    const int32_t count = range.GetFrameCount();
    for (int32_t frame : {1, count, count + 1, INT32_MAX, INT32_MIN}) {
        const int32_t time = range.GetFrameTime(frame);
        const int32_t back = range.TimeToFrame(time, -1, true);
        if (back < 1 || (count >= 1 && back > count)) std::abort();
        range.TimeToFrame(time, INT32_MIN, false);
        range.TimeToFrame(time, INT32_MAX, false);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    if (bytes.empty()) return 0;
    TaggedText::ResetSettings(true);
    RMemoryStream stream(bytes.data(), static_cast<int32_t>(bytes.size()), RStream::kReadable);
    TAnimRange range;
    bool read = false;
    Guarded(kExpected, [&] {
        range.ReadAfterToken(stream);
        read = true;
    });
    if (range.GetFrameRate() < TAnimRange::kLowestFrameRate ||
        range.GetFrameRate() > TAnimRange::kHighestFrameRate)
        std::abort();
    Convert(range);
    if (!read) return 0;
    std::string text = Written(range);
    RMemoryStream back(text.data(), static_cast<int32_t>(text.size()), RStream::kReadable);
    TAnimRange again;
    CatchFrame frame;
    again.ReadAfterToken(back);
    if (again.GetBeginTime() != range.GetBeginTime() || again.GetEndTime() != range.GetEndTime() ||
        again.GetFrameRate() != range.GetFrameRate() ||
        again.GetMovieWriterCode() != range.GetMovieWriterCode() ||
        !SameOptions(again.GetWriterOptions(), range.GetWriterOptions()))
        std::abort();
    return 0;
}
