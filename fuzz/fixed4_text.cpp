#include <cstddef>
#include <cstdint>
#include <string>

#include "drawing2d/values/FourValues.h"
#include "foundation/failure/Failure.h"
#include "foundation/streams/RMemoryStream.h"
#include "fuzz/FuzzSupport.h"

// The four-value text reader on arbitrary data: it reads within the data or raises the
// number reader's failures.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A NUL-terminated copy: a stream over 0 bytes takes its buffer's text length.
    std::string bytes(reinterpret_cast<const char*>(data), size);
    RMemoryStream stream(bytes.data(), static_cast<int32_t>(size), RStream::kReadable);
    Fixed4 record{};
    Guarded({kFailStreamNoNumber, kFailFixedOverflow}, [&] { ReadFixed4Text(stream, &record); });
    if (static_cast<size_t>(stream.GetOffset()) > size) __builtin_trap();
    return 0;
}
