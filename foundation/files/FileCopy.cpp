#include "foundation/failure/Failure.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/memory/Memory.h"
#include "foundation/streams/RFileStream.h"

namespace {

constexpr int32_t kCopyBlockSize = 0x4000;

// Closes the file specification's stream while another failure is on its way out; a second
// failure from the write-back is dropped in its favour.
void CloseQuietly(RFileSpec& file) {
    CatchFrame frame;
    try {
        file.CloseStream();
    } catch (const FailureException&) {
    }
}

void CopyBlocks(RFileStream& from, RFileStream& to, uint8_t* block) {
    from.SetPosition(0, RStream::kFromEnd);
    int32_t remaining = from.GetPosition();
    from.SetPosition(0, RStream::kFromStart);
    while (remaining > 0) {
        int32_t count = remaining < kCopyBlockSize ? remaining : kCopyBlockSize;
        from.Read(block, count);
        // A file that shrank while being copied ends the copy where it ends.
        int32_t got = from.GetLastCount();
        if (got > 0) to.Write(block, got);
        if (got < count) break;
        remaining -= count;
    }
}

}  // namespace

void CopyFileContents(RFileSpec& source, RFileSpec& destination) {
    // The destination is emptied before it is written: copying a file onto itself
    // would lose it.
    if (source.IsSameFile(destination)) return RaiseFailure(kFailIO, 0);
    uint8_t* block = nullptr;
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        source.SetOpenMode(RFileSpec::kOpenRead);
        source.OpenStream(kCopyBlockSize);
        destination.Create();
        destination.SetOpenMode(RFileSpec::kOpenWrite);
        destination.OpenStream(kCopyBlockSize);
        block = static_cast<uint8_t*>(FailIfNull(AllocateMemory(kCopyBlockSize)));
        CopyBlocks(*FailIfNull(source.GetReadStream()), *FailIfNull(destination.GetWriteStream()),
                   block);
        FreeMemory(block);
        block = nullptr;
        source.CloseStream();
        destination.CloseStream();
    });
    if (!failure) return;
    if (block != nullptr) FreeMemory(block);
    CloseQuietly(source);
    CloseQuietly(destination);
    RaiseFailure(failure->code, failure->message);
}
