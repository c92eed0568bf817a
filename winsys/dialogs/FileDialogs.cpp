// The common file dialogs, headless: each takes the scripted answers queued for it.

#include <cstring>
#include <deque>
#include <string>

#include "winsys/api/CommDlg.h"
#include "winsys/api/WinFiles.h"
#include "winsys/control/FileDialogScript.h"

namespace {

std::deque<FileDialogAnswer> gAnswers;
FileDialogRequest gLastRequest;
int gShown = 0;
DWORD gLastError = 0;

std::string FilterText(LPCSTR filter) {
    std::string text;
    if (filter == nullptr) return text;
    // Pairs of parts, each ended by a NUL; an empty part ends the whole.
    for (const char* part = filter; *part != '\0'; part += std::strlen(part) + 1)
        text.append(part, std::strlen(part) + 1);
    return text;
}

void Record(const OPENFILENAMEA& dialog, bool save) {
    ++gShown;
    gLastRequest = {};
    gLastRequest.save = save;
    gLastRequest.flags = dialog.Flags;
    gLastRequest.title = dialog.lpstrTitle != nullptr ? dialog.lpstrTitle : "";
    gLastRequest.filter = FilterText(dialog.lpstrFilter);
    gLastRequest.filterIndex = dialog.nFilterIndex;
    if (dialog.lpstrFile != nullptr && dialog.nMaxFile > 0)
        gLastRequest.initialFile.assign(dialog.lpstrFile,
                                        strnlen(dialog.lpstrFile, dialog.nMaxFile));
    gLastRequest.defaultExtension = dialog.lpstrDefExt != nullptr ? dialog.lpstrDefExt : "";
    if ((dialog.Flags & OFN_ENABLETEMPLATE) && dialog.lpTemplateName != nullptr)
        gLastRequest.templateName = dialog.lpTemplateName;
}

size_t NameOffset(const std::string& path) {
    const size_t separator = path.find_last_of("\\/:");
    return separator == std::string::npos ? 0 : separator + 1;
}

bool IsValidName(const std::string& path) {
    const std::string name = path.substr(NameOffset(path));
    if (name.empty()) return false;
    for (unsigned char c : name)
        if (c < 0x20 || std::strchr("<>|\"*?", c) != nullptr) return false;
    return true;
}

bool FolderExists(const std::string& path) {
    const std::string folder = path.substr(0, NameOffset(path));
    if (folder.empty()) return true;
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Whether the dialog would take the path, or tell the user why not and stay open.
bool Accepts(const OPENFILENAMEA& dialog, const std::string& path) {
    if (dialog.Flags & OFN_NOVALIDATE) return true;
    if (!IsValidName(path)) return false;
    if ((dialog.Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !FolderExists(path))
        return false;
    return !(dialog.Flags & OFN_FILEMUSTEXIST) || FileExists(path);
}

std::string WithDefaultExtension(const OPENFILENAMEA& dialog, std::string path) {
    const bool hasExtension = path.find('.', NameOffset(path)) != std::string::npos;
    if (!hasExtension && dialog.lpstrDefExt != nullptr && *dialog.lpstrDefExt != '\0')
        path += std::string(".") + dialog.lpstrDefExt;
    return path;
}

BOOL Deliver(OPENFILENAMEA& dialog, const FileDialogAnswer& answer, const std::string& path) {
    if (path.size() + 1 > dialog.nMaxFile) {
        // The buffer's first two bytes tell the size it would need.
        if (dialog.nMaxFile >= 2) {
            const auto needed = static_cast<uint16_t>(path.size() + 1);
            std::memcpy(dialog.lpstrFile, &needed, sizeof needed);
        }
        gLastError = FNERR_BUFFERTOOSMALL;
        return FALSE;
    }
    std::memcpy(dialog.lpstrFile, path.c_str(), path.size() + 1);
    const size_t offset = NameOffset(path);
    const size_t dot = path.rfind('.');
    dialog.nFileOffset = static_cast<WORD>(offset);
    dialog.nFileExtension =
        static_cast<WORD>(dot == std::string::npos || dot < offset ? path.size() : dot + 1);
    if (answer.filterIndex != 0) dialog.nFilterIndex = answer.filterIndex;
    return TRUE;
}

BOOL RunFileDialog(LPOPENFILENAMEA dialog, bool save) {
    gLastError = 0;
    if (dialog == nullptr || dialog->lStructSize != sizeof(OPENFILENAMEA) ||
        dialog->lpstrFile == nullptr) {
        gLastError = CDERR_STRUCTSIZE;
        return FALSE;
    }
    Record(*dialog, save);
    while (!gAnswers.empty()) {
        const FileDialogAnswer answer = gAnswers.front();
        gAnswers.pop_front();
        if (answer.cancel) return FALSE;
        const std::string path = WithDefaultExtension(*dialog, answer.path);
        if (Accepts(*dialog, path)) return Deliver(*dialog, answer, path);
    }
    return FALSE;
}

}  // namespace

BOOL GetOpenFileNameA(LPOPENFILENAMEA dialog) {
    return RunFileDialog(dialog, false);
}

BOOL GetSaveFileNameA(LPOPENFILENAMEA dialog) {
    return RunFileDialog(dialog, true);
}

DWORD CommDlgExtendedError() {
    return gLastError;
}

void QueueFileDialogAnswer(const FileDialogAnswer& answer) {
    gAnswers.push_back(answer);
}

const FileDialogRequest& GetLastFileDialogRequest() {
    return gLastRequest;
}

int CountFileDialogsShown() {
    return gShown;
}

void ResetFileDialogs() {
    gAnswers.clear();
    gLastRequest = {};
    gShown = 0;
    gLastError = 0;
}
