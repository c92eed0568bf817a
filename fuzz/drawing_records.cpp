#include <cstddef>
#include <cstdint>
#include <string>

#include "drawing2d/values/DrawingRecords.h"
#include "foundation/failure/Failure.h"
#include "foundation/streams/RMemoryStream.h"
#include "fuzz/FuzzSupport.h"

namespace {

template <typename Record>
void Read(const std::string& bytes) {
    TaggedText::ResetSettings(true);
    RMemoryStream stream(const_cast<char*>(bytes.data()), static_cast<int32_t>(bytes.size()),
                         RStream::kReadable);
    Record record;
    Guarded({kFailGeneral, kFailIO, kFailEndOfFile, kFailStringTooLong, kFailStreamNoNumber,
             kFailFixedOverflow},
            [&] { record.ReadFrom(stream); });
    if (static_cast<size_t>(stream.GetOffset()) > bytes.size()) __builtin_trap();
}

}  // namespace

// The tagged readers of the 2D value records on arbitrary data: each reads within the data
// or raises a failure of the tagged text format.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A NUL-terminated copy: a stream over 0 bytes takes its buffer's text length.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Read<TTransform2D>(bytes);
    Read<TGradientStop>(bytes);
    Read<TGradient>(bytes);
    Read<TPattern>(bytes);
    Read<TPaintStyle>(bytes);
    Read<TLayer>(bytes);
    Read<TShapeAttributes>(bytes);
    Read<TDrawingHeader>(bytes);
    return 0;
}
