// The application's preferences file.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "foundation/failure/Failure.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/streams/RFileStream.h"
#include "foundation/strings/FixedStrings.h"
#include "framework/application/PreferencesLocation.h"
#include "framework/application/RApplication.h"
#include "framework/documents/FileReplacement.h"

namespace {

constexpr int32_t kPreferencesBufferSize = 0x4000;
constexpr char kFrameKey[] = "AppFrame=";
constexpr char kFilesKey[] = "LastFiles=";
constexpr char kEndFilesKey[] = "EndFiles=";
constexpr char kTooltipsKey[] = "ShowToolTips=";
constexpr char kBackupSuffix[] = ".bak";
constexpr int16_t kMinimisedState = 3;
// 'STR#' 253 item 1: the preferences could not be saved.
constexpr int32_t kPreferencesNotSavedMessage = 253 << 16 | 1;

// Raises -1 unless the next word is the key, byte for byte.
void ExpectKey(RStream& stream, const char* key) {
    char word[32];
    stream.ReadWord(word, sizeof word);
    if (std::strcmp(word, key) != 0) RaiseFailure(kFailGeneral, 0);
}

// The next word as a decimal number within the range; -1 for anything else.
int32_t ReadNumber(RStream& stream, int64_t lowest, int64_t highest) {
    char word[16];
    stream.ReadWord(word, sizeof word);
    const char* digits = word[0] == '-' ? word + 1 : word;
    // A word that fills the buffer went on beyond it.
    const bool whole = std::strlen(word) < sizeof word - 1;
    if (!whole || *digits == '\0' || std::strspn(digits, "0123456789") != std::strlen(digits))
        RaiseFailure(kFailGeneral, 0);
    const long long value = std::strtoll(word, nullptr, 10);
    if (value < lowest || value > highest) RaiseFailure(kFailGeneral, 0);
    return static_cast<int32_t>(value);
}

int16_t ReadShort(RStream& stream) {
    return static_cast<int16_t>(ReadNumber(stream, INT16_MIN, INT16_MAX));
}

void WriteLine(RStream& stream, const char* text) {
    stream.WriteNulTerminated(text);
    StreamNewline(stream);
}

// A new file spec of the path, null when the path names no file.
RFileSpec* NewFileSpecOf(const RString& path) {
    RFileSpec* file = FailIfNull(NewFileSpec());
    if (CatchFailure([&] { file->SetPath(path.GetBuffer(), false); })) {
        delete file;
        return nullptr;
    }
    return file;
}

// Moves a file that did not read out of the way of the next write, over an older backup.
void KeepAsBackup(RFileSpec& file) {
    RString255 path;
    file.GetPath(path);
    RString255 backup(path);
    backup.Append(RString15(kBackupSuffix));
    if (backup.GetByteLength() != path.GetByteLength() + 4) return;
    CatchFailure([&] { ReplaceWithFile(path, backup); });
}

// Writes the preferences into a new file beside the target and renames it over the target.
template <typename Write>
void ReplaceFile(RFileSpec& target, Write write) {
    RString255 targetPath;
    target.GetPath(targetPath);
    RString255 newPath;
    CreateFileBeside(target, newPath);
    std::unique_ptr<RFileSpec> file(NewFileSpec());
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        FailIfNull(file.get())->SetPath(newPath.GetBuffer(), false);
        file->SetOpenMode(RFileSpec::kOpenWrite);
        file->OpenStream(kPreferencesBufferSize);
        write(*FailIfNull(file->GetWriteStream()));
        file->CloseStream();
        ReplaceWithFile(newPath, targetPath);
    });
    if (!failure) return;
    if (file != nullptr) CatchFailure([&] { file->CloseStream(); });
    DiscardNewFile(newPath);
    RaiseFailure(failure->code, failure->message);
}

}  // namespace

