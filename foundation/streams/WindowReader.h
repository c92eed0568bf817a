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
    [[gnu::always_inline]] void Back(uint8_t byte) {
        if (next_ > start_) {
            --next_;
            return;
        }
        // Nothing was taken since the window was loaded, so the stream stands as it did.
        const Span window = PutBackOne(stream_, byte);
        start_ = next_ = window.start;
        end_ = window.end;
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
        const Span window = WindowOf(stream_);
        start_ = next_ = window.start;
        end_ = window.end;
    }
    RStream& Stream() { return stream_; }

private:
    struct Span {
        const uint8_t* start;
        const uint8_t* end;
    };
    static Span WindowOf(const RStream& stream) {
        const int32_t length = stream.WindowLength();
        const uint8_t* start = length > 0 ? stream.WindowStart() : nullptr;
        return {start, start + length};
    }

    // The byte read (-1 at the end of the data) and the stream's window after the read,
    // which may have loaded the stream's next buffer.
    struct Refilled {
        int32_t byte;
        Span window;
    };
    // Hands the stream the taken bytes, then reads one byte through the virtual Read. This
    // and PutBackOne take nothing of the reader but values, and only their callers are
    // inline, so a reader whose address no other function sees keeps its cursor and limit
    // in registers.
    static Refilled ReadOneByte(RStream& stream, int32_t taken, AtDataEnd atEnd);
    static Span PutBackOne(RStream& stream, uint8_t byte);

    [[gnu::always_inline]] int32_t Refill() {
        const Refilled refilled =
            ReadOneByte(stream_, static_cast<int32_t>(next_ - start_), atEnd_);
        start_ = next_ = refilled.window.start;
        end_ = refilled.window.end;
        return refilled.byte;
    }

    RStream& stream_;
    AtDataEnd atEnd_;
    const uint8_t* start_ = nullptr;
    const uint8_t* next_ = nullptr;
    const uint8_t* end_ = nullptr;
};
