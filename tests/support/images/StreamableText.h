#pragma once
#include <string>

#include "foundation/memory/Memory.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/RStreamable.h"

namespace test_support {

// What the object writes as its tagged text block.
inline std::string WrittenText(RStreamable& object) {
    RMemoryStream stream;
    object.WriteTo(stream);
    const int32_t length = stream.GetPosition();
    uint8_t* bytes = stream.DetachBuffer();
    std::string text(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
    FreeMemory(bytes);
    return text;
}

}  // namespace test_support
