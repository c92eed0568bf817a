#include "framework/workspaces/WorkspaceText.h"

#include <cstring>

#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/TaggedText.h"

WorkspaceText::~WorkspaceText() {
    FreeMemory(bytes_);
}

void WorkspaceText::Assign(const uint8_t* bytes, int32_t length) {
    uint8_t* copy = nullptr;
    if (length > 0) {
        copy = FailIfNull(static_cast<uint8_t*>(AllocateMemory(static_cast<size_t>(length))));
        std::memcpy(copy, bytes, static_cast<size_t>(length));
    }
    FreeMemory(bytes_);
    bytes_ = copy;
    length_ = length > 0 ? length : 0;
}

void WorkspaceText::ReadBlock(RStream& stream) {
    auto* buffer = FailIfNull(static_cast<uint8_t*>(AllocateMemory(kCapacity)));
    if (std::optional<CaughtFailure> failure = CatchFailure([&] {
            RMemoryStream text(buffer, kCapacity, RStream::kReadable | RStream::kWritable);
            int32_t length = 0;
            TaggedText::GetBlockAsText(stream, text, length);
            Assign(buffer, text.GetOffset());
        })) {
        FreeMemory(buffer);
        RaiseFailure(failure->code, failure->message);
    }
    FreeMemory(buffer);
}

void WorkspaceText::WriteBlock(RStream& stream, uint32_t tag) const {
    if (length_ == 0) return;
    TaggedText::PutTokenAndBegin(stream, tag, false);
    stream.Write(bytes_, length_);
    // A comment at the end of the text runs to a line end: it must not take the brace.
    stream.Write("\r\n", 2);
    TaggedText::PutEnd(stream);
}

void WorkspaceText::CaptureInto(void (*write)(RStream&, void*), void* data) {
    auto* buffer = FailIfNull(static_cast<uint8_t*>(AllocateMemory(kCapacity)));
    if (std::optional<CaughtFailure> failure = CatchFailure([&] {
            RMemoryStream text(buffer, kCapacity, RStream::kReadable | RStream::kWritable);
            write(text, data);
            Assign(buffer, text.GetOffset());
        })) {
        FreeMemory(buffer);
        RaiseFailure(failure->code, failure->message);
    }
    FreeMemory(buffer);
}
