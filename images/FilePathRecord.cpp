/*
 * Keeps the path of an image's pixel file and turns it into loaded pixels. ReadTag fills the
 * working path and the absolute path, and Relocate tries them in that order through one file spec.
 * When neither leads to a loadable file, AskForFile puts the user's choice into the same spec and
 * Relocate tries again. WriteFields derives both stored forms from the working path alone.
 */
#include "images/FilePathRecord.h"

#include <cstring>
#include <memory>
#include <string>

#include "foundation/failure/Failure.h"
#include "foundation/files/FileTypes.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/streams/RStream.h"
#include "foundation/text/TaggedText.h"
#include "foundation/threads/RThreadScheduler.h"
#include "framework/application/RApplication.h"
#include "images/PersistentImage.h"
#include "platform/dialogs/WinFindFileDialog.h"

namespace {

constexpr uint32_t kAbsolutePathTag = FourCharCode("Apth");
constexpr uint32_t kRelativePathTag = FourCharCode("Rpth");
constexpr uint32_t kPathRecordTag = FourCharCode("FPth");
constexpr int32_t kImageFileKind = 21;
constexpr int16_t kFindPromptList = 5200;
constexpr int16_t kQuietWorkerList = 9270;
// 35522 in the failure's 16 bits.
constexpr auto kMissingFileInQueue = static_cast<int16_t>(35522);

std::string IndexedString(int16_t list, int16_t item) {
    auto lookup = GetFoundationHooks().alerts.getIndexedString;
    return lookup != nullptr ? lookup(list, item) : std::string();
}

const char* CurrentThreadName() {
    RThreadScheduler* scheduler = GetThreadScheduler();
    RWorkerThread* thread = scheduler != nullptr ? scheduler->GetCurrentThread() : nullptr;
    return thread != nullptr ? thread->GetName() : "";
}

// The caller owns the returned spec. Without an application object, a plain spec from NewFileSpec
// serves instead.
RFileSpec* MakeSpec(const char* path) {
    RApplication* application = GetApplication();
    RFileSpec* spec = application != nullptr ? application->MakeFileSpec(0) : NewFileSpec();
    FailIfNull(spec);
    spec->SetPath(path, false);
    return spec;
}

// Frees the list on the ways out of AskForFile, including its early returns. It must not be
// copied, because both copies would free the same list.
struct FileTypeList {
    ~FileTypeList() { FreeFileTypeList(list); }
    PointerList* list = new PointerList;
};

enum class Answer { kChosen, kGiveUp };

// Asks where the file went; a chosen path goes into the file spec.
Answer AskForFile(RFileSpec& spec) {
    // Tested before any dialog is built, so the batch queue does not stop to wait for an answer.
    // The code raised is 35522 - 65536 = -30014 as a signed 16-bit number.
    if (std::strcmp(CurrentThreadName(), kQueueWorkerName) == 0) {
        RaiseFailure(kMissingFileInQueue, 0);
        return Answer::kGiveUp;
    }
    FileTypeList types;
    if (RApplication* application = GetApplication())
        application->GetFileTypes(kImageFileKind, types.list);
    RString255 name;
    spec.GetName(name);
    const std::string prompt =
        IndexedString(kFindPromptList, 1) + name.GetBuffer() + IndexedString(kFindPromptList, 2);
    std::unique_ptr<RWinFindFileDialog> dialog(NewWinFindFileDialog(types.list, prompt.c_str()));
    FailIfNull(dialog.get());
    dialog->Run(&spec);
    const std::string quietWorker = IndexedString(kQuietWorkerList, 1);
    // A missing list string leaves quietWorker empty, and the emptiness test then keeps a cancel
    // from counting as quiet.
    const bool quiet = !quietWorker.empty() && quietWorker == CurrentThreadName();
    if (dialog->cancelled != 0 && !quiet) {
        RaiseFailure(0, 0);
        return Answer::kGiveUp;
    }
    if (dialog->cancelled != 0 || dialog->skipped != 0) return Answer::kGiveUp;
    spec.SetPath(dialog->foundPath.GetBuffer(), false);
    return Answer::kChosen;
}

}  // namespace

uint32_t TFilePathRecord::GetTag() const {
    return kPathRecordTag;
}

void TFilePathRecord::ReadTag(uint32_t tag, RStream& stream) {
    if (tag == kAbsolutePathTag) {
        TaggedText::GetStringInto(stream, absolutePath_);
    } else if (tag == kRelativePathTag) {
        char path[RStream::kTextLimit + 1] = {};
        stream.ReadName(path);
        // A failed read leaves the earlier working path as it was.
        if (!stream.HasFailed()) path_.AssignNulTerminated(path);
    } else {
        RStreamable::ReadTag(tag, stream);
    }
}

void TFilePathRecord::WriteFields(RStream& stream) {
    TaggedText::PutTokenString(stream, kAbsolutePathTag, path_);
    TaggedText::PutTokenName(stream, kRelativePathTag, path_.GetBuffer());
}

void TFilePathRecord::SetPath(const char* path) {
    path_.AssignNulTerminated(path);
}

void TFilePathRecord::CopyFrom(const TFilePathRecord& record) {
    path_.Assign(record.path_);
}

void TFilePathRecord::Relocate(TPersistentImage& image) {
    // resolved_ is set only after a successful load, so an image that was given up is tried again
    // on the next call.
    if (resolved_ != 0 || path_.GetByteLength() == 0) return;
    std::unique_ptr<RFileSpec> spec(MakeSpec(path_.GetBuffer()));
    if (!spec->Exists()) {
        path_.Assign(absolutePath_);
        spec->SetPath(path_.GetBuffer(), false);
    }
    bool loaded = false;
    // A pass that loads is confirmed at the top of the next one. If the file exists at first, pass
    // one loads it without asking and pass two sets resolved_. If that load fails, pass two asks,
    // loads the chosen file, and pass three confirms it.
    for (bool first = true;; first = false) {
        if (loaded && spec->Exists()) {
            resolved_ = 1;
            return;
        }
        if ((!first || !spec->Exists()) && AskForFile(*spec) == Answer::kGiveUp) break;
        loaded = image.ReadExternalFile(*spec);
        // The copy keeps the argument intact should the call change path_.
        const std::string working = path_.GetBuffer();
        image.SetStorageMode(1, working.c_str());
    }
    image.Allocate(128, 128, 1);
}
