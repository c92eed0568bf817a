/*
 * Presents a run of numbered image files as a movie in which each file lasts kFrameDuration and is
 * decoded by a format plug-in. SetPath must come first: it works out the time range from the file
 * numbers and reads the first frame for size and depth. Times are turned into file numbers by
 * FileNumberAt and into names by MakeFrameName, and ReadFrame decodes the file. Drawing goes
 * through one cached frame. Saving, deleting and checking targets walk the same range of numbers
 * over another path.
 */
#include "images/movies/ImageSequenceMovie.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>

#include "foundation/failure/Failure.h"
#include "foundation/files/FileTypes.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/memory/Memory.h"
#include "foundation/resources/ResourceStrings.h"
#include "framework/drawing/PortSaver.h"
#include "framework/progress/ProgressTask.h"
#include "framework/views/RView.h"
#include "framework/windows/RWindow.h"
#include "images/Image.h"
#include "images/ImageDrawing.h"
#include "images/PersistentImage.h"
#include "images/app/ImageAlerts.h"
#include "images/app/ImageApplication.h"
#include "images/documents/ImageOperations.h"
#include "images/movies/SequenceNames.h"
#include "images/plugins/FormatRunners.h"
#include "images/plugins/PlugInRecord.h"
#include "images/plugins/PlugInSaveFile.h"
#include "platform/windows/RNativeWindow.h"
#include "winsys/api/WinsysPaths.h"

namespace {

constexpr int16_t kSequenceNames = 6009;
constexpr int16_t kNoFormatOptionsAlert = 6009;
constexpr int16_t kFrameDrawMode = 5;
constexpr size_t kCopyBlockSize = 16384;

bool FileExists(const RString& path) {
    std::unique_ptr<RFileSpec> file(FailIfNull(NewFileSpec()));
    file->SetPath(path.GetBuffer(), false);
    return file->Exists();
}

// Copies the source's bytes to the target through a new file renamed over it, so that a
// failing copy leaves the target as it was.
void CopyThroughNewFile(const RString& source, const RString& target) {
    std::string posix;
    if (ResolveWin32Path(source.GetBuffer(), posix) != 0) RaiseFailure(kFailFileNotFound, 0);
    const int input = ::open(posix.c_str(), O_RDONLY | O_CLOEXEC);
    if (input < 0) RaiseFailure(kFailFileNotFound, 0);
    // The failure is caught so that the input descriptor is closed on either way out, then raised
    // again below with its code and message.
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        SaveThroughTemporaryFile(target.GetBuffer(), [input](int output) {
            char block[kCopyBlockSize];
            for (;;) {
                const ssize_t got = ::read(input, block, sizeof block);
                if (got < 0) RaiseFailure(kFailIO, 0);
                if (got == 0) return;
                // A write may take fewer bytes than asked, so the loop goes on from where it
                // stopped until the block is out.
                for (ssize_t done = 0; done < got;) {
                    const ssize_t put = ::write(output, block + done, static_cast<size_t>(got - done));
                    if (put <= 0) RaiseFailure(kFailIO, 0);
                    done += put;
                }
            }
        });
    });
    ::close(input);
    if (failure) RaiseFailure(failure->code, failure->message);
}

// The movie interface hands over TTiledImage, but the frame reader needs a TImage; another kind
// raises instead of being cast blindly.
TImage& RequireImage(TTiledImage& image) {
    auto* target = dynamic_cast<TImage*>(&image);
    if (target == nullptr) RaiseFailure(kFailGeneral, 0);
    return *target;
}

}  // namespace

// Starts from the format's own file type, then gives it a name of its own, built from two resource
// strings around the format's name.
void SetupSequenceFileType(const PlugInRecord& format, FileTypeRecord& record) {
    format.FillFileTypeRecord(record, false);
    RString255 before;
    RString255 after;
    ReadResourceString(before, kSequenceNames, 1);
    ReadResourceString(after, kSequenceNames, 2);
    std::string name(before.GetBuffer());
    name += format.GetName().GetBuffer();
    name += after.GetBuffer();
    // The name is cut to 31 bytes.
    name.resize(std::min<size_t>(name.size(), 31));
    record.SetName(name.c_str());
    // The last character of the type code becomes '#', so 'TIFF' would turn into 'TIF#'. The first
    // three stay, so formats that differ only in the fourth character get the same code.
    record.SetTypeCode((record.GetTypeCode() & 0xFFFFFF00u) | '#');
}

// Works on its own clone of the format, which the destructor deletes, so the caller's record may
// go away.
TImageSequenceMovie::TImageSequenceMovie(const PlugInRecord& format)
    : format_(FailIfNull(format.Clone())) {
    SetupSequenceFileType(*format_, fileType_);
}

TImageSequenceMovie::~TImageSequenceMovie() {
    delete cachedFrame_;
    delete format_;
}

