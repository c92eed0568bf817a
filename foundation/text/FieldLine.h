#pragma once
#include <cstdint>

#include "foundation/streams/RStream.h"

namespace TaggedText {

// One line of tagged text (indentation, tag, blank, value, CR LF) gathered in place and
// handed to the stream in few writes: a stream's write costs more than the few bytes of a
// number.
class FieldLine {
public:
    // Starts the line with the indentation alone (a block's "}").
    explicit FieldLine(RStream& stream);
    // Starts the line with the indentation, the tag and its blank.
    FieldLine(RStream& stream, uint32_t tag);
    FieldLine(const FieldLine&) = delete;
    FieldLine& operator=(const FieldLine&) = delete;

    // Where the next bytes go, at least count of them (at most kCapacity); Advance
    // takes the ones written.
    char* Room(int32_t count);
    void Advance(int32_t count) { length_ += count; }
    void Put(char c) {
        *Room(1) = c;
        ++length_;
    }
    // The length bytes of text in double quotes, escaped as RStream::WriteQuotedString
    // escapes them.
    void PutQuoted(const char* text, int32_t length);
    // Ends the line and writes what is left of it.
    void End();

    static constexpr int32_t kCapacity = 128;

private:
    void Flush();

    RStream& stream_;
    int32_t length_ = 0;
    char text_[kCapacity];
};

}  // namespace TaggedText
