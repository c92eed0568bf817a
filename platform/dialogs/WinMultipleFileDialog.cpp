/*
 * Turns the old-style open dialog into an editor for a list of files. Run passes the selection in
 * lCustData; the hook gives WM_INITDIALOG to Started, which fills the chosen list box, and later
 * WM_COMMAND messages to Command, which adds, removes or finishes. The selection's own list and
 * the list box are kept in step by changing both together, with the box showing lower-case paths.
 * The buttons and the default button are worked out again after each command.
 */
#include "platform/dialogs/WinMultipleFileDialog.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/memory/Memory.h"
#include "platform/dialogs/CenterWindow.h"
#include "platform/dialogs/FileFilter.h"
#include "platform/dialogs/SystemDialogFlag.h"
#include "platform/toolbox/Help.h"
#include "winsys/api/Windows.h"

namespace {

constexpr DWORD kPathBytes = 260;
constexpr int kChosenList = 1902;
constexpr int kAddButton = 1903;
constexpr int kAddAllButton = 1904;
constexpr int kRemoveButton = 1905;
constexpr int32_t kHelpContext = 1005;
// The name that lets "Close" end the dialog without a real file.
constexpr char kClosingName[] = "a";

struct FilterBlock {
    void operator()(char* block) const { FreeMemory(block); }
};

std::string Lower(std::string text) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // letters above 127 have where char is signed.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string ItemText(HWND list, LRESULT index) {
    const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0) return {};
    // LB_GETTEXT also writes a closing NUL, so an item of 8 characters needs 9 bytes; the resize
    // below drops the extra one. A bad index gives a negative length and an empty string.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

std::string DialogText(HWND dialog, int control) {
    char text[kPathBytes] = {};
    GetDlgItemTextA(dialog, control, text, sizeof text);
    return text;
}

// The path of a name in the dialog's current folder, in lower case.
std::string PathInFolder(HWND dialog, const std::string& name) {
    std::string folder = DialogText(dialog, stc1);
    // A root folder such as "C:\" already ends in a backslash, while "C:\DOCS" needs one: with
    // "A.TXT" that gives "c:\docs\a.txt".
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return Lower(folder + name);
}

RWinMultipleFileDialog* SelectionOf(HWND dialog) {
    auto* record = reinterpret_cast<OPENFILENAMEA*>(GetWindowLongPtrA(dialog, DWLP_USER));
    return record != nullptr ? reinterpret_cast<RWinMultipleFileDialog*>(record->lCustData)
                             : nullptr;
}

UINT_PTR MultipleFileHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        SelectionOf(dialog)->Started(dialog);
        return TRUE;
    }
    RWinMultipleFileDialog* selection = SelectionOf(dialog);
    // Messages that come before WM_INITDIALOG find no record yet and are left to the dialog.
    if (selection == nullptr) return 0;
    static const UINT fileOk = RegisterWindowMessageA(FILEOKSTRINGA);
    if (message == fileOk) return 0;
    if (message != WM_COMMAND) return 0;
    return selection->Command(dialog, LOWORD(wParam), HIWORD(wParam)) ? TRUE : 0;
}

void UpdateButtons(HWND dialog) {
    HWND focus = GetFocus();
    const int focused = focus != nullptr ? GetDlgCtrlID(focus) : 0;
    // The Add button counts as a place of focus itself, since pressing it takes the focus from the
    // file list or name field; without that it would be disabled by its own click.
    EnableWindow(GetDlgItem(dialog, kAddButton),
                 focused == lst1 || focused == edt1 || focused == kAddButton);
    EnableWindow(GetDlgItem(dialog, kRemoveButton),
                 SendDlgItemMessageA(dialog, kChosenList, LB_GETSELCOUNT, 0, 0) > 0);
    EnableWindow(GetDlgItem(dialog, kAddAllButton),
                 SendDlgItemMessageA(dialog, lst1, LB_GETCOUNT, 0, 0) > 0);
}

// The focus decides the default button: the file list and the name field make "&Add"
// the default, the chosen list "R&emove", everything else "OK".
void UpdateDefault(HWND dialog) {
    HWND focus = GetFocus();
    const int focused = focus != nullptr ? GetDlgCtrlID(focus) : 0;
    const int id = focused == lst1 || focused == edt1 ? kAddButton
                   : focused == kChosenList           ? kRemoveButton
                                                      : IDOK;
    SendMessageA(dialog, DM_SETDEFID, static_cast<WPARAM>(id), 0);
}

}  // namespace

