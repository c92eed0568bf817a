/*
 * Runs the common open dialog with a template and a hook of its own, and leaves the outcome in the
 * request's cancelled, skipped and foundPath. Run passes the request in lCustData; at
 * WM_INITDIALOG the hook stores the dialog record in its window, and RequestOf reads the request
 * back from there. Run and the hook both write cancelled, so the order of their writes decides the
 * outcome.
 */
#include "platform/dialogs/WinFindFileDialog.h"

#include <cstring>
#include <memory>

#include "foundation/files/FileTypes.h"
#include "foundation/files/FourCharCode.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/memory/Memory.h"
#include "foundation/resources/ResourceStrings.h"
#include "platform/dialogs/FileFilter.h"
#include "platform/dialogs/SystemDialogFlag.h"
#include "platform/toolbox/Ctl3D.h"
#include "platform/toolbox/Help.h"
#include "winsys/api/Windows.h"

namespace {

constexpr DWORD kPathBytes = 260;
constexpr int kMessageText = 1138;
constexpr int kSkipButton = 1906;
constexpr int kSkipAllButton = 1907;
constexpr int16_t kFindTextsList = 132;
constexpr int32_t kFindOkText = 1;
constexpr int32_t kHelpContext = 1001;

struct FilterBlock {
    void operator()(char* block) const { FreeMemory(block); }
};

// Null until WM_INITDIALOG has stored the record: Windows sends the hook messages such as
// WM_SETFONT before that.
RWinFindFileDialog* RequestOf(HWND hook) {
    auto* dialog = reinterpret_cast<OPENFILENAMEA*>(GetWindowLongPtrA(hook, DWLP_USER));
    return dialog != nullptr ? reinterpret_cast<RWinFindFileDialog*>(dialog->lCustData) : nullptr;
}

// Skipping closes the dialog as Cancel would (the frame's Cancel with the Explorer style).
void Skip(HWND hook, RWinFindFileDialog& request, bool all) {
    // Both fields must be set before IDCANCEL is sent, because the hook's IDCANCEL case leaves
    // cancelled at 0 only if skipped is already 1.
    request.cancelled = 0;
    request.skipped = 1;
    if (all) SetFindSkipAll();
    HWND closing = IsWindowsVersion4OrLater() ? GetParent(hook) : hook;
    SendMessageA(closing, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

UINT_PTR FindFileHook(HWND hook, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(hook, DWLP_USER, lParam);
        RWinFindFileDialog* request = RequestOf(hook);
        request->cancelled = 1;
        SetDlgItemTextA(hook, kMessageText, request->message.GetBuffer());
        if (IsWindowsVersion4OrLater()) {
            // With the Explorer style the hook window is a child of the dialog, so the OK button
            // is found in its parent.
            RString255 text;
            ReadResourceString(text, kFindTextsList, kFindOkText);
            SetDlgItemTextA(GetParent(hook), IDOK, text.GetBuffer());
        }
        return TRUE;
    }
    RWinFindFileDialog* request = RequestOf(hook);
    if (request == nullptr) return 0;
    static const UINT fileOk = RegisterWindowMessageA(FILEOKSTRINGA);
    // The old style announces the accepted file with the registered message, the Explorer style
    // with CDN_FILEOK. Answering 0 lets the dialog close with that file.
    if (message == fileOk ||
        (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == CDN_FILEOK)) {
        request->cancelled = 0;
        return 0;
    }
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == CDN_HELP)
        ShowHelp(kHelpContextCommand, kHelpContext);
    if (message != WM_COMMAND) return 0;
    switch (LOWORD(wParam)) {
        case IDOK:
            // Not final: if the dialog rejects the name and stays open, a later Cancel sets the
            // field back to 1.
            request->cancelled = 0;
            return 0;
        case IDCANCEL:
            if (!request->skipped) request->cancelled = 1;
            return 0;
        case kSkipButton:
        case kSkipAllButton:
            Skip(hook, *request, LOWORD(wParam) == kSkipAllButton);
            return TRUE;
        case pshHelp:
            ShowHelp(kHelpContextCommand, kHelpContext);
            return TRUE;
        default:
            return 0;
    }
}

}  // namespace

void RWinFindFileDialog::Run(RFileSpec* missing) {
    PollCancel();
    if (skipped) return;
    ElementArray kinds(sizeof(uint32_t));
    // The dialog gets only a pointer to this block, so it must live until GetOpenFileNameA
    // returns.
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
    // At most 259 bytes are copied into the zeroed buffer, so the last byte stays NUL however long
    // the name is.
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
    dialog.hInstance = GetModuleHandleA(nullptr);
    dialog.lpfnHook = FindFileHook;
    dialog.lCustData = reinterpret_cast<LPARAM>(this);
    SystemDialogScope inDialog;
    // Covers a dialog that fails to open, when the hook never runs.
    cancelled = 1;
    // Also the way out after Skip: cancelled is then 0 and skipped 1, and foundPath keeps its old
    // value.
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
