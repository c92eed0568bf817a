/*
 * Holds what streams share: the failure flag, the attached context, the decimals setting and the
 * pointers behind the read window. Names are stored as quoted strings unless a subclass overrides
 * that.
 */
#include "foundation/streams/RStream.h"

#include <cstring>

#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"

RStream::~RStream() {
    FreeMemory(context_);
}

int32_t RStream::ReadName(char* buffer) {
    return ReadQuotedString(buffer);
}

void RStream::WriteName(const char* text) {
    WriteQuotedString(text);
}

void RStream::SetDecimals(int32_t decimals) {
    constexpr int32_t kMostDecimals = 20;  // a double holds no more digits
    decimals_ = decimals < 0 ? 0 : (decimals > kMostDecimals ? kMostDecimals : decimals);
}

void RStream::OpenReadWindow(uint8_t* const* bytes, int32_t* cursor, const int32_t* limit) {
    windowBytes_ = bytes;
    windowCursor_ = cursor;
    windowLimit_ = limit;
}

void RStream::CloseReadWindow() {
    // Cursor and limit become the same zero, so the window length is 0 and byte readers call Read.
    windowBytes_ = &noBytes_;
    windowCursor_ = &noCursor_;
    windowLimit_ = &noCursor_;
}

void RStream::Fail(int16_t code) {
    // Set before raising, so the flag stands even if control does not return.
    state_ |= kFailed;
    RaiseFailure(code, 0);
}

void RStream::SetContext(const void* data, int32_t length) {
    // The old copy goes first, so data must not point into it.
    FreeMemory(context_);
    context_ = nullptr;
    if (data == nullptr || length <= 0) return;
    context_ = AllocateMemory(static_cast<size_t>(length));
    if (context_ != nullptr) std::memcpy(context_, data, static_cast<size_t>(length));
}

void StreamNewline(RStream& stream) {
    stream.Write("\r\n", 2);
}
