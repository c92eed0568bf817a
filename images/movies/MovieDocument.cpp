/*
 * Shows an open movie in a window and saves it, either through the movie itself or through a
 * writer for another format. A null writer_ means that the movie saves itself. The save dialog's
 * requests choose the writer in SaveDialogHook, BeforeWrite stops playback and finds a writer if
 * none was chosen, and WriteWholeDocument does the saving. ReopenMovie then moves the document to
 * the saved file where that differs. The document owns the movie and the writer but only borrows
 * the window and player, whose pointers are cleared when the window goes.
 */
#include "images/movies/MovieDocument.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "foundation/failure/Failure.h"
#include "foundation/files/FileTypes.h"
#include "foundation/files/FourCharCode.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/memory/Memory.h"
#include "framework/dialogitems/RStaticText.h"
#include "framework/documents/DocumentCodes.h"
#include "framework/documents/FileReplacement.h"
#include "framework/documents/RFileHandler.h"
#include "framework/progress/ProgressTask.h"
#include "framework/views/ViewServer.h"
#include "images/Image.h"
#include "images/app/ImageAlerts.h"
#include "images/app/ImageApplication.h"
#include "images/movies/ImageSequenceMovie.h"
#include "images/movies/MovieController.h"
#include "images/movies/MoviePlayer.h"
#include "images/movies/MovieReference.h"
#include "images/movies/MovieWriter.h"

namespace {

constexpr int16_t kNoOptionsAlert = 6009;
constexpr int32_t kRequestOptions = 1;
constexpr int32_t kRequestType = 2;
constexpr int16_t kOptionsChannels = 3;
constexpr int16_t kOptionsBitsPerChannel = 8;
constexpr int16_t kDeepestIndexedDepth = 8;
constexpr char kSavingTitle[] = "Saving Movie ...";

TImageApplication& Application() {
    return *FailIfNull(GetImageApplication());
}

// The colour table the movie's frames carry, freed with it.
struct ColorTableCopy {
    ~ColorTableCopy() {
        if (entries != nullptr) FreeMemory(entries);
    }
    uint32_t* entries = nullptr;
    int16_t count = 0;
};

}  // namespace

// Takes over the movie, which must not be null; the destructor releases it.
TMovieDocument::TMovieDocument(RFileSpec* file, TMovieReference* movie)
    : TCommonDocument(file, false), movie_(FailIfNull(movie)) {}

TMovieDocument::~TMovieDocument() {
    delete writer_;
    movie_->DeleteOwner();
}

void TMovieDocument::MakeWindows(bool) {
    // A second call finds the player set and opens no second window.
    if (!Application().ShowsDocumentWindows() || player_ != nullptr) return;
    RWindow* window = GetViewServer().CreateViewsByID(kWindowTemplate, this);
    if (window == nullptr) RaiseFailure(kFailNullObject, 0);
    auto* player = dynamic_cast<TMoviePlayerView*>(window->FindSubview(kPlayerIdentifier));
    if (player == nullptr) {
        delete window;
        RaiseFailure(kFailNullObject, 0);
    }
    FillMovieInfo(*movie_, *window);
    // Both pointers are stored only once the player has been found; a window without one is
    // deleted above and never remembered here.
    window_ = window;
    player_ = player;
    auto* magnification = dynamic_cast<RStaticText*>(window->FindSubview(kMagnificationIdentifier));
    if (auto* view = dynamic_cast<TMovieView*>(player_->GetMovieView()))
        view->SetMagnificationText(magnification, false);
    player_->SetMovie(movie_, true, false);
    window->Open();
    window->BringToFront();
}

void TMovieDocument::Open(bool keepClosed) {
    TCommonDocument::Open(keepClosed);
    // There is no player when the application shows no document windows.
    if (player_ != nullptr) player_->Redraw(true);
}

void TMovieDocument::CloseDocument() {
    TCommonDocument::CloseDocument();
    window_ = nullptr;
    player_ = nullptr;
}

