/*
 * Holds what all kinds of movie share: the path, the colour table, copying and deleting the file,
 * streaming, and stepping from frame to frame. Setting the path is the central step, since both
 * cloning and reading from a stream end in the virtual SetPath, where a kind opens its file. Frame
 * steps combine the kind's own time conversions with the common start and end times.
 */
#include "images/movies/MovieReference.h"

#include <cstring>
#include <memory>

#include "foundation/failure/Failure.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/memory/Memory.h"
#include "foundation/text/TaggedText.h"
#include "platform/files/PlatformFiles.h"

namespace {

// Numbers are not reused when a movie is deleted, so a player can tell a new movie from an old one
// at the same address.
uint32_t gNextInstanceNumber = 0;

// A file spec of the path, freed with the pointer.
std::unique_ptr<RFileSpec> FileSpecOf(const RString& path) {
    std::unique_ptr<RFileSpec> file(FailIfNull(NewFileSpec()));
    file->SetPath(path.GetBuffer(), false);
    return file;
}

}  // namespace

TMovieReference::TMovieReference()
    : instanceNumber_(gNextInstanceNumber++), path_("no full path") {}

TMovieReference::~TMovieReference() {
    SetColorTable(nullptr, 0);
}

void TMovieReference::SetPath(const RString& path) {
    path_.Assign(path);
}

void TMovieReference::SaveAs(RFileSpec& target, ProgressTask*, bool) {
    RString255 targetPath;
    target.GetPath(targetPath);
    std::unique_ptr<RFileSpec> source = FileSpecOf(path_);
    std::unique_ptr<RFileSpec> destination = FileSpecOf(targetPath);
    CopyFileSpecContents(*source, *destination);
}

bool TMovieReference::ChooseOptions() {
    copyOnSave_ = 0;
    return false;
}

// The caller gets its own allocation, so it stays valid when the movie's table is replaced.
void TMovieReference::GetColorTable(uint32_t** entries, int16_t* count) {
    if (colorCount_ == kUnknownColorCount) RaiseFailure(kFailGeneral, 0);
    *count = colorCount_;
    *entries = nullptr;
    if (colorCount_ <= 0) return;
    const size_t bytes = sizeof(uint32_t) * static_cast<size_t>(colorCount_);
    *entries = static_cast<uint32_t*>(FailIfNull(AllocateMemory(static_cast<int32_t>(bytes))));
    std::memcpy(*entries, colorTable_, bytes);
}

// The old table is freed first, so the entries passed must not be the table already held. A count
// of 0 or less stores no pointer.
void TMovieReference::SetColorTable(uint32_t* entries, int16_t count) {
    if (colorTable_ != nullptr) FreeMemory(colorTable_);
    colorTable_ = count > 0 ? entries : nullptr;
    colorCount_ = count;
}

void TMovieReference::DeleteFiles(const RString& path) {
    FileSpecOf(path)->Delete();
}

TMovieReference* TMovieReference::Clone() {
    // The copy is held by the smart pointer until its path is set, so leaving early by an
    // exception deletes it.
    std::unique_ptr<TMovieReference> copy(FailIfNull(NewOfSameKind()));
    copy->SetPath(path_);
    return copy.release();
}

void TMovieReference::ReadTag(uint32_t tag, RStream& stream) {
    if (tag != kPathTag) return RStreamable::ReadTag(tag, stream);
    RString255 path;
    TaggedText::GetStringInto(stream, path);
    SetPath(path);
}

void TMovieReference::WriteFields(RStream& stream) {
    TaggedText::PutTokenString(stream, kPathTag, path_);
}

void TMovieReference::GetFileTypeRecord(FileTypeRecord& record, bool allTypes) const {
    CopyMovieFileTypeRecord(fileType_, record, allTypes);
}

int32_t TMovieReference::FrameNumberAt(int32_t time) {
    return time <= startTime_ ? 1 : TimeToFrame(time);
}

int32_t TMovieReference::FrameStartTime(int32_t frame) {
    return frame == 1 ? startTime_ : FrameToTime(frame);
}

// Lands one unit after the start of the neighbouring frame. If a kind has frames of 100 units from
// 0, time 250 is in frame 3, so forward gives 301 and back gives 101. The sums use 64 bits so that
// the added 1 cannot overflow before the limits are applied.
int32_t TMovieReference::StepTime(int32_t time, bool forward) {
    const int32_t frame = FrameNumberAt(time);
    if (forward) {
        const int64_t next = int64_t{FrameStartTime(frame + 1)} + 1;
        return next > endTime_ ? endTime_ : static_cast<int32_t>(next);
    }
    const int64_t previous = int64_t{FrameStartTime(frame - 1)} + 1;
    return previous < startTime_ ? startTime_ : static_cast<int32_t>(previous);
}

void CopyMovieFileTypeRecord(const FileTypeRecord& from, FileTypeRecord& to, bool allTypes) {
    to.CopyFrom(from);
    // Extensions are numbered from 1. The reduced record is built apart and carries over only the
    // name, the type code and the first extension.
    if (!allTypes && from.CountExtensions() > 1) {
        FileTypeRecord first;
        first.SetName(from.GetName().GetBuffer());
        first.SetTypeCode(from.GetTypeCode());
        first.AddExtension(from.GetExtension(1));
        to.CopyFrom(first);
    }
    // Set last, so that it holds whichever record was copied.
    to.SetDocumentKind(TMovieReference::kMovieDocumentKind);
}
