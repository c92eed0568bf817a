/*
 * Implements string operations over a buffer that the derived class supplies through GetBuffer.
 * Beside the text it keeps a byte length, a character count and a closing NUL; changes of length
 * end in SetByteLength or SetTextLength, which bring all three into line. Whole texts enter
 * through AssignBytes, which asks SetCapacity for room, while changes inside the text mostly go
 * through Splice, which does not. Positions in Delete, Insert and the searches count from 1,
 * indexes in GetCharAt and SetCharAt from 0.
 */
#include "foundation/strings/RString.h"

#include <cstring>

#include "foundation/failure/Failure.h"
#include "foundation/strings/CharCase.h"
#include "foundation/strings/DoubleByte.h"

namespace {

// Bounds the result of Insert, even for a string whose capacity is larger.
constexpr int32_t kWorkAreaBytes = 1023;

// Null or a length of 0 or less counts as empty text, and a NUL within the length ends the text
// there.
int32_t BoundedLength(const void* bytes, int32_t length) {
    if (bytes == nullptr || length <= 0) return 0;
    return static_cast<int32_t>(
        strnlen(static_cast<const char*>(bytes), static_cast<size_t>(length)));
}

// Bytes of the leading whole characters of text that fit in room.
int32_t WholeCharsFitting(const char* text, int32_t room) {
    // With a room of 3 and two double-byte characters the answer is 2: a character is taken whole
    // or not at all.
    int32_t used = 0;
    for (int32_t step; (step = CharBytesAt(text + used)) != 0 && used + step <= room;) used += step;
    return used;
}

}  // namespace

// A string that cannot grow raises a failure and keeps its capacity, so a caller must compare
// capacity_ again afterwards, as AssignBytes does.
void RString::SetCapacity(int32_t) {
    RaiseFailure(kFailStringTooLong, 0);
}

void RString::InitBuffer(const void* bytes, int32_t length) {
    int32_t textLength = BoundedLength(bytes, length);
    if (textLength > capacity_) {
        // The string is made a valid empty one before the failure is raised.
        SetByteLength(0);
        RaiseFailure(kFailStringTooLong, 0);
        return;
    }
    if (textLength > 0) std::memmove(GetBuffer(), bytes, static_cast<size_t>(textLength));
    SetTextLength(textLength);
}

void RString::SetByteLength(int32_t length) {
    char* buffer = GetBuffer();
    buffer[length] = '\0';
    byteLength_ = length;
    charCount_ = length > 0 ? CountChars(buffer) : 0;
}

void RString::SetTextLength(int32_t length) {
    // Only a double-byte system needs the walk that counts characters; elsewhere the count equals
    // the byte length.
    if (IsDoubleByteSystem()) return SetByteLength(length);
    GetBuffer()[length] = '\0';
    byteLength_ = length;
    charCount_ = length;
}

int32_t RString::CharOffset(int32_t index) const {
    const char* buffer = GetBuffer();
    return static_cast<int32_t>(SkipChars(buffer, index) - buffer);
}

void RString::AssignBytes(const void* bytes, int32_t length) {
    length = BoundedLength(bytes, length);
    if (length > capacity_) {
        SetCapacity(length);
        // Without the room the old text stays whole.
        if (length > capacity_) return;
    }
    // memmove, because bytes may lie in this string's own buffer, as when it is assigned to
    // itself.
    if (length > 0) std::memmove(GetBuffer(), bytes, static_cast<size_t>(length));
    SetTextLength(length);
}

void RString::AssignNulTerminated(const char* text) {
    AssignBytes(text, text != nullptr ? static_cast<int32_t>(std::strlen(text)) : 0);
}

void RString::AssignCounted(const uint8_t* counted) {
    if (counted == nullptr) return AssignBytes(nullptr, 0);
    AssignBytes(counted + 1, counted[0]);
}

void RString::Assign(const RString& other) {
    AssignBytes(other.GetBuffer(), other.byteLength_);
}

