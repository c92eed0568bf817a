#pragma once
#include <cstdint>

#include "foundation/streams/RStream.h"

// Reads a stream byte by byte: from the stream's read window through local pointers, so
// that tight loops pay no call per byte, and through the virtual Read of one byte where
// the window ends (every byte, for a stream without a window). Whatever it takes, the
// stream ends up exactly as reading those bytes one Read(&byte, 1) at a time and putting
// back the bytes given to Back would leave it. The bytes taken reach the stream at Sync
// (and when the reader is destroyed): sync before using the stream in any other way, and
// reload after.
class WindowReader {
public:
    // kStop: once a read has delivered nothing at the end of the data, the reader answers
    // -1 without reading again (a file stream fails a second read past its end).
    enum class AtDataEnd : uint8_t { kReadAgain, kStop };

    explicit WindowReader(RStream& stream, AtDataEnd atEnd = AtDataEnd::kReadAgain)
        : stream_(stream), atEnd_(atEnd) {
        Reload();
    }
    ~WindowReader() { Sync(); }
    WindowReader(const WindowReader&) = delete;
    WindowReader& operator=(const WindowReader&) = delete;

    // The next byte, or -1 when the data ended.
    int32_t Next() { return next_ < end_ ? *next_++ : Refill(); }
    // Steps back over the byte that Next gave last.
    void Back(uint8_t byte) {
        if (next_ > start_) {
            --next_;
            return;
        }
        Sync();
        stream_.PutBack(byte);
        Reload();
    }

    // The window's bytes ahead, [Here, End); Skip(to) takes those before to.
    const uint8_t* Here() const { return next_; }
    const uint8_t* End() const { return end_; }
    void Skip(const uint8_t* to) { next_ = to; }
    // The next count bytes, taken as one Read of count bytes takes them, when the window
    // holds them all; else null, taking nothing. They stay valid until the stream is used.
    const uint8_t* Take(int32_t count) {
        if (count <= 0 || end_ - next_ < count) return nullptr;
        const uint8_t* bytes = next_;
        next_ += count;
        Sync();
        stream_.lastCount_ = count;
        return bytes;
    }

    void Sync() {
        stream_.TakeFromWindow(static_cast<int32_t>(next_ - start_));
        start_ = next_;
    }
    // Takes up the stream's window where the stream now stands.
    void Reload() {
        int32_t length = stream_.WindowLength();
        start_ = next_ = length > 0 ? stream_.WindowStart() : nullptr;
        end_ = next_ + length;
    }
    RStream& Stream() { return stream_; }

private:
    // Takes nothing of the reader but values, so that a reader that no other function sees
    // can live in registers.
    static int32_t ReadOneByte(RStream& stream, AtDataEnd atEnd);

    int32_t Refill() {
        Sync();
        int32_t c = ReadOneByte(stream_, atEnd_);
        // The read may have loaded the stream's next buffer, and with it a new window.
        Reload();
        return c;
    }

    RStream& stream_;
    AtDataEnd atEnd_;
    const uint8_t* start_ = nullptr;
    const uint8_t* next_ = nullptr;
    const uint8_t* end_ = nullptr;
};