void RWinMultipleFileDialog::Started(HWND dialog) {
    CenterWindowOnScreen(dialog);
    HWND list = GetDlgItem(dialog, kChosenList);
    // The list counts from 1, so the last item is at Count(). Files already in the selection are
    // shown from the start.
    for (int32_t i = 1; i <= chosen_->Count(); ++i) {
        const auto* item = static_cast<const RNamedFileItem*>(chosen_->At(i));
        const std::string name = Lower(item->GetName().GetBuffer());
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    UpdateButtons(dialog);
}

// Adds the file of a name in the current folder; a name with wildcards is the dialog's
// (it shows the matching files), as a command it takes.
static void AddName(RWinMultipleFileDialog& selection, HWND dialog, const std::string& name) {
    if (name.find_first_of("*?") != std::string::npos) {
        // The message comes back through the hook, where Command knows no control 0 and answers
        // false, so the dialog handles it itself.
        SendMessageA(dialog, WM_COMMAND, 0, 0);
        return;
    }
    const std::string path = PathInFolder(dialog, name);
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return;
    // The box gets a line only when AddFile answers an item; a null answer leaves the box as it
    // was.
    if (selection.AddFile(path.c_str()) != nullptr)
        SendDlgItemMessageA(dialog, kChosenList, LB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(path.c_str()));
}

bool RWinMultipleFileDialog::Command(HWND dialog, int control, int notification) {
    bool handled = true;
    HWND chosenList = GetDlgItem(dialog, kChosenList);
    if (control == kAddButton || (control == lst1 && notification == LBN_DBLCLK)) {
        // A double click works through the name field too, because the dialog copies the name
        // selected in the file list there.
        AddName(*this, dialog, DialogText(dialog, edt1));
    } else if (control == kAddAllButton) {
        HWND files = GetDlgItem(dialog, lst1);
        // Redrawing is held off during the loop so that the box does not repaint for each added
        // file.
        SendMessageA(chosenList, WM_SETREDRAW, FALSE, 0);
        const LRESULT count = SendMessageA(files, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) AddName(*this, dialog, ItemText(files, i));
        SendMessageA(chosenList, WM_SETREDRAW, TRUE, 0);
    } else if (control == kRemoveButton || (control == kChosenList && notification == LBN_DBLCLK)) {
        const LRESULT count = SendMessageA(chosenList, LB_GETSELCOUNT, 0, 0);
        // LB_GETSELCOUNT can answer a negative error value, which must not become a vector size.
        std::vector<int> selected(count > 0 ? static_cast<size_t>(count) : 0);
        if (count > 0)
            SendMessageA(chosenList, LB_GETSELITEMS, static_cast<WPARAM>(count),
                         reinterpret_cast<LPARAM>(selected.data()));
        // The indexes come in ascending order and are worked from the end, because deleting a line
        // moves the later ones up. With 1 and 3 selected, 3 goes first and 1 is still right; the
        // other way round, the old 3 would have become 2.
        for (auto at = selected.rbegin(); at != selected.rend(); ++at) {
            // The path is read from the box, so this must come before the line is deleted.
            RemoveMatching(ItemText(chosenList, *at).c_str());
            SendMessageA(chosenList, LB_DELETESTRING, static_cast<WPARAM>(*at), 0);
        }
        SendMessageA(chosenList, LB_SETSEL, FALSE, -1);
    } else if (control == IDOK) {
        // The answer is false so that the dialog goes on with its own OK handling; the name field
        // must therefore be filled before this method returns.
        SetFinished(true);
        // Pressed as a button, OK closes the dialog without a real file.
        if (notification == BN_CLICKED) SetDlgItemTextA(dialog, edt1, kClosingName);
        handled = false;
    } else if (control == IDCANCEL) {
        SetFinished(false);
        handled = false;
    } else if (control == pshHelp) {
        ShowHelp(kHelpContextCommand, kHelpContext);
    } else {
        handled = false;
    }
    // Reached by focus notifications as well, since those of list boxes and edit fields arrive as
    // WM_COMMAND; this is how the default button follows the focus.
    UpdateDefault(dialog);
    UpdateButtons(dialog);
    return handled;
}

void RWinMultipleFileDialog::Run() {
    // Must outlive the dialog call below, which reads the filter through a plain pointer.
    std::unique_ptr<char, FilterBlock> filter(BuildFileFilter(types_, true, nullptr));
    char path[kPathBytes] = {};
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hInstance = GetModuleHandleA(nullptr);
    dialog.lpstrFilter = filter.get();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path;
    if (title_.GetByteLength() != 0) dialog.lpstrTitle = title_.GetBuffer();
    dialog.nMaxFile = kPathBytes;
    dialog.Flags =
        OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_SHOWHELP | OFN_HIDEREADONLY | OFN_NOVALIDATE;
    dialog.lpTemplateName = "KVMULTIGET";
    dialog.lpfnHook = MultipleFileHook;
    dialog.lCustData = reinterpret_cast<LPARAM>(this);
    SystemDialogScope inDialog;
    // Neither the answer nor the path is used: the files are already in the selection, and Command
    // has recorded whether the choice was finished.
    GetOpenFileNameA(&dialog);
}

RWinMultipleFileDialog* NewWinMultipleFileDialog(PointerList* givenList, void* userData,
                                                 RFileSelection::ItemMaker maker,
                                                 bool useGivenList) {
    return new RWinMultipleFileDialog(givenList, userData, maker, useGivenList);
}
