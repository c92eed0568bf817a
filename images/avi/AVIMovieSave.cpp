/*
 * Lets the user choose compression options and saves the movie with them. An accepted dialog
 * clears copyOnSave_, after which SaveAs recompresses through the library instead of leaving the
 * work to the base class. The dialog and the save share streams_ and optionsTable_, so the save
 * uses just what the dialog left there.
 */
#include <optional>

#include "foundation/failure/Failure.h"
#include "foundation/files/RFileSpec.h"
#include "framework/progress/ProgressTask.h"
#include "images/avi/AVIMovie.h"
#include "images/avi/VideoLibraries.h"
#include "winsys/api/WinBase.h"
#include "winsys/api/WinCom.h"
#include "winsys/api/WinRegistry.h"
#include "winsys/api/WinUser.h"

namespace {

constexpr UINT kMovieOptionFlags = ICMF_CHOOSE_KEYFRAME | ICMF_CHOOSE_DATARATE | ICMF_CHOOSE_PREVIEW;
constexpr LONG kClassTextSize = 256;

// The task that the library's save reports to; the callback has no argument to carry it.
ProgressTask* gSaveProgress = nullptr;

BOOL ReportSaveProgress(int percent) {
    if (gSaveProgress != nullptr) gSaveProgress->SetRawProgress(percent, 100);
    // Zero tells the library to carry on, so the save is not cancelled from here.
    return 0;
}

// The class of the AVI file handler as the registry names it; none when any step fails,
// and the library then chooses the handler by the file's extension.
std::optional<CLSID> ReadFileHandlerClass() {
    HKEY keys[3] = {};
    const char* const names[3] = {"avifile", "Extensions", "AVI"};
    HKEY parent = HKEY_CLASSES_ROOT;
    bool opened = true;
    for (int i = 0; i < 3 && opened; ++i) {
        // Each key is opened below the one before it, and the first failure ends the walk. The
        // keys opened until then are still closed below.
        opened = RegOpenKeyA(parent, names[i], &keys[i]) == ERROR_SUCCESS;
        parent = keys[i];
    }
    char text[kClassTextSize] = {};
    LONG size = kClassTextSize;
    opened = opened && RegQueryValueA(parent, nullptr, text, &size) == ERROR_SUCCESS;
    for (HKEY key : keys)
        if (key != nullptr) RegCloseKey(key);
    if (!opened) return std::nullopt;
    OLECHAR wide[kClassTextSize] = {};
    // The loop stops one short of the end, so the zeroed array keeps a terminator whatever the
    // registry held.
    for (LONG i = 0; i + 1 < kClassTextSize && text[i] != '\0'; ++i)
        wide[i] = static_cast<unsigned char>(text[i]);
    CLSID id{};
    if (CLSIDFromString(wide, &id) != S_OK) return std::nullopt;
    return id;
}

}  // namespace

bool TAVIMovie::ChooseOptions() {
    if (streamCount_ == 0) return false;
    const bool accepted = GetVideoEntries().AVISaveOptions(GetActiveWindow(), kMovieOptionFlags,
                                                 streamCount_, streams_, optionsTable_) != FALSE;
    if (accepted) copyOnSave_ = 0;
    // Done after a refusal too: from here on Close has the library free the options.
    optionsMadeHere_ = 0;
    return accepted;
}

void TAVIMovie::SaveAs(RFileSpec& target, ProgressTask* progress, bool flag) {
    if (copyOnSave_) return TMovieReference::SaveAs(target, progress, flag);
    if (streamCount_ == 0) return RaiseFailure(kFailVideoLibrary, 0);
    RString255 targetPath;
    target.GetPath(targetPath);
    std::optional<CLSID> handler = ReadFileHandlerClass();
    gSaveProgress = progress;
    const HRESULT result =
        GetVideoEntries().AVISaveVA(targetPath.GetBuffer(), handler ? &*handler : nullptr,
                          ReportSaveProgress, streamCount_, streams_, optionsTable_);
    // Cleared before a failure is raised, so that no later callback meets a task that is gone.
    gSaveProgress = nullptr;
    if (result != AVIERR_OK) RaiseFailure(kFailVideoLibrary, 0);
}
