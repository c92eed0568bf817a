#pragma once
#include <cstdint>

#include "foundation/objects/RObject.h"

class RStream;

// Remembers where a stream was so that it can be opened again after it was deleted.
class RStreamLocator : public RObject {
public:
    virtual RStream* Reopen() = 0;
    // Kind 1: the file oldPath got the name in newValue (a text); kind 2 with a null
    // oldPath: the position becomes the 32-bit value at newValue.
    virtual void Update(const char* oldPath, const void* newValue, int32_t kind) = 0;
};

// A byte stream with a position. Reading past the end is not a failure: the read
// delivers what is left, sets the end flag and keeps the count moved as the last
// transfer count; readers test the flag. Failures set the failed flag, which stays set.
// Putting a byte back steps back over the last byte read; the data itself never changes.
//
// A stream may open a read window onto its own buffer: the byte readers (WindowReader)
// then take the bytes there inline and call the virtual Read only where the window ends.
// Taking bytes from the window leaves the stream exactly as reading them one
// Read(&byte, 1) at a time would. The window is the stream's own buffer, cursor and
// limit, so it follows every change the stream makes to them; a subclass that changes
// what Read delivers, or what PutBack does, closes it.
class RStream : public RObject {
public:
    static constexpr uint32_t kEndReached = 1;
    static constexpr uint32_t kFailed = 2;

    static constexpr uint32_t kReadable = 1;
    static constexpr uint32_t kWritable = 2;
    static constexpr uint32_t kDoNotCreate = 0x20;

    static constexpr int32_t kFromStart = 0;
    static constexpr int32_t kFromCurrent = 1;
    static constexpr int32_t kFromEnd = 2;

    // The most bytes the quoted-string reader stores; its buffer holds one more.
    static constexpr int32_t kTextLimit = 255;

    ~RStream() override;

    virtual int32_t GetPosition() = 0;
    virtual void SetPosition(int32_t offset, int32_t mode) = 0;
    virtual void Read(void* buffer, int32_t count) = 0;
    virtual void PutBack(uint8_t byte) = 0;
    virtual void Write(const void* buffer, int32_t count) = 0;
    virtual RStreamLocator* NewLocator() { return nullptr; }
    // A stored name into a buffer of kTextLimit + 1 bytes; answers its length.
    virtual int32_t ReadName(char* buffer);
    virtual void WriteName(const char* text);

    uint32_t GetState() const { return state_; }
    bool AtEnd() const { return (state_ & kEndReached) != 0; }
    bool HasFailed() const { return (state_ & kFailed) != 0; }
    uint32_t GetMode() const { return mode_; }
    int32_t GetLastCount() const { return lastCount_; }
    int32_t GetDecimals() const { return decimals_; }
    void SetDecimals(int32_t decimals);

    // The first byte that is not a blank (consumed), or the last byte read when the end
    // came first (AtEnd tells the two apart).
    uint8_t SkipWhite();
    // Decimal digits from lookAhead on; lookAhead ends as the first non-digit, or -1 when
    // the data ended. Wraps without an overflow check.
    uint32_t ReadDigits(int32_t& lookAhead);
    void ReadLong(int32_t& value);
    void ReadDouble(double& value);
    // A word up to NUL, a blank (put back) or the end, NUL-terminated; at most
    // bufferSize - 1 bytes are stored and reading stops there.
    void ReadWord(char* buffer, int32_t bufferSize);
    // A quoted text, or a word ended by a blank; a backslash takes the next byte as it is.
    // At most kTextLimit bytes are stored (buffer: kTextLimit + 1); answers the length.
    int32_t ReadQuotedString(char* buffer);
    void WriteQuotedString(const char* text);

    // Reads up to count bytes, storing all but the delimiter into buffer (count + 1
    // bytes, NUL-terminated). A delimiter of LF also takes CR, one line end of either
    // form (CR LF, LF CR) counts once, and the answer is then LF. Answers the last byte
    // read; the bytes read are the last transfer count. ReadUpTo leaves the delimiter
    // in the stream; ReadUntil and ReadThrough consume it.
    uint8_t ReadUntil(char* buffer, int32_t count, uint8_t delimiter);
    uint8_t ReadUpTo(char* buffer, int32_t count, uint8_t delimiter);
    uint8_t ReadThrough(char* buffer, int32_t count, uint8_t delimiter);

    void WriteNulTerminated(const char* text);
    void WriteLong(int32_t value);
    void WriteUnsigned(uint32_t value);
    // Up to GetDecimals digits after the point, truncated, without trailing zeros.
    void WriteDouble(double value);

    void Fail(int16_t code);

    // Attaches a private copy of data; GetContext answers it (null when none).
    void SetContext(const void* data, int32_t length);
    void* GetContext() const { return context_; }

protected:
    explicit RStream(uint32_t mode) : mode_(mode) {}
    RStream(const RStream&) = delete;
    RStream& operator=(const RStream&) = delete;

    bool IsReadable() const { return (mode_ & kReadable) != 0; }
    bool IsWritable() const { return (mode_ & kWritable) != 0; }
    // Writes the flags only when the end flag is set: a loop of small reads then carries
    // no store from one read to the next.
    void ClearEnd() {
        if (AtEnd()) state_ &= ~kEndReached;
    }
    void SetEnd() { state_ |= kEndReached; }
    // Lets the byte readers take the bytes (*bytes)[*cursor] to (*bytes)[*limit - 1] inline,
    // moving *cursor on; the three stay the stream's own fields.
    void OpenReadWindow(uint8_t* const* bytes, int32_t* cursor, const int32_t* limit);
    void CloseReadWindow();

    uint32_t state_ = 0;
    uint32_t mode_;
    int32_t decimals_ = 8;
    int32_t lastCount_ = 0;

private:
    friend class WindowReader;

    // The bytes at the window's cursor (when WindowLength is above 0), and how many.
    const uint8_t* WindowStart() const { return *windowBytes_ + *windowCursor_; }
    int32_t WindowLength() const {
        int32_t length = *windowLimit_ - *windowCursor_;
        return length > 0 ? length : 0;
    }
    // Takes count window bytes as count reads of one byte would.
    void TakeFromWindow(int32_t count) {
        if (count <= 0) return;
        *windowCursor_ += count;
        ClearEnd();
        lastCount_ = 1;
    }

    uint8_t ReadLine(char* buffer, int32_t count, uint8_t delimiter, int32_t& ended);
    // ReadLong for a number that does not end inside the read window, kept apart so that
    // the common numbers need no room for it.
    [[gnu::noinline]] void ReadLongByBytes(int32_t& value);

    void* context_ = nullptr;
    uint8_t* noBytes_ = nullptr;
    int32_t noCursor_ = 0;
    uint8_t* const* windowBytes_ = &noBytes_;
    int32_t* windowCursor_ = &noCursor_;
    const int32_t* windowLimit_ = &noCursor_;
};

void StreamNewline(RStream& stream);