int32_t RString::Append(const RString& other) {
    // Measured before any byte moves, so a string can also be appended to itself.
    int32_t added = WholeCharsFitting(other.GetBuffer(), capacity_ - byteLength_);
    if (added > 0) {
        std::memmove(GetBuffer() + byteLength_, other.GetBuffer(), static_cast<size_t>(added));
        // The characters are counted afresh instead of adding the two counts, since a lone lead
        // byte at the old end pairs with the first byte appended.
        SetByteLength(byteLength_ + added);
    }
    return charCount_;
}

void RString::AppendChar(uint16_t code) {
    uint8_t high = static_cast<uint8_t>(code >> 8);
    uint8_t bytes[2] = {high, static_cast<uint8_t>(code)};
    // On a double-byte system where 0x82 is a lead byte, 0x82A0 is stored as 0x82 0xA0; otherwise
    // only the low byte 0xA0 is used.
    bool doubleByte = IsDoubleByteSystem() && IsLeadByte(high);
    int32_t count = doubleByte ? 2 : 1;
    const uint8_t* first = doubleByte ? bytes : bytes + 1;
    // A zero last byte would end the text early, so such a code is dropped, as is one that does
    // not fit.
    if (byteLength_ + count > capacity_ || first[count - 1] == 0) return;
    std::memcpy(GetBuffer() + byteLength_, first, static_cast<size_t>(count));
    SetByteLength(byteLength_ + count);
}

// Replaces removeBytes bytes at offset by insertBytes bytes. The caller must make sure that the
// result fits the capacity and that insert does not point into the part that moves. The tail moves
// first, before the insertion can overwrite it: in "abcde", offset 1, removing 2 and inserting 1
// shifts "de" from 3 to 2 and gives length 4.
void RString::Splice(int32_t offset, int32_t removeBytes, const char* insert, int32_t insertBytes) {
    char* buffer = GetBuffer();
    std::memmove(buffer + offset + insertBytes, buffer + offset + removeBytes,
                 static_cast<size_t>(byteLength_ - offset - removeBytes));
    if (insertBytes > 0) std::memmove(buffer + offset, insert, static_cast<size_t>(insertBytes));
    SetByteLength(byteLength_ - removeBytes + insertBytes);
}

void RString::Delete(int32_t position, int32_t count) {
    if (position < 1 || count < 1 || position > charCount_) return;
    int32_t start = CharOffset(position - 1);
    // SkipChars stops at the NUL, so a count past the end deletes just what is left.
    int32_t end = static_cast<int32_t>(SkipChars(GetBuffer() + start, count) - GetBuffer());
    Splice(start, end - start, nullptr, 0);
}

void RString::Insert(const RString& other, int32_t position) {
    // Position charCount_ + 1 inserts behind the last character.
    if (position < 1 || position > charCount_ + 1 || other.byteLength_ == 0) return;
    int32_t total = byteLength_ + other.byteLength_;
    if (total > kWorkAreaBytes) {
        RaiseFailure(kFailStringTooLong, 0);
        return;
    }
    // The result is built aside because other may be this string itself; AssignBytes then grows
    // the buffer where the string can.
    char work[kWorkAreaBytes + 1];
    int32_t start = CharOffset(position - 1);
    std::memcpy(work, GetBuffer(), static_cast<size_t>(start));
    std::memcpy(work + start, other.GetBuffer(), static_cast<size_t>(other.byteLength_));
    std::memcpy(work + start + other.byteLength_, GetBuffer() + start,
                static_cast<size_t>(byteLength_ - start));
    AssignBytes(work, total);
}

int32_t RString::Find(const RString& other, int32_t start) const {
    if (start < 1 || start > charCount_) return 0;
    const char* buffer = GetBuffer();
    const char* p = buffer;
    int32_t position = 1;
    // Find and FindChar step by the lead-byte test whatever the system language, while
    // FindCharBackward follows the language through GetCharAt.
    for (int32_t step; position < start && (step = CharBytesAt(p, true)) != 0; ++position)
        p += step;
    for (int32_t step; *p != '\0'; p += step, ++position) {
        // An empty other matches at the first position tried.
        if (std::strncmp(p, other.GetBuffer(), static_cast<size_t>(other.byteLength_)) == 0)
            return position;
        step = CharBytesAt(p, true);
    }
    return 0;
}

