// A transform as scene files hold it: the tagged block when the first byte is even, the
// 16-number matrix form of named positions and views when it is odd. A transform that
// reads never has a scale of 0, and what it writes reads back to the same transform.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/memory/Memory.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/TaggedText.h"
#include "foundation/utilities/ValueRecords.h"
#include "fuzz/FuzzSupport.h"
#include "scene/transform/Transform.h"

namespace {

constexpr std::initializer_list<int16_t> kExpected = {-1, -7, -36, -39, 17001, 32000};

std::string Written(TTransform& transform, bool matrix) {
    return WrittenText([&](RMemoryStream& stream) {
        if (matrix)
            transform.WriteMatrix16(stream, FourCharCode("ma  "));
        else
            transform.WriteTo(stream);
    });
}

void Read(TTransform& transform, RMemoryStream& stream, bool matrix) {
    if (matrix)
        transform.ReadMatrix16(stream);
    else
        transform.ReadFrom(stream);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool matrix = (data[0] & 1) != 0;
    FuzzText input(data + 1, size - 1);
    RMemoryStream& stream = input.Stream();
    TTransform transform;
    bool read = false;
    Guarded(kExpected, [&] {
        Read(transform, stream, matrix);
        read = true;
    });
    if (transform.GetScale() == 0) std::abort();
    if (!read) return 0;
    std::string text = Written(transform, matrix);
    // The matrix form's tag is not part of what ReadMatrix16 reads.
    size_t start = matrix ? text.find(' ') + 1 : text.find('{');
    if (start == std::string::npos) std::abort();
    RMemoryStream back(text.data() + start, static_cast<int32_t>(text.size() - start),
                       RStream::kReadable);
    TTransform again;
    CatchFrame frame;
    Read(again, back, matrix);
    if (!again.IsEqual(transform)) std::abort();
    return 0;
}
