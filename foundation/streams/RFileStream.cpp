/*
 * Reads and writes a file directly or through one buffer that mirrors the file from bufferOffset_
 * on: valid_ bytes of it count, position_ is the place among them, and modified_ says they must
 * still be written back. The first transfer fills the buffer through LoadBufferAt. Except in
 * SyncLength, changed bytes go out before the buffer moves elsewhere, and callers learn of a
 * failed write-back by finding modified_ still set after WriteBuffer. The end of the file is
 * judged by length_, which the stream keeps itself.
 */
#include "foundation/streams/RFileStream.h"

#include <cstring>

#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"
#include "foundation/streams/RelativePath.h"

namespace {

// Each caller passes a 32-bit value and a difference that is never below the 32-bit range, so the
// smaller one survives the cast.
int32_t Smaller(int64_t a, int64_t b) {
    return static_cast<int32_t>(a < b ? a : b);
}

}  // namespace

RFileStream::RFileStream(const char* path, uint32_t mode, int32_t bufferSize, bool* created)
    : RStream(mode) {
    if (created != nullptr) *created = false;
    // A path that fills path_ without room for the NUL is refused, so the strcpy below cannot run
    // over.
    if (path == nullptr || strnlen(path, sizeof path_) >= sizeof path_) {
        Fail(kFailFileNotFound);
        return;
    }
    std::strcpy(path_, path);
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        Open(created);
        if (handle_ != kNoPlatformFile && bufferSize > 0) AllocateBuffer(bufferSize);
    });
    if (!failure) return;
    // No destructor runs for a stream that failed to open: release here.
    if (handle_ != kNoPlatformFile) ClosePlatformFile(handle_);
    handle_ = kNoPlatformFile;
    FreeMemory(buffer_);
    buffer_ = nullptr;
    RaiseFailure(failure->code, failure->message);
}

void RFileStream::Open(bool* created) {
    int32_t openMode = (mode_ & (kReadable | kWritable)) == (kReadable | kWritable) ? 3
                       : IsWritable()                                               ? 2
                                                                                    : 1;
    int16_t code = OpenPlatformFile(path_, openMode, &handle_);
    // Creation is tried only after a failed open, so an existing file that opens is not emptied
    // here.
    if (code == kFailFileNotFound && IsWritable() && (mode_ & kDoNotCreate) == 0) {
        if (!Check(CreateEmptyFile(path_))) return;
        if (created != nullptr) *created = true;
        code = OpenPlatformFile(path_, openMode, &handle_);
    }
    if (!Check(code)) return;
    // A readable stream keeps the contents and learns their length; a write-only one starts from
    // an empty file.
    if (IsReadable()) {
        Check(GetPlatformFileSize(handle_, &length_));
    } else if (Check(TruncatePlatformFile(handle_))) {
        length_ = 0;
    }
}

void RFileStream::AllocateBuffer(int32_t bufferSize) {
    int16_t code = kFailOutOfMemory;
    // Short of memory, a smaller buffer still works.
    for (int32_t size = bufferSize; size > 0; size /= 2) {
        CatchFrame frame;
        try {
            buffer_ = static_cast<uint8_t*>(AllocateMemory(static_cast<size_t>(size)));
            if (buffer_ != nullptr) {
                bufferSize_ = size;
                // Passes the addresses of the members, not their values, so windowEnd_ has to be
                // right after every change to the buffer.
                if (IsReadable()) OpenReadWindow(&buffer_, &position_, &windowEnd_);
                return;
            }
        } catch (const FailureException& failure) {
            code = failure.code;
        }
    }
    Fail(code);
}

RFileStream::~RFileStream() {
    if (handle_ != kNoPlatformFile) {
        CatchFrame frame;
        try {
            if (IsWritable()) WriteBuffer();
        } catch (const FailureException&) {
            // Nothing can be reported from here; careful owners call WriteBuffer first.
        }
        ClosePlatformFile(handle_);
    }
    FreeMemory(buffer_);
}

bool RFileStream::Check(int16_t code) {
    if (code != kNoFailure) Fail(code);
    return code == kNoFailure;
}