void TImageSequenceMovie::SetPath(const RString& path) {
    TMovieReference::SetPath(path);
    frameRate_ = kSequenceFrameRate;
    timeScale_ = kTimeScale;
    // ParseFrameNumber also sets unnumbered_, which the next line and MakeFrameName read, so it
    // has to run first.
    startTime_ = ParseFrameNumber(path) * kFrameDuration;
    // The end is exclusive: with files 5 to 9 present, the first missing number is 10 and the end
    // is 10 durations. Both times must be set before CacheFrame, whose file lookup clamps to them.
    endTime_ = unnumbered_ != 0 ? startTime_ : FindFirstMissingNumber() * kFrameDuration;
    CacheFrame(startTime_);
    width_ = static_cast<int16_t>(cachedFrame_->GetWidth());
    height_ = static_cast<int16_t>(cachedFrame_->GetHeight());
    depth_ = cachedFrame_->GetDepth();
}

TMovieReference* TImageSequenceMovie::NewOfSameKind() {
    return new TImageSequenceMovie(*format_);
}

// Times outside the movie show its first or last file. With files 5 to 9, a time past the end is
// pulled back to one unit before 10 durations, which divides to 9. The inner max covers a movie
// whose end equals its start, where the upper bound would otherwise fall below the lower one.
int32_t TImageSequenceMovie::FileNumberAt(int32_t time) const {
    return std::clamp(time, startTime_, std::max(startTime_, endTime_ - 1)) / kFrameDuration;
}

// Steps back from the exclusive end to the last file. The max keeps an empty range from ending
// before it starts, so loops over the numbers run at least once.
int32_t TImageSequenceMovie::LastNumber() const {
    return std::max(FirstNumber(), endTime_ / kFrameDuration - 1);
}

void TImageSequenceMovie::SaveAs(RFileSpec& target, ProgressTask* progress, bool) {
    RString255 targetPath;
    target.GetPath(targetPath);
    for (int32_t n = FirstNumber(); n <= LastNumber(); ++n) {
        RString255 source;
        RString255 copy;
        MakeFrameName(n, path_, source);
        MakeFrameName(n, targetPath, copy);
        // The target is pointed at the first copy, since the numbered name may differ from the
        // path it came with. The names of the copies still derive from targetPath, read before
        // this change.
        if (n == FirstNumber()) target.SetPath(copy.GetBuffer(), false);
        if (progress != nullptr) progress->SetStep((n - FirstNumber() + 1) * kFrameDuration);
        // Each file is replaced on its own, so a failure midway leaves the files copied before it
        // in place.
        CopyThroughNewFile(source, copy);
    }
}

// Runs the options dialog on a clone, with the cached frame as the sample image. The clone
// replaces format_ only if it comes back with a saved handle; otherwise the earlier options stay,
// and the answer is still true if there were some.
bool TImageSequenceMovie::ChooseOptions() {
    copyOnSave_ = 0;
    if (cachedFrame_ == nullptr) CacheFrame(startTime_);
    std::unique_ptr<PlugInRecord> clone(format_->Clone());
    AskFormatOptions(*clone, *cachedFrame_, FormatCallOptionsFor(*cachedFrame_, nullptr));
    if (clone->GetSavedHandle() != nullptr) {
        // Cloned before the old record is deleted, so a failing clone leaves format_ usable.
        PlugInRecord* chosen = clone->Clone();
        delete format_;
        format_ = chosen;
    }
    if (format_->GetSavedHandle() == nullptr) AskAlert(kNoFormatOptionsAlert);
    return format_->GetSavedHandle() != nullptr;
}

// Decodes the file into a temporary image and hands its tiles to the target. With allocate the
// target is set up anew to the file's size, depth and planes; without it the target must already
// have the file's width and height, or the read raises.
void TImageSequenceMovie::ReadFrame(TTiledImage& image, int32_t time, bool allocate) {
    TImage& target = RequireImage(image);
    TImageApplication* application = FailIfNull(GetImageApplication());
    RString255 name;
    MakeFrameName(FileNumberAt(time), path_, name);
    // A target that has no cache yet is read through the application's.
    TileCache* cache = target.GetCache() != nullptr ? target.GetCache() : application->GetTileCache();
    std::unique_ptr<TPersistentImage> read(new TPersistentImage);
    std::unique_ptr<PlugInRecord> clone(format_->Clone());
    OpenWithFormatPlugIn(*clone, *read, cache, name.GetBuffer(),
                         FormatCallOptionsFor(target, nullptr));
    if (allocate) {
        target.Setup(application->GetTileCache(), read->GetWidth(), read->GetHeight(),
                     RGB16{0xFFFF, 0xFFFF, 0xFFFF}, read->GetDepth(), read->GetPlaneCount());
    } else if (target.GetWidth() != read->GetWidth() || target.GetHeight() != read->GetHeight()) {
        RaiseFailure(kFailGeneral, 0);
    }
    target.TakeTilesFrom(*read);
    // The colour table is taken from the first frame read while the count is unknown; later frames
    // leave it alone.
    if (colorCount_ != kUnknownColorCount) return;
    const int16_t count = target.GetColorCount();
    uint32_t* entries = nullptr;
    if (count > 0) {
        const auto bytes = static_cast<int32_t>(sizeof(uint32_t) * static_cast<size_t>(count));
        entries = static_cast<uint32_t*>(FailIfNull(AllocateMemory(bytes)));
        std::copy_n(target.GetColorTable(), count, entries);
    }
    SetColorTable(entries, std::max<int16_t>(count, 0));
}

