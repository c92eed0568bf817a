#pragma once
#include <cstdint>
#include <cstring>

#include "foundation/streams/RStream.h"

// A stream over bytes in memory: an owned buffer that grows as it is written, or a
// borrowed one of fixed size. Reading never fails at the end: it copies what is left.
// Its read window is the whole buffer from the cursor to the size.
class RMemoryStream : public RStream {
public:
    static constexpr int32_t kOwnedStartSize = 4096;
    static constexpr int32_t kDetached = -1;

    // An owned, writable buffer of 4096 bytes.
    RMemoryStream();
    // Reads a NUL-terminated text (borrowed; never written).
    explicit RMemoryStream(const char* text);
    // A borrowed buffer of size bytes; size 0 takes the buffer's text length.
    RMemoryStream(void* buffer, int32_t size, uint32_t mode);
    ~RMemoryStream() override;

    int32_t GetPosition() override { return cursor_; }
    void SetPosition(int32_t offset, int32_t mode) override;
    // Inline, so that a loop of small reads, as byte-at-a-time readers make them, holds no
    // call: only a detached stream's failure is one, and it ends such a loop.
    void Read(void* buffer, int32_t count) override {
        if (size_ == kDetached) {
            FailDetachedRead();
            lastCount_ = 0;  // also when the failure returns
            return;
        }
        ClearEnd();
        if (count <= 0) {
            lastCount_ = 0;
            return;
        }
        // A cursor that a subclass moved past the size reads nothing.
        int32_t left = cursor_ < size_ ? size_ - cursor_ : 0;
        if (count > left) {
            count = left;
            SetEnd();
        }
        if (count > 0) std::memcpy(buffer, start_ + cursor_, static_cast<size_t>(count));
        cursor_ += count;
        lastCount_ = count;
    }
    void PutBack(uint8_t byte) override;
    void Write(const void* buffer, int32_t count) override;

    int32_t GetOffset() const { return cursor_; }
    int32_t GetLength();
    // Answers the buffer start; an owned buffer passes to the caller (free it with
    // FreeMemory) and the stream is detached.
    uint8_t* DetachBuffer();

protected:
    // Called when a borrowed buffer is full: subclasses that drain it override this.
    virtual void Overflow();

    uint8_t* start_ = nullptr;
    int32_t size_ = 0;
    int32_t cursor_ = 0;

private:
    void FailDetachedRead();
    bool Grow(int32_t count);

    uint8_t* owned_ = nullptr;
};