int32_t RFileStream::GetPosition() {
    // With a buffer the platform's own position is no guide: it stands where the last load or
    // write-back ended.
    if (bufferSize_ > 0) return bufferOffset_ + position_;
    int32_t offset = 0;
    if (handle_ != kNoPlatformFile) Check(GetPlatformFilePosition(handle_, &offset));
    return offset;
}

void RFileStream::SetPosition(int32_t offset, int32_t mode) {
    ClearEnd();
    readEnded_ = false;
    if (handle_ == kNoPlatformFile) return Fail(kFailIO);
    int64_t target = mode == kFromEnd       ? int64_t{length_} - offset
                     : mode == kFromCurrent ? int64_t{GetPosition()} + offset
                                            : offset;
    if (target < 0 || target > INT32_MAX) return Fail(kFailStreamPosition);
    int32_t to = static_cast<int32_t>(target);
    if (bufferSize_ == 0) {
        if (!Check(SetPlatformFilePosition(handle_, to))) return;
    } else if (loaded_ && to >= bufferOffset_ && to - bufferOffset_ <= valid_) {
        position_ = to - bufferOffset_;
    } else if (!LoadBufferAt(to)) {
        return;
    }
    // At the end or beyond it, as a memory stream: no byte follows.
    if (to >= length_) SetEnd();
}

void RFileStream::Read(void* buffer, int32_t count) {
    if (!IsReadable()) return Fail(kFailStreamDirection);
    if (handle_ == kNoPlatformFile) return Fail(kFailIO);
    // A seek beyond the end sets the end flag too, but only a read there has passed it.
    bool secondPastEnd = AtEnd() && readEnded_ && GetPosition() >= length_;
    ClearEnd();
    readEnded_ = false;
    lastCount_ = 0;
    if (count <= 0) return;
    if (secondPastEnd) return Fail(kFailStreamPastEnd);
    if (bufferSize_ > 0)
        ReadBuffered(static_cast<uint8_t*>(buffer), count);
    else
        ReadUnbuffered(static_cast<uint8_t*>(buffer), count);
    // Remembers that this read ran into the end. In a 10-byte file a read of 20 gets 10 bytes and
    // sets the end flag; the next read there fails with kFailStreamPastEnd.
    readEnded_ = AtEnd();
}

void RFileStream::ReadBuffered(uint8_t* buffer, int32_t count) {
    if (!loaded_ && !LoadBufferAt(GetPosition())) return;
    // A request may span buffers: at position 500 of 512, a count of 100 takes 12 bytes here and
    // 88 after the next load.
    while (count > 0) {
        int32_t available = valid_ - position_;
        if (available <= 0) {
            if (int64_t{bufferOffset_} + valid_ >= length_) return SetEnd();
            if (!LoadNextBuffer()) return;
            continue;
        }
        int32_t n = Smaller(available, count);
        std::memcpy(buffer, buffer_ + position_, static_cast<size_t>(n));
        position_ += n;
        buffer += n;
        count -= n;
        lastCount_ += n;
    }
}

void RFileStream::ReadUnbuffered(uint8_t* buffer, int32_t count) {
    int32_t got = count;
    // The platform fails only a read that got nothing: that is the end, as a short read is.
    ReadPlatformFile(handle_, &got, buffer);
    lastCount_ = got;
    if (got < count) SetEnd();
}

void RFileStream::PutBack(uint8_t) {
    if (!IsReadable()) return Fail(kFailStreamDirection);
    if (handle_ == kNoPlatformFile) return Fail(kFailIO);
    if (bufferSize_ == 0) {
        int32_t offset = GetPosition();
        if (offset == 0) return Fail(kFailStreamPosition);
        Check(SetPlatformFilePosition(handle_, offset - 1));
        return;
    }
    if (!loaded_ && !LoadBufferAt(GetPosition())) return;
    // The byte to step back over lies in front of the buffer, so the preceding part of the file is
    // loaded first; at offset 0 there is none.
    if (position_ == 0) {
        if (bufferOffset_ == 0) return Fail(kFailStreamPosition);
        if (!LoadPreviousBuffer()) return;
    }
    // The buffer keeps the file's byte: a write elsewhere in it would store this one too.
    --position_;
}

