/*
 * Serves reads and writes from one memory block, either owned and grown on demand or borrowed and
 * fixed. The constructors open the read window on start_, cursor_ and size_, so byte readers
 * follow each change to them. A write that does not fit enlarges an owned block, or asks Overflow
 * to make room in a borrowed one. After DetachBuffer gives an owned block away, size_ is
 * kDetached, and reading, seeking, putting back and writing fail.
 */
#include "foundation/streams/RMemoryStream.h"

#include <cstring>

#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"

RMemoryStream::RMemoryStream() : RStream(0) {
    OpenReadWindow(&start_, &cursor_, &size_);
    owned_ = static_cast<uint8_t*>(AllocateZeroed(kOwnedStartSize));
    if (owned_ == nullptr) return;
    start_ = owned_;
    size_ = kOwnedStartSize;
    SetEnd();
}

RMemoryStream::RMemoryStream(const char* text) : RStream(kReadable) {
    OpenReadWindow(&start_, &cursor_, &size_);
    if (text == nullptr) {
        Fail(kFailNullObject);
        return;
    }
    // The const is cast away only to fit start_; with owned_ null and no writable mode, Write
    // refuses before touching the text.
    start_ = reinterpret_cast<uint8_t*>(const_cast<char*>(text));
    size_ = static_cast<int32_t>(std::strlen(text));
}

RMemoryStream::RMemoryStream(void* buffer, int32_t size, uint32_t mode) : RStream(mode) {
    OpenReadWindow(&start_, &cursor_, &size_);
    if (buffer == nullptr && size != 0) {
        Fail(kFailGeneral);
        return;
    }
    if (size < 0 || (size == 0 && IsWritable())) {
        Fail(kFailStreamDirection);
        return;
    }
    start_ = static_cast<uint8_t*>(buffer);
    size_ = size == 0 && buffer != nullptr
                ? static_cast<int32_t>(std::strlen(static_cast<char*>(buffer)))
                : size;
}

RMemoryStream::~RMemoryStream() {
    FreeMemory(owned_);
}

void RMemoryStream::SetPosition(int32_t offset, int32_t mode) {
    ClearEnd();
    if (size_ == kDetached) return Fail(kFailStreamDirection);
    // From the end, offset counts backwards: size 100 and offset 10 give 90. The 64-bit sum cannot
    // wrap before the range check.
    int64_t target = mode == kFromEnd       ? int64_t{size_} - offset
                     : mode == kFromCurrent ? int64_t{cursor_} + offset
                                            : offset;
    if (target < 0 || target > size_) return Fail(kFailStreamPosition);
    cursor_ = static_cast<int32_t>(target);
    if (cursor_ == size_) SetEnd();
}

void RMemoryStream::FailDetachedRead() {
    ClearEnd();
    lastCount_ = 0;
    Fail(kFailStreamDirection);
}

void RMemoryStream::PutBack(uint8_t) {
    if (size_ == kDetached) return Fail(kFailStreamDirection);
    if (cursor_ == 0) return Fail(kFailStreamPosition);
    --cursor_;
}

bool RMemoryStream::Grow(int32_t count) {
    // Growing from 4096 for 10 bytes gives 4096 + 10 + 4096 = 8202, which leaves spare room for
    // later writes.
    int64_t grown = int64_t{size_} + count + kOwnedStartSize;
    if (grown > INT32_MAX) {
        Fail(kFailStreamPosition);
        return false;
    }
    auto* bigger = static_cast<uint8_t*>(ResizeMemory(owned_, static_cast<size_t>(grown)));
    if (bigger == nullptr) {
        Fail(kFailOutOfMemory);
        return false;
    }
    std::memset(bigger + size_, 0, static_cast<size_t>(grown - size_));
    owned_ = start_ = bigger;
    size_ = static_cast<int32_t>(grown);
    return true;
}

void RMemoryStream::Write(const void* buffer, int32_t count) {
    if (size_ == kDetached || (owned_ == nullptr && !IsWritable()))
        return Fail(kFailStreamDirection);
    if (count <= 0) return;
    while (int64_t{cursor_} + count > size_) {
        if (owned_ != nullptr) {
            if (!Grow(count)) return;
            break;
        }
        int32_t before = cursor_;
        if (before == 0) return Fail(kFailStreamPosition);
        // The override must lower cursor_; the loop then tests the fit again, so several partial
        // drains may serve one write.
        Overflow();
        // An overflow that freed no room would retry for ever.
        if (cursor_ >= before) return Fail(kFailStreamPosition);
    }
    std::memcpy(start_ + cursor_, buffer, static_cast<size_t>(count));
    cursor_ += count;
    lastCount_ = count;
}

void RMemoryStream::Overflow() {
    Fail(kFailStreamPosition);
}

int32_t RMemoryStream::GetLength() {
    if (!IsReadable()) Fail(kFailStreamDirection);
    return size_;
}

uint8_t* RMemoryStream::DetachBuffer() {
    uint8_t* buffer = start_;
    // A borrowed buffer is only handed out: the stream keeps working on it.
    if (owned_ != nullptr) {
        owned_ = nullptr;
        size_ = kDetached;
    }
    return buffer;
}
