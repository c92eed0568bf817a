#pragma once
#include <cstdint>

#include "foundation/objects/RObject.h"

class RStream;

// A text object: NUL-terminated bytes in a buffer of some capacity, with the byte length
// and the character count (a double-byte character counting once) kept beside it.
//
// Assignment that needs more room than the capacity calls SetCapacity, which raises -7
// for every fixed-capacity class (the string keeps its old text); appending is cut at
// the capacity instead. Positions count characters: 1-based in Delete, Insert, Find,
// FindChar and FindCharBackward, 0-based in GetCharAt and SetCharAt. Out-of-range
// positions make the editing operations do nothing and the queries answer 0.
class RString : public RObject {
public:
    // Called when an assignment needs room for bytes; raises -7 unless the class grows.
    virtual void SetCapacity(int32_t bytes);
    virtual char* GetBuffer() const = 0;

    int32_t GetCharCount() const { return charCount_; }
    int32_t GetByteLength() const { return byteLength_; }
    int32_t GetCapacity() const { return capacity_; }

    // Copies length bytes (fewer when a NUL comes first).
    void AssignBytes(const void* bytes, int32_t length);
    void AssignNulTerminated(const char* text);
    // A length byte (0-255) followed by that many bytes.
    void AssignCounted(const uint8_t* counted);
    void Assign(const RString& other);

    int32_t Append(const RString& other);
    void AppendChar(uint16_t code);
    void Delete(int32_t position, int32_t count);
    void Insert(const RString& other, int32_t position);

    int32_t Find(const RString& other, int32_t start) const;
    int32_t FindChar(uint16_t code, int32_t start) const;
    int32_t FindCharBackward(uint16_t code, int32_t start) const;
    uint16_t GetCharAt(int32_t index) const;
    void SetCharAt(uint16_t code, int32_t index);

    void CopyToNulTerminated(char* buffer) const;
    // A length byte and the bytes; texts above 255 bytes are cut there.
    void CopyToCounted(uint8_t* buffer) const;

    void ToUpper();
    void ToLower();
    void Capitalize();

    void SetLong(int32_t value);
    int32_t GetLong() const;
    // 16.16 value to text with up to five decimals, rounded; unlocalized texts lose
    // their trailing zeros.
    void SetFixed(int32_t value, int32_t decimals, bool localized);
    int32_t GetFixed() const;
    void SetDouble(double value);
    bool IsNumber() const;

    // Direction 0 for text read from a file or resource, 1 for text about to be written.
    void TranslateChars(int32_t direction);

    void WriteTo(RStream& stream) const;
    // The object-stream form stays visible beside the text form.
    using RObject::ReadFrom;
    void ReadFrom(RStream& stream);

protected:
    explicit RString(int32_t capacity) : capacity_(capacity) {}
    RString(const RString&) = default;
    RString& operator=(const RString&) = default;

    // Sets the first text of a new string; raises -7 (leaving it empty) when the bytes
    // exceed the capacity.
    void InitBuffer(const void* bytes, int32_t length);

    int32_t capacity_;

private:
    // Replaces removeBytes bytes at offset with insertBytes bytes; the caller has made sure
    // that the result fits.
    void Splice(int32_t offset, int32_t removeBytes, const char* insert, int32_t insertBytes);
    void SetByteLength(int32_t length);
    // SetByteLength for a text whose first length bytes hold no NUL: without double-byte
    // characters each byte is a character, so they need no count.
    void SetTextLength(int32_t length);
    int32_t CharOffset(int32_t index) const;

    int32_t charCount_ = 0;
    int32_t byteLength_ = 0;
};

void RoundUpDecimalText(RString& text);
void TrimTrailingZeros(RString& text);
int32_t SignExtendShort(int32_t value);

bool StringsEqual(const RString& a, const RString& b);
int32_t CompareStrings(const RString& a, const RString& b);
int32_t CompareStringsIgnoringCase(const RString& a, const RString& b);
bool LessIgnoringCase(const RString& a, const RString& b);
bool GreaterIgnoringCase(const RString& a, const RString& b);
bool NotLessIgnoringCase(const RString& a, const RString& b);
bool EqualsIgnoringCase(const RString& a, const RString& b);

// Preference-file forms: a double-quoted text without escapes, or a blank-ended word.
void StreamWriteString(RStream& stream, const RString& string);
void StreamReadString(RStream& stream, RString& string);