void RFileStream::Write(const void* buffer, int32_t count) {
    if (!IsWritable()) return Fail(kFailStreamDirection);
    if (handle_ == kNoPlatformFile) return Fail(kFailIO);
    lastCount_ = 0;
    if (count <= 0) return;
    // Checked before anything is stored, so positions and length stay within 32 bits in both ways
    // of writing.
    if (int64_t{GetPosition()} + count > INT32_MAX) return Fail(kFailStreamPosition);
    if (bufferSize_ > 0) return WriteBuffered(static_cast<const uint8_t*>(buffer), count);
    int32_t written = count;
    if (!Check(WritePlatformFile(handle_, &written, buffer))) return;
    lastCount_ = written;
    int32_t end = GetPosition();
    if (end > length_) length_ = end;
}

void RFileStream::WriteBuffered(const uint8_t* buffer, int32_t count) {
    if (!loaded_ && !LoadBufferAt(GetPosition())) return;
    while (count > 0) {
        // A read or seek can leave position_ behind a full buffer. Then n is 0, and the flush
        // below makes room for the next turn.
        int32_t n = Smaller(bufferSize_ - position_, count);
        std::memcpy(buffer_ + position_, buffer, static_cast<size_t>(n));
        position_ += n;
        buffer += n;
        count -= n;
        lastCount_ += n;
        // Grows only when the write passes the valid bytes: with 200 valid, 50 bytes at 100 leave
        // 200, while 50 at 180 make it 230.
        if (position_ > valid_) valid_ = position_;
        modified_ = true;
        if (bufferOffset_ + position_ > length_) length_ = bufferOffset_ + position_;
        UpdateWindow();
        if (position_ == bufferSize_) {
            FlushBuffer();
            if (modified_) return;  // the write-back failed
        }
    }
}

int32_t RFileStream::ReadIntoBuffer(int32_t count) {
    // The platform's position may be anywhere after earlier transfers, so each load sets it first.
    if (!Check(SetPlatformFilePosition(handle_, bufferOffset_))) return 0;
    int32_t got = count;
    ReadPlatformFile(handle_, &got, buffer_);
    return got;
}

// Discards the contents without writing them, so changed bytes must be out before the call.
void RFileStream::EmptyBufferAt(int32_t offset) {
    bufferOffset_ = offset;
    position_ = valid_ = windowEnd_ = 0;
}

void RFileStream::UpdateWindow() {
    // Bytes at the known length and beyond go through Read, which decides what they give.
    int32_t end = loaded_ && handle_ != kNoPlatformFile
                      ? Smaller(valid_, int64_t{length_} - bufferOffset_)
                      : 0;
    // ReserveSpace with a negative count can put the length before the buffer, which makes the
    // difference negative.
    windowEnd_ = end > 0 ? end : 0;
}

bool RFileStream::LoadBufferAt(int32_t offset) {
    if (modified_) {
        WriteBuffer();
        // The buffer still holds the only copy of the unwritten bytes, so it isn't reused.
        if (modified_) return false;
    }
    if (offset < 0) {
        Fail(kFailStreamPosition);
        return false;
    }
    EmptyBufferAt(offset);
    loaded_ = true;
    // A write-only stream cannot read: its buffer starts empty.
    int32_t wanted = IsReadable() ? Smaller(bufferSize_, int64_t{length_} - offset) : 0;
    // At or beyond the length there is nothing to read, which is no failure: the empty buffer at
    // this offset is ready for writing.
    if (wanted <= 0) return true;
    valid_ = ReadIntoBuffer(wanted);
    UpdateWindow();
    // A failed seek in ReadIntoBuffer has already been reported; this covers a read that gave
    // nothing.
    if (valid_ == 0 && !HasFailed()) Fail(kFailIO);
    return valid_ > 0;
}

bool RFileStream::LoadNextBuffer() {
    if (modified_) {
        WriteBuffer();
        if (modified_) return false;
    }
    // Continues right behind the valid bytes, not at a multiple of the buffer size: offset 1000
    // with 300 valid bytes goes on at 1300.
    EmptyBufferAt(bufferOffset_ + valid_);
    int32_t wanted = Smaller(bufferSize_, int64_t{length_} - bufferOffset_);
    if (wanted > 0) valid_ = ReadIntoBuffer(wanted);
    UpdateWindow();
    // The file is shorter than the stream's length says.
    if (valid_ == 0) Fail(kFailStreamPastEnd);
    return valid_ > 0;
}