void TMovieDocument::RemoveWindow(RWindow* window) {
    // Compared and cleared before the base class is called, while the window pointer is still
    // known to be good.
    if (window == window_) {
        window_ = nullptr;
        player_ = nullptr;
    }
    TCommonDocument::RemoveWindow(window);
}

void TMovieDocument::ReadWholeDocument(RFileSpec* file, uint32_t) {
    RString255 path;
    file->GetPath(path);
    // No movie data is read here: the movie is given its path and does its own reading.
    movie_->SetPath(path);
}

int32_t TMovieDocument::CountFrames() const {
    // Duration times rate over time scale, in 64 bits so that the product cannot overflow: 0 to
    // 2500 at 10 frames a second and a scale of 1000 is 25 frames. A scale of 0 counts as 1.
    const int64_t frames = (int64_t{movie_->GetEndTime()} - movie_->GetStartTime()) *
                           movie_->GetFrameRate() / std::max(movie_->GetTimeScale(), 1);
    return static_cast<int32_t>(std::clamp<int64_t>(frames, 0, INT32_MAX));
}

bool TMovieDocument::SavesOneFile() const {
    const TMovieWriter* writer = writer_;
    // With a writer set, its type decides, because the save goes out in the writer's format and
    // not the movie's.
    const uint32_t type =
        writer != nullptr ? writer->GetFileType().GetTypeCode() : movie_->GetFileType().GetTypeCode();
    return !IsSequenceFileType(type);
}

void TMovieDocument::WriteWholeDocument(RFileSpec* file, uint32_t type) {
    const PointerList& windows = Application().GetWindows();
    for (int32_t i = 1; i <= windows.Count(); ++i) static_cast<RWindow*>(windows.At(i))->UpdateNow();
    // Through a writer the progress is counted in movie time, matching the steps
    // WriteThroughWriter reports; otherwise the movie gives its own total.
    const int32_t total = writer_ != nullptr ? movie_->GetEndTime() - movie_->GetStartTime()
                                             : movie_->GetSaveProgressTotal();
    ProgressTask progress(total, kSavingTitle, true);
    progress.Start();
    // One file is written whole beside the target and then takes its place; a sequence's
    // frames each do that themselves.
    RString255 target;
    file->GetPath(target);
    // A name in here means that a new file exists and has not yet taken the target's place. It
    // stays empty for a sequence.
    RString255 temporary;
    if (SavesOneFile()) {
        CreateFileBeside(*file, temporary);
        file->SetPath(temporary.GetBuffer(), false);
    }
    // The failure is held back so that the progress is finished, the new file discarded and the
    // file specification pointed at the target again; only then is it raised.
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        if (writer_ == nullptr)
            movie_->SaveAs(*file, &progress, true);
        else
            WriteThroughWriter(*file, progress);
        if (temporary.GetByteLength() != 0) {
            ReplaceWithFile(temporary, target);
            file->SetPath(target.GetBuffer(), false);
            // Emptied last, so that a failure in the replacement still leads to the discarding
            // below.
            temporary.AssignNulTerminated("");
        }
    });
    progress.Finish();
    if (temporary.GetByteLength() != 0) {
        DiscardNewFile(temporary);
        file->SetPath(target.GetBuffer(), false);
    }
    if (failure) RaiseFailure(failure->code, failure->message);
    // A save in another movie format shows the saved movie from now on.
    if (writer_ != nullptr && Application().FindMovieKindByType(type) != nullptr) {
        RString255 saved;
        // For a sequence this is the first frame's file, where WriteThroughWriter left the
        // specification.
        file->GetPath(saved);
        SetChangeCount(0);
        ReopenMovie(saved);
    }
}

