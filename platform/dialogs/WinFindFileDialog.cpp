#include "platform/dialogs/WinFindFileDialog.h"

#include <cstring>
#include <memory>

#include "foundation/files/FileTypes.h"
#include "foundation/files/FourCharCode.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/memory/Memory.h"
#include "platform/dialogs/FileFilter.h"
#include "platform/dialogs/SystemDialogFlag.h"
#include "platform/toolbox/Ctl3D.h"
#include "winsys/api/Windows.h"

namespace {

constexpr DWORD kPathBytes = 260;

struct FilterBlock {
    void operator()(char* block) const { FreeMemory(block); }
};

}  // namespace

void RWinFindFileDialog::Run(RFileSpec* missing) {
    PollCancel();
    if (skipped) return;
    ElementArray kinds(sizeof(uint32_t));
    std::unique_ptr<char, FilterBlock> filter(BuildFileFilter(fileTypes, true, &kinds));
    RString255 name;
    missing->GetName(name);
    uint32_t extension = 0, type = 0;
    missing->GetExtensionCode(extension);
    // The offered type whose extension the file has, else the type the file names itself.
    const FileTypeRecord* record =
        fileTypes != nullptr ? FindFileTypeOfFile(fileTypes, *missing) : nullptr;
    if (record != nullptr) {
        type = record->GetTypeCode();
    } else {
        missing->GetFileType(type);
    }
    char defaultExtension[4];
    FourCharCodeToText(extension, defaultExtension);
    char path[kPathBytes] = {};
    std::strncpy(path, name.GetBuffer(), kPathBytes - 1);
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.lpstrFilter = filter.get();
    dialog.nFilterIndex = static_cast<DWORD>(FilterEntryOfFileType(fileTypes, kinds, type));
    dialog.lpstrFile = path;
    dialog.nMaxFile = kPathBytes;
    dialog.lpstrDefExt = defaultExtension;
    dialog.Flags = OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_SHOWHELP | OFN_HIDEREADONLY |
                   OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    const bool explorer = IsWindowsVersion4OrLater();
    if (explorer) dialog.Flags |= OFN_EXPLORER;
    dialog.lpTemplateName = explorer ? "KVFINDFILE95" : "KVFINDFILE";
    SystemDialogScope inDialog;
    cancelled = 1;
    if (!GetOpenFileNameA(&dialog)) return;
    cancelled = 0;
    foundPath.AssignNulTerminated(path);
}

RWinFindFileDialog* NewWinFindFileDialog(PointerList* fileTypes, const char* message) {
    auto* dialog = new RWinFindFileDialog;
    dialog->fileTypes = fileTypes;
    dialog->message.AssignNulTerminated(message);
    return dialog;
}
