#pragma once
#include <cstdint>
#include <string>

#include "foundation/memory/Memory.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/TaggedText.h"

namespace test_support {

// A readable stream over a copy of text (which may hold NUL bytes).
class TextSource {
public:
    explicit TextSource(std::string text)
        : bytes_(std::move(text)),
          stream_(bytes_.data(), static_cast<int32_t>(bytes_.size()), RStream::kReadable) {}

    RMemoryStream& stream() { return stream_; }
    // The bytes not read yet.
    std::string Rest() { return bytes_.substr(static_cast<size_t>(stream_.GetOffset())); }

private:
    std::string bytes_;
    RMemoryStream stream_;
};

// What was written to an owned memory stream so far.
inline std::string Written(RMemoryStream& stream) {
    int32_t length = stream.GetOffset();
    std::string text(static_cast<size_t>(length), '\0');
    stream.SetPosition(0, RStream::kFromStart);
    stream.Read(text.data(), length);
    return text;
}

constexpr uint32_t Tag(const char (&text)[5]) {
    return FourCharCode(text);
}

}  // namespace test_support