void TMovieDocument::WriteThroughWriter(RFileSpec& file, ProgressTask& progress) {
    TMovieWriter& writer = *writer_;
    const int32_t start = movie_->GetStartTime();
    const int32_t end = movie_->GetEndTime();
    // At least 1 ms a frame, however high the rate.
    const int32_t step = std::max(movie_->GetTimeScale() / std::max<int16_t>(movie_->GetFrameRate(), 1), 1);
    int16_t depth = movie_->GetDepth();
    if (depth == 16 || depth == 24) depth = 32;
    RString255 path;
    file.GetPath(path);
    // The count must come before Begin: a sequence writer refuses it while writing and takes the
    // padding of its names from it.
    writer.SetFrameCount(CountFrames());
    writer.Begin(path, movie_->GetWidth(), movie_->GetHeight(), movie_->GetFrameRate(), false);
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        ColorTableCopy colors;
        // Fetched once and then put on every frame; deeper movies are written without a table.
        if (depth <= kDeepestIndexedDepth) movie_->GetColorTable(&colors.entries, &colors.count);
        int32_t frame = 1;
        // The time is 64-bit so that the last addition cannot overflow when the movie ends near
        // the 32-bit limit. The end itself is not written, and frames are numbered from 1.
        for (int64_t t = start; t < end; t += step, ++frame) {
            TImage image;
            movie_->ReadFrame(image, static_cast<int32_t>(t), true);
            if (depth <= kDeepestIndexedDepth && colors.count > 0)
                image.SetColorTable(colors.entries, colors.count);
            writer.WriteFrame(image, frame);
            progress.SetStep(static_cast<int32_t>(t - start));
        }
    });
    // Reached after a failure too, so the writer does not stay in its writing state.
    writer.End(true);
    if (failure) RaiseFailure(failure->code, failure->message);
    RString255 first;
    // A sequence has no file under the plain target name, so the specification is moved to its
    // first frame. For a single file the caller sets the target again after the replacement.
    writer.GetFramePath(first, 1);
    file.SetPath(first.GetBuffer(), false);
}

void TMovieDocument::ReopenMovie(const RString& path) {
    std::unique_ptr<RFileSpec> file(FailIfNull(NewFileSpec()));
    file->SetPath(path.GetBuffer(), false);
    TMovieReference* kind = Application().FindMovieKindForFile(*file);
    if (kind == nullptr) RaiseFailure(kFailNullObject, 0);
    // The kind found belongs to the application and serves only as a pattern. The new movie is
    // opened before the old one is touched, so a file that cannot be opened leaves the document
    // with its present movie.
    std::unique_ptr<TMovieReference> movie(FailIfNull(kind->NewOfSameKind()));
    movie->SetPath(path);
    TMovieReference* old = movie_;
    movie_ = movie.release();
    if (player_ != nullptr) {
        // The player is switched before the old movie is released, so that it does not go on using
        // a movie that is gone.
        player_->SetMovie(movie_, false, false);
        player_->Redraw(true);
    }
    old->DeleteOwner();
}

void TMovieDocument::DocumentSaved(const RString& name) {
    RFileSpec* file = GetFileHandler() != nullptr ? GetFileHandler()->GetFileSpec() : nullptr;
    if (file != nullptr) {
        RString255 documentPath;
        RString255 moviePath;
        file->GetPath(documentPath);
        movie_->GetPath(moviePath);
        // Equal paths, as after a plain save or when WriteWholeDocument has already reopened the
        // movie, need no second opening.
        if (!EqualsIgnoringCase(documentPath, moviePath)) ReopenMovie(documentPath);
    }
    TCommonDocument::DocumentSaved(name);
}

void TMovieDocument::AddFileTypes(int32_t command, PointerList* list) {
    Application().AddFileTypesOfMovies(command, list);
}

bool TMovieDocument::AddsToRecentFiles(int32_t command, uint32_t type) {
    // A type that can be written but not opened as a movie is kept off the list.
    return TCommonDocument::AddsToRecentFiles(command, type) &&
           Application().FindMovieKindByType(type) != nullptr;
}