int32_t TImageSequenceMovie::TimeToFrame(int32_t time) {
    // Frames count from 1: the start time gives frame 1, and one duration later gives frame 2,
    // whatever number the first file carries.
    return (time - startTime_) / kFrameDuration + 1;
}

int32_t TImageSequenceMovie::FrameToTime(int32_t frame) {
    // Calculated in 64 bits because a large frame number times the duration can exceed 32; the
    // clamp then brings it into range.
    const int64_t time = int64_t{startTime_} + (int64_t{frame} - 1) * kFrameDuration;
    return static_cast<int32_t>(std::clamp<int64_t>(time, INT32_MIN, INT32_MAX));
}

// Decodes the first frame into a throwaway image if no table is known yet, because ReadFrame
// records the table as a side effect.
void TImageSequenceMovie::GetColorTable(uint32_t** entries, int16_t* count) {
    if (colorCount_ == kUnknownColorCount) {
        std::unique_ptr<TImage> frame(new TImage);
        ReadFrame(*frame, startTime_, true);
    }
    TMovieReference::GetColorTable(entries, count);
}

// The new frame is read completely before the old one is deleted, so a file that cannot be read
// leaves the cached frame and its time as they were.
void TImageSequenceMovie::CacheFrame(int32_t time) {
    std::unique_ptr<TImage> frame(new TImage);
    ReadFrame(*frame, time, true);
    delete cachedFrame_;
    cachedFrame_ = frame.release();
    cachedTime_ = time;
}

void TImageSequenceMovie::DrawFrame(RView& view, int32_t time) {
    // Frames are cached by their file: times 100 ms apart may still show one file, and
    // times closer than that two.
    if (cachedFrame_ == nullptr || FileNumberAt(time) != FileNumberAt(cachedTime_))
        CacheFrame(time);
    RWindow* window = view.GetWindow();
    // Document windows take the name of the file on show as their title. This happens before the
    // focus test, so the title follows the frame even when nothing can be drawn.
    if (window != nullptr && window->GetSpec().kind == NativeWindowSpec::kDocument) {
        RString255 path;
        MakeFrameName(FileNumberAt(time), path_, path);
        std::unique_ptr<RFileSpec> file(FailIfNull(NewFileSpec()));
        file->SetPath(path.GetBuffer(), false);
        RString255 name;
        file->GetName(name);
        window->SetTitle(name);
    }
    PortSaver saver(&view);
    if (!view.Focus(true)) return;
    LongRect extent;
    view.GetExtent(&extent);
    ShortRect destination;
    view.LocalToWindowRect(extent, &destination);
    // ShortRect takes its sides as top, left, bottom, right, hence height before width. The whole
    // frame is scaled to the view's extent.
    const ShortRect whole{0, 0, static_cast<int16_t>(cachedFrame_->GetHeight()),
                          static_cast<int16_t>(cachedFrame_->GetWidth())};
    if (RGDPort* port = view.GetPort())
        CopyImageRect(*cachedFrame_, port, whole, destination, kFrameDrawMode, false);
}

// Deletes the names that this movie's number range gives for the path, which need not be the
// movie's own.
void TImageSequenceMovie::DeleteFiles(const RString& path) {
    for (int32_t n = FirstNumber(); n <= LastNumber(); ++n) {
        RString255 name;
        MakeFrameName(n, path, name);
        TMovieReference::DeleteFiles(name);
    }
}

// Request 2 answers whether at least one of the target names already exists, stopping at the first
// hit. Other requests get true without touching the disk.
bool TImageSequenceMovie::CheckTargetFiles(int32_t request, const RString& path) {
    if (request != 2) return true;
    for (int32_t n = FirstNumber(); n <= LastNumber(); ++n) {
        RString255 name;
        MakeFrameName(n, path, name);
        if (FileExists(name)) return true;
    }
    return false;
}

int32_t TImageSequenceMovie::ParseFrameNumber(const RString& path) {
    bool unnumbered = false;
    const int32_t number = ReadSequenceNumber(path, unnumbered);
    unnumbered_ = unnumbered ? 1 : 0;
    return number;
}

// Probes the disk number by number and stops at the first gap, so with files 1, 2 and 4 the movie
// ends after 2. If no gap turns up, the answer is one past the last allowed number, which keeps
// the end exclusive.
int32_t TImageSequenceMovie::FindFirstMissingNumber() {
    for (int32_t n = FirstNumber(); n <= kLastSequenceNumber; ++n) {
        RString255 name;
        MakeFrameName(n, path_, name);
        if (!FileExists(name)) return n;
    }
    return kLastSequenceNumber + 1;
}

void TImageSequenceMovie::MakeFrameName(int32_t number, const RString& path, RString& name) const {
    // An unnumbered movie has a single file, so each number maps to the path itself.
    if (unnumbered_ != 0) return name.Assign(path);
    ReplaceSequenceNumber(number, path, name);
}