int32_t RString::FindChar(uint16_t code, int32_t start) const {
    if (start < 1 || start > charCount_) return 0;
    const char* p = GetBuffer();
    // The walk begins at the front even for a later start, because lead and trail bytes can only
    // be told apart from there.
    for (int32_t position = 1, step; (step = CharBytesAt(p, true)) != 0; p += step, ++position) {
        uint16_t here = step == 2 ? static_cast<uint16_t>(static_cast<uint8_t>(p[0]) << 8 |
                                                          static_cast<uint8_t>(p[1]))
                                  : static_cast<uint8_t>(p[0]);
        if (position >= start && here == code) return position;
    }
    return 0;
}

int32_t RString::FindCharBackward(uint16_t code, int32_t start) const {
    if (start < 1 || start > charCount_) return 0;
    // Each GetCharAt walks from the front again, so a long text makes this search costly.
    for (int32_t position = start; position >= 1; --position)
        if (GetCharAt(position - 1) == code) return position;
    return 0;
}

uint16_t RString::GetCharAt(int32_t index) const {
    if (index < 0 || index >= charCount_) return 0;
    return GetCharCode(GetBuffer() + CharOffset(index));
}

void RString::SetCharAt(uint16_t code, int32_t index) {
    if (index < 0 || index >= charCount_) return;
    uint8_t high = static_cast<uint8_t>(code >> 8);
    char bytes[2] = {static_cast<char>(high), static_cast<char>(code)};
    bool doubleByte = IsDoubleByteSystem() && IsLeadByte(high);
    int32_t newBytes = doubleByte ? 2 : 1;
    const char* first = doubleByte ? bytes : bytes + 1;
    if (first[newBytes - 1] == '\0') return;
    int32_t offset = CharOffset(index);
    int32_t oldBytes = CharBytesAt(GetBuffer() + offset);
    // Two bytes in place of one lengthen the text: with 10 bytes in a capacity of 10, 10 - 1 + 2 =
    // 11 is refused and the text stays.
    if (byteLength_ - oldBytes + newBytes > capacity_) return;
    Splice(offset, oldBytes, first, newBytes);
}

void RString::CopyToNulTerminated(char* buffer) const {
    // The caller's buffer must hold byteLength_ + 1 bytes, as the NUL is copied too.
    std::memcpy(buffer, GetBuffer(), static_cast<size_t>(byteLength_) + 1);
}

void RString::CopyToCounted(uint8_t* buffer) const {
    // The length byte can say no more than 255, so the caller needs at most 256 bytes.
    int32_t length = byteLength_ < 255 ? byteLength_ : 255;
    buffer[0] = static_cast<uint8_t>(length);
    std::memcpy(buffer + 1, GetBuffer(), static_cast<size_t>(length));
}

namespace {

// Maps every single-byte character of text in place, leaving double-byte characters be.
template <typename Map>
void MapSingleBytes(char* text, Map map) {
    for (int32_t step; (step = CharBytesAt(text)) != 0; text += step) {
        if (step == 1) *text = static_cast<char>(map(static_cast<uint8_t>(*text)));
    }
}

}  // namespace

void RString::ToUpper() {
    // One byte replaces one byte, so the length and the character count stay valid.
    MapSingleBytes(GetBuffer(), UpperCaseByte);
}
void RString::ToLower() {
    MapSingleBytes(GetBuffer(), LowerCaseByte);
}

void RString::Capitalize() {
    ToLower();
    char* buffer = GetBuffer();
    // Only an ASCII letter is raised here; an accented first letter keeps the lower case that
    // ToLower gave it.
    if (buffer[0] >= 'a' && buffer[0] <= 'z') buffer[0] = static_cast<char>(buffer[0] - 0x20);
}