void TMovieDocument::BeforeWrite(RFileSpec*, int32_t command, bool, uint32_t type) {
    if (player_ != nullptr)
        if (TMovieControllerBase* controller = player_->GetController()) controller->Stop();
    GetFileHandler()->SetSaveMode(command == kCommandSave ? 0 : 2);
    // A writer chosen in the save dialog is kept, as it may carry options. Otherwise one is looked
    // up by type and cloned, since the original stays with the application.
    if (type != movie_->GetFileType().GetTypeCode() && writer_ == nullptr)
        if (TMovieWriter* writer = Application().FindMovieWriterByType(type))
            ReplaceWriter(writer->Clone());
}

// Takes over the writer. It must not be given the writer already held, which is deleted first;
// null returns saving to the movie itself.
void TMovieDocument::ReplaceWriter(TMovieWriter* writer) {
    delete writer_;
    writer_ = writer;
}

int32_t TMovieDocument::SaveOptions(int32_t reason, int32_t, const PointerList*, uint32_t type) {
    return SaveDialogHook(reason, type);
}

// Answers 0 when the request was dealt with and 1 when not. Leaving an options dialog counts as
// dealt with, whatever its result, because that result is not looked at.
int32_t TMovieDocument::SaveDialogHook(int32_t request, uint32_t type) {
    if (request == kRequestOptions) {
        if (writer_ != nullptr && writer_->HasOptionsDialog()) {
            writer_->ChooseOptions(kOptionsChannels, kOptionsBitsPerChannel);
            return 0;
        }
        if (writer_ == nullptr && movie_->HasOptions()) {
            movie_->ChooseOptions();
            return 0;
        }
        AskAlert(kNoOptionsAlert);
        return 1;
    }
    if (request != kRequestType || type == kAnyFileType) return 1;
    FileTypeRecord own;
    movie_->GetFileTypeRecord(own, true);
    // The movie's own format needs no writer, so one left from an earlier choice is dropped.
    if (own.HasExtension(type)) {
        ReplaceWriter(nullptr);
        return 0;
    }
    bool matched = false;
    const PointerList& writers = Application().GetMovieWriters();
    // The list counts from 1 and is searched to its end: when several writers match, each replaces
    // the one before and the last stays.
    for (int32_t i = 1; i <= writers.Count(); ++i) {
        auto* writer = static_cast<TMovieWriter*>(writers.At(i));
        FileTypeRecord record;
        writer->GetFileTypeRecord(record, true);
        if (!record.HasExtension(type) && record.GetTypeCode() != type) continue;
        ReplaceWriter(nullptr);
        std::unique_ptr<TMovieWriter> copy(FailIfNull(writer->Clone()));
        // CheckSaveName may ask this writer about existing files before anything is written, and a
        // sequence writer needs the real count to know which names to test.
        copy->SetFrameCount(CountFrames());
        ReplaceWriter(copy.release());
        matched = true;
    }
    return matched ? 0 : 1;
}

bool TMovieDocument::CheckSaveName(int32_t request, const RString& path) {
    // The writer names its files in its own way, so it has to answer for them when there is one.
    if (writer_ != nullptr) return writer_->CheckTargetFiles(request, path);
    return movie_->CheckTargetFiles(request, path);
}

void TMovieDocument::DeleteScratchFile() {
    TImageApplication* application = GetImageApplication();
    // Without a name the path would be that of the scratch folder itself, which must not reach
    // DeleteFiles.
    if (application == nullptr || scratchName_.GetByteLength() == 0) return;
    RString255 path;
    application->GetScratchFolderPath(path);
    path.Append(scratchName_);
    // The movie does the deleting because it knows which files belong to it: a sequence has one
    // for each frame.
    movie_->DeleteFiles(path);
}

namespace {

RDocument* NewMovieDocument(RFileSpec* file, TMovieReference* movie) {
    return new TMovieDocument(file, movie);
}

}  // namespace

void InstallMovieDocuments() {
    // Lets code that holds only the makers create movie documents; each new document takes over
    // the movie it is given.
    GetImageLayerMakers().newMovieDocument = NewMovieDocument;
}
