#include "platform/dialogs/WinFolderChooser.h"

#include <cstring>

#include "platform/dialogs/SystemDialogFlag.h"
#include "platform/toolbox/Help.h"
#include "winsys/api/Windows.h"

namespace {

// Every file, under no description.
constexpr char kAllFilesFilter[] = "\0*.*\0";
// The name in the file field that lets "Select" close the dialog without a real file.
constexpr char kPlaceholderName[] = "bozo";
constexpr DWORD kPathBytes = 260;
constexpr int32_t kHelpContext = 1004;

UINT_PTR FolderHook(HWND, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_COMMAND && LOWORD(wParam) == pshHelp) {
        ShowHelp(kHelpContextCommand, kHelpContext);
        return TRUE;
    }
    return 0;
}

}  // namespace

void RWinFolderChooser::Run() {
    char path[kPathBytes] = {};
    std::strcpy(path, kPlaceholderName);
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.lpstrFilter = kAllFilesFilter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path;
    dialog.nMaxFile = kPathBytes;
    dialog.Flags =
        OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_SHOWHELP | OFN_HIDEREADONLY | OFN_NOVALIDATE;
    dialog.lpTemplateName = "KVGETFOLDER";
    dialog.hInstance = GetModuleHandleA(nullptr);
    dialog.lpfnHook = FolderHook;
    chosen_ = 0;
    folderPath_.AssignNulTerminated("");
    SystemDialogScope inDialog;
    if (!GetOpenFileNameA(&dialog)) return;
    // The folder is what precedes the name the dialog answers.
    path[dialog.nFileOffset] = '\0';
    folderPath_.AssignNulTerminated(path);
    chosen_ = 1;
}

RFolderChooser* NewWinFolderChooser() {
    return new RWinFolderChooser;
}
