/*
 * Tracks a position and the furthest point it has reached, ignoring the bytes themselves. Writing
 * and seeking both end in MoveTo, which takes 64-bit targets so that an overflow is caught before
 * it is stored.
 */
#include "foundation/streams/RCountingStream.h"

#include "foundation/failure/FailureCodes.h"

void RCountingStream::MoveTo(int64_t target) {
    if (target < 0 || target > INT32_MAX) return Fail(kFailStreamPosition);
    position_ = static_cast<int32_t>(target);
    if (position_ > size_) {
        size_ = position_;
        SetEnd();
    }
}

void RCountingStream::SetPosition(int32_t offset, int32_t mode) {
    ClearEnd();
    int64_t base = mode == kFromEnd ? int64_t{size_} : (mode == kFromCurrent ? position_ : 0);
    // An offset from the end counts backwards: size 100 and offset 10 give 90.
    MoveTo(mode == kFromEnd ? base - offset : base + offset);
}

void RCountingStream::Read(void*, int32_t) {
    Fail(kFailStreamDirection);
}

void RCountingStream::PutBack(uint8_t) {
    Fail(kFailStreamDirection);
}

void RCountingStream::Write(const void*, int32_t count) {
    lastCount_ = 0;
    if (count <= 0) return;
    MoveTo(int64_t{position_} + count);
    lastCount_ = count;
}