void RApplication::WritePreferences(RStream& stream) {
    ShortRect frame;
    GetFrameRect(&frame);
    stream.WriteNulTerminated(kFrameKey);
    for (int16_t edge : {frame.left, frame.top, frame.right, frame.bottom}) {
        stream.Write(" ", 1);
        stream.WriteLong(edge);
    }
    StreamNewline(stream);
    stream.WriteLong(GetFrameShowState());
    StreamNewline(stream);
    WriteLine(stream, kFilesKey);
    for (int32_t i = 1; i <= recentFiles_.Count(); ++i) {
        RString255 path;
        recentFiles_.GetFile(i)->GetFullPath(path);
        StreamWriteString(stream, path);
        stream.Write(" ", 1);
        stream.WriteLong(static_cast<int32_t>(recentFiles_.GetType(i)));
        StreamNewline(stream);
    }
    WriteLine(stream, kEndFilesKey);
    stream.WriteNulTerminated(kTooltipsKey);
    WriteLine(stream, showTooltips_ ? " 1" : " 0");
}

void RApplication::ReadPreferences(RStream& stream) {
    ExpectKey(stream, kFrameKey);
    ShortRect frame;
    frame.left = ReadShort(stream);
    frame.top = ReadShort(stream);
    frame.right = ReadShort(stream);
    frame.bottom = ReadShort(stream);
    const auto state = static_cast<int16_t>(ReadNumber(stream, 1, kMinimisedState));
    SetFrameRect(frame, true);
    // A frame left minimised opens in its place, not minimised.
    if (state != kMinimisedState) SetFrameShowState(state);
    ExpectKey(stream, kFilesKey);
    for (;;) {
        RString255 path;
        StreamReadString(stream, path);
        if (path.GetByteLength() == 0 || std::strcmp(path.GetBuffer(), kEndFilesKey) == 0) break;
        const auto type = static_cast<uint32_t>(ReadNumber(stream, INT32_MIN, INT32_MAX));
        recentFiles_.Append(NewFileSpecOf(path), type);
    }
    recentFiles_.InvalidateMenu();
    ExpectKey(stream, kTooltipsKey);
    showTooltips_ = ReadNumber(stream, INT32_MIN, INT32_MAX) != 0;
}

void RApplication::ReadPreferencesFile() {
    RFileSpec* file = FailIfNull(preferencesFile_);
    if (std::optional<CaughtFailure> failure = CatchFailure([&] {
            file->SetOpenMode(RFileSpec::kOpenRead);
            file->OpenStream(kPreferencesBufferSize);
            ReadPreferences(*FailIfNull(file->GetReadStream()));
        })) {
        CatchFailure([&] { file->CloseStream(); });
        return RaiseFailure(failure->code, failure->message);
    }
    file->CloseStream();
}

void RApplication::LoadPreferences() {
    if (preferencesFile_ == nullptr) preferencesFile_ = NewPreferencesFileSpec();
    const bool exists = HasPreferencesFile();
    if (exists && !CatchFailure([&] { ReadPreferencesFile(); })) return;
    writePreferences_ = true;
    // What a rejected file gave before it failed goes with it.
    recentFiles_.Clear();
    showTooltips_ = true;
    ApplyDefaultFrame();
    if (exists) KeepAsBackup(*preferencesFile_);
}

void RApplication::WritePreferencesFile() {
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        RFileSpec* file = FailIfNull(preferencesFile_);
        ReplaceFile(*file, [&](RStream& stream) { WritePreferences(stream); });
    });
    if (!failure || failure->message == kSilentCancelMessage) return;
    // Writing the preferences never stops the program; a failed report only beeps.
    if (CatchFailure([&] { ReportFailure(failure->code, kPreferencesNotSavedMessage); }))
        GetFoundationHooks().alerts.beep();
}

void RApplication::WriteMissingPreferences() {
    if (!writePreferences_) return;
    writePreferences_ = false;
    WritePreferencesFile();
}

bool RApplication::HasPreferencesFile() {
    return preferencesFile_ != nullptr && preferencesFile_->Exists();
}
