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

namespace {

// Whether the copy of a block reads back as the same block: a token cut short in the copy
// (at a NUL, or at the token buffer's size) can lose a closing quote or a comment's line
// end and then take in what follows.
bool CopyReadsBack(const uint8_t* copy, int32_t length) {
    constexpr char kClose[] = "\r\n}";
    const int32_t total = length + 3;
    auto* closed = FailIfNull(static_cast<uint8_t*>(AllocateMemory(static_cast<size_t>(total))));
    std::memcpy(closed, copy, static_cast<size_t>(length));
    std::memcpy(closed + length, kClose, 3);
    bool same = false;
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        RMemoryStream source(closed, total, RStream::kReadable);
        RMemoryStream again;
        TaggedText::CopyBlockText(source, again, false);
        const int32_t written = again.GetOffset();
        uint8_t* bytes = again.DetachBuffer();
        same = source.GetPosition() == total && written == length &&
               std::memcmp(bytes, copy, static_cast<size_t>(length)) == 0;
        FreeMemory(bytes);
    });
    FreeMemory(closed);
    return !failure && same;
}

}  // namespace

void WorkspaceText::ReadBlock(RStream& stream) {
    auto* buffer = FailIfNull(static_cast<uint8_t*>(AllocateMemory(kCapacity)));
    if (std::optional<CaughtFailure> failure = CatchFailure([&] {
            RMemoryStream text(buffer, kCapacity, RStream::kReadable | RStream::kWritable);
            int32_t length = 0;
            TaggedText::GetBlockAsText(stream, text, length);
            if (!CopyReadsBack(buffer, text.GetOffset())) TaggedText::FailSyntax();
            Assign(buffer, text.GetOffset());
        })) {
        FreeMemory(buffer);
        RaiseFailure(failure->code, failure->message);
        return;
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

void WorkspaceText::CaptureInto(void (*write)(RStream&, void*), void* data, bool block) {
    auto* buffer = FailIfNull(static_cast<uint8_t*>(AllocateMemory(kCapacity)));
    if (std::optional<CaughtFailure> failure = CatchFailure([&] {
            RMemoryStream text(buffer, kCapacity, RStream::kReadable | RStream::kWritable);
            write(text, data);
            if (!block || text.GetOffset() == 0) return Assign(buffer, text.GetOffset());
            // The written block read back, past its tag, keeps what its braces hold.
            RMemoryStream written(buffer, text.GetOffset(), RStream::kReadable);
            TaggedText::GetToken(written);
            ReadBlock(written);
        })) {
        FreeMemory(buffer);
        RaiseFailure(failure->code, failure->message);
        return;
    }
    FreeMemory(buffer);
}

void WorkspaceText::ReadBackFrom(void (*read)(RStream&, void*), void* data) const {
    RMemoryStream block;
    WriteBlock(block, FourCharCode("text"));
    block.SetPosition(0, RStream::kFromStart);
    TaggedText::GetToken(block);
    read(block, data);
}
