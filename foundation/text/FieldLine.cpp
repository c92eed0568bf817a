#include "foundation/text/FieldLine.h"

#include "foundation/text/TaggedText.h"

namespace TaggedText {

FieldLine::FieldLine(RStream& stream, uint32_t tag) : stream_(stream) {
    PutIndent(stream);
    Advance(FormatTagText(tag, Room(kTagTextCapacity)));
    Put(' ');
}

char* FieldLine::Room(int32_t count) {
    if (length_ + count > kCapacity) Flush();
    return text_ + length_;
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