bool RFileStream::LoadPreviousBuffer() {
    int32_t oldOffset = bufferOffset_;
    // Near the start the step back is shorter: from offset 300 with a 512-byte buffer, loading
    // starts at 0 and position_ becomes 300, the same place in the file.
    int32_t newOffset = oldOffset > bufferSize_ ? oldOffset - bufferSize_ : 0;
    if (!LoadBufferAt(newOffset)) return false;
    // Too few bytes came back to reach the old place, so position_ would point behind the valid
    // ones.
    if (oldOffset - newOffset > valid_) {
        Fail(kFailStreamPosition);
        return false;
    }
    position_ = oldOffset - newOffset;
    return true;
}

void RFileStream::WriteBuffer() {
    if (bufferSize_ == 0 || !IsWritable() || !modified_ || valid_ == 0) return;
    if (handle_ == kNoPlatformFile) return Fail(kFailIO);
    // Everything valid goes back, also bytes behind a position that moved back.
    if (!Check(SetPlatformFilePosition(handle_, bufferOffset_))) return;
    int32_t written = valid_;
    if (!Check(WritePlatformFile(handle_, &written, buffer_))) return;
    if (written < valid_) return Fail(kFailIO);
    // Cleared only after every byte went out; any earlier return leaves the flag set for the
    // callers to see.
    modified_ = false;
}

void RFileStream::FlushBuffer() {
    WriteBuffer();
    if (modified_) return;
    // The position moves behind the last valid byte. WriteBuffered calls this with position_ equal
    // to valid_, so the place in the file stays the same: offset 1000 with 512 bytes becomes
    // offset 1512 with position_ 0.
    EmptyBufferAt(bufferOffset_ + valid_);
}

void RFileStream::Close() {
    if (handle_ == kNoPlatformFile) return;
    if (IsWritable()) WriteBuffer();
    PlatformFileHandle handle = handle_;
    // Cleared before the close is checked, so that the destructor doesn't close the same
    // descriptor again if that raises a failure.
    handle_ = kNoPlatformFile;
    windowEnd_ = 0;
    Check(ClosePlatformFile(handle));
}

void RFileStream::SyncLength() {
    if (handle_ == kNoPlatformFile) return Fail(kFailIO);
    windowEnd_ = 0;
    if (!Check(GetPlatformFileSize(handle_, &length_))) return;
    // Drops unwritten changes on purpose of the reload: with the flag set, LoadBufferAt would
    // write them into the file. A buffered stream then stands at the new end.
    modified_ = false;
    if (bufferSize_ > 0) LoadBufferAt(length_);
}

void RFileStream::ReserveSpace(int32_t bytes) {
    // Added in 64 bits and then clamped: length 100 with -200 gives 0. Only the stream's idea of
    // the length changes, not the file.
    int64_t length = int64_t{length_} + bytes;
    length_ = length > INT32_MAX ? INT32_MAX : (length < 0 ? 0 : static_cast<int32_t>(length));
    UpdateWindow();
}

void RFileStream::SetFileType(uint32_t type, uint32_t creator) {
    SetFileTypeAndCreator(path_, type, creator);
}

int32_t RFileStream::ReadName(char* buffer) {
    char stored[kTextLimit + 1];
    ReadQuotedString(stored);
    // The stored name is relative to this stream's own path, as WriteName makes it, so it is
    // resolved against path_.
    ResolveRelativePath(stored, buffer, path_, kPathSeparator);
    return static_cast<int32_t>(std::strlen(buffer));
}

void RFileStream::WriteName(const char* text) {
    char relative[kPathLimit + 1];
    MakeRelativePath(text, relative, path_, kPathSeparator);
    WriteQuotedString(relative);
}

RStreamLocator* RFileStream::NewLocator() {
    // Records the buffer size in use, which may be smaller than the one asked for, or 0 without a
    // buffer.
    return new RFileStreamLocator(path_, mode_, bufferSize_, GetPosition());
}
