#include <cstddef>
#include <cstdint>
#include <string>

#include "drawing2d/ColorValue.h"
#include "foundation/failure/Failure.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/TaggedText.h"

// The colour's inline text and tagged block readers on arbitrary data: each reads within
// the data or raises a failure, and a colour it stores keeps its components in 0 .. 1.0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    auto check = [&](void (ColorValue::*read)(RStream&)) {
        TaggedText::ResetSettings(true);
        RMemoryStream stream(bytes.data(), static_cast<int32_t>(bytes.size()), RStream::kReadable);
        ColorValue colour(8);
        CatchFrame frame;
        try {
            (colour.*read)(stream);
        } catch (const FailureException&) {
        }
        if (static_cast<size_t>(stream.GetOffset()) > size) __builtin_trap();
        for (FixedNumber c : {colour.c1, colour.c2, colour.c3, colour.c4})
            if (c.raw < 0 || c.raw > kFixedOne.raw) __builtin_trap();
    };
    check(&ColorValue::ReadText);
    check(&ColorValue::ReadTagged);
    return 0;
}
