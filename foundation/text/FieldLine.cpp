/*
 * Collects a line in a fixed buffer and passes it to the stream when the buffer runs full or the
 * line ends. Room makes space by flushing, so a pointer from it holds only until the next call.
 * Nothing is flushed on destruction, so each line needs End.
 */
#include "foundation/text/FieldLine.h"

#include "foundation/streams/QuotedText.h"
#include "foundation/text/TaggedText.h"

namespace TaggedText {

FieldLine::FieldLine(RStream& stream) : stream_(stream) {
    for (int32_t left = gTaggedTextSettings.indentLevel; left > 0; --left) Put(' ');
}

FieldLine::FieldLine(RStream& stream, uint32_t tag) : FieldLine(stream) {
    Advance(FormatTagText(tag, Room(kTagTextCapacity)));
    Put(' ');
}

char* FieldLine::Room(int32_t count) {
    if (length_ + count > kCapacity) Flush();
    return text_ + length_;
}

void FieldLine::PutQuoted(const char* text, int32_t length) {
    Put('"');
    while (length > 0) {
        char* to = Room(2);  // an escape pair at least
        Advance(EscapeQuotedText(text, length, to, kCapacity - length_));
    }
    Put('"');
}

void FieldLine::End() {
    char* end = Room(2);
    end[0] = '\r';
    end[1] = '\n';
    Advance(2);
    Flush();
}

void FieldLine::Flush() {
    stream_.Write(text_, length_);
    length_ = 0;
}

}  // namespace TaggedText
