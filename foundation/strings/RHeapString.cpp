/*
 * Keeps the text in a heap block of capacity + 1 bytes that the object owns. The constructors
 * share Start, which sizes the block to the text; assignment goes through RString::Assign, which
 * calls SetCapacity when a text outgrows the block.
 */
#include "foundation/strings/RHeapString.h"

#include <cstring>

#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"

RHeapString::RHeapString() : RString(0) {
    Start(nullptr, 0);
}

RHeapString::RHeapString(const char* text) : RString(0) {
    Start(text, text != nullptr ? static_cast<int32_t>(std::strlen(text)) : 0);
}

RHeapString::RHeapString(const RString& other) : RString(0) {
    Start(other.GetBuffer(), other.GetByteLength());
}

RHeapString::RHeapString(const void* bytes, int32_t length) : RString(0) {
    Start(bytes, length);
}

RHeapString::RHeapString(const RHeapString& other) : RString(0) {
    Start(other.GetBuffer(), other.GetByteLength());
}

RHeapString& RHeapString::operator=(const RHeapString& other) {
    Assign(other);
    return *this;
}

RHeapString::~RHeapString() {
    FreeMemory(buffer_);
}

void RHeapString::Start(const void* bytes, int32_t length) {
    if (bytes == nullptr || length < 0) length = 0;
    // Bytes behind a first NUL get no room: "ab", a NUL and "cd" with length 5 need a block of 3
    // bytes.
    length = static_cast<int32_t>(strnlen(static_cast<const char*>(bytes != nullptr ? bytes : ""),
                                          static_cast<size_t>(length)));
    buffer_ = static_cast<char*>(AllocateMemory(static_cast<size_t>(length) + 1));
    if (buffer_ == nullptr) return;
    // Must come before InitBuffer, which refuses a text longer than capacity_.
    capacity_ = length;
    InitBuffer(bytes, length);
}

void RHeapString::SetCapacity(int32_t bytes) {
    if (bytes < 0) return;
    void* grown = ResizeMemory(buffer_, static_cast<size_t>(bytes) + 1);
    // buffer_ and capacity_ stay unchanged here, and from the unchanged capacity AssignBytes sees
    // that it must not copy.
    if (grown == nullptr) {
        RaiseFailure(kFailOutOfMemory, 0);
        return;
    }
    buffer_ = static_cast<char*>(grown);
    capacity_ = bytes;
}
