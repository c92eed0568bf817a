/*
 * Runs the Windows open and save dialogs with a hook and a custom template. RunOpenSaveDialog
 * fills a DialogSetup, ChooseUntilTaken shows the dialog as often as needed, and ShowDialog hands
 * the setup to Windows as custom data, through which OpenSaveHook finds it again. The hook tracks
 * the chosen filter entry, drives the options button and vets save names before the dialog may
 * close. The filter must be built before any entry is looked up, because building it fills the
 * kinds that the lookups count from. Both the Explorer style and the older dialog style are
 * served, chosen by the Windows version.
 */
#include "platform/dialogs/OpenSaveDialog.h"

#include <cstring>
#include <memory>
#include <string>

#include "foundation/failure/Failure.h"
#include "foundation/files/FileTypes.h"
#include "foundation/files/FourCharCode.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/memory/Memory.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/strings/FixedStrings.h"
#include "platform/dialogs/CenterWindow.h"
#include "platform/dialogs/FileFilter.h"
#include "platform/dialogs/SystemDialogFlag.h"
#include "platform/toolbox/Ctl3D.h"
#include "platform/toolbox/Help.h"
#include "platform/toolbox/ShellWindows.h"
#include "winsys/api/Windows.h"

namespace {

constexpr int16_t kDialogTextsList = 128;
constexpr int32_t kCDROMText = 3;
constexpr DWORD kPathBytes = 260;
constexpr int kOptionsButton = 1999;
constexpr int16_t kConfirmNameAlert = 139;
constexpr int32_t kOpenHelpContext = 1001;
constexpr int32_t kSaveHelpContext = 1003;
constexpr int32_t kOptionsPressed = 1;
constexpr int32_t kTypeChanged = 2;
constexpr LONG_PTR kRefuse = 1;

// Lets unique_ptr release the filter with FreeMemory, the counterpart of the allocation in
// BuildFileFilter, instead of delete.
struct FilterBlock {
    void operator()(char* block) const { FreeMemory(block); }
};

// Everything the dialog is shown with, kept while it is shown again; the hook's data.
struct DialogSetup {
    bool open = true;
    int32_t command = 0;
    const PointerList* types = nullptr;
    FileDialogOptionsCallback options = nullptr;
    void* optionsData = nullptr;
    FileDialogNameCheck nameCheck = nullptr;
    void* nameCheckData = nullptr;
    std::unique_ptr<char, FilterBlock> filter;
    // Filled by BuildFileFilter and read by each lookup of a filter entry, so it has to stay
    // unchanged while the filter is in use.
    ElementArray kinds{sizeof(uint32_t)};
    std::string title;
    std::string initialName;
    std::string defaultExtension;
    // The 1-based filter entry. ShowDialog writes it back after each showing, so a repeated dialog
    // starts at the entry the user last had.
    DWORD filterIndex = 1;
    uint32_t currentType = 0;
    // Set when the user answers 2 to the name alert, cleared by a name that is taken and before
    // each showing. ChooseUntilTaken reads it after the dialog has gone.
    bool rejected = false;
};

const FileTypeRecord* TypeRecord(const PointerList* types, uint32_t type) {
    return types != nullptr ? FindFileTypeByCode(types, type) : nullptr;
}

// Changes the caller's file before the dialog is shown: the type's first extension is set first,
// so that the extension read back below is the new one. Without a record for the current type the
// file keeps its own extension, which then becomes the default.
void PrepareSave(DialogSetup& setup, RFileSpec* file, const PointerList* types) {
    if (const FileTypeRecord* record = TypeRecord(types, setup.currentType))
        file->SetExtensionCode(record->GetExtension(1));
    RString255 name;
    file->GetName(name);
    setup.initialName.assign(name.GetBuffer(), static_cast<size_t>(name.GetByteLength()));
    uint32_t extension = 0;
    file->GetExtensionCode(extension);
    char text[4];
    FourCharCodeToText(extension, text);
    setup.defaultExtension = text;
}

// Saving leaves the question about replacing an existing file to Windows, while opening insists
// that path and file exist. The Explorer flag has to agree with TemplateName, which makes the same
// version test.
DWORD DialogFlags(bool open) {
    DWORD flags = OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_SHOWHELP | OFN_HIDEREADONLY;
    flags |= open ? OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT;
    if (IsWindowsVersion4OrLater()) flags |= OFN_EXPLORER;
    return flags;
}

// An Explorer-style template describes a child dialog placed inside the standard one, whereas an
// older template replaces the whole dialog, so the two sets can't be exchanged.
const char* TemplateName(bool open) {
    if (IsWindowsVersion4OrLater()) return open ? "KVOPEN95" : "KVSAVE95";
    return open ? "KVOPEN" : "KVSAVE";
}

bool OnCDROM(const char* path) {
    // The empty test comes first so that path[1] is read only when there is a first character.
    // Paths without a drive letter, such as network paths, count as not on a CD-ROM.
    if (path[0] == '\0' || path[1] != ':') return false;
    const char root[] = {path[0], ':', '\\', '\0'};
    return GetDriveTypeA(root) == DRIVE_CDROM;
}

void ShowCDROMAlert() {
    RString255 text;
    ReadResourceString(text, kDialogTextsList, kCDROMText);
    MessageBoxA(nullptr, text.GetBuffer(), nullptr, MB_OK | MB_ICONEXCLAMATION);
}

// The extension text of a filter entry's file type; empty for a grouped document type or
// the all-files entry.
std::string ExtensionOfEntry(const DialogSetup& setup, DWORD entry) {
    // With two kinds, entries 1 and 2 are groups and have no single extension; entry 3 is the
    // first file type. Entry 0 also ends here.
    if (entry <= static_cast<DWORD>(setup.kinds.Count())) return {};
    const uint32_t type = FilterEntryType(setup.types, setup.kinds, static_cast<int32_t>(entry));
    if (type == kAnyFileType || TypeRecord(setup.types, type) == nullptr) return {};
    RString31 extension;
    GetExtensionForType(setup.types, type, extension);
    return {extension.GetBuffer(), static_cast<size_t>(extension.GetByteLength())};
}

std::string FixedName(const std::string& name, const std::string& extension) {
    // An empty name stays empty; otherwise a blank field would turn into a bare extension such as
    // ".txt".
    if (extension.empty() || name.empty()) return name;
    RString255 fixed(name.c_str());
    FixNameExtension(fixed, extension.c_str());
    return {fixed.GetBuffer(), static_cast<size_t>(fixed.GetByteLength())};
}

struct HookContext {
    HWND hook;
    OPENFILENAMEA* dialog;
    DialogSetup* setup;
    bool explorer;
};

// Until WM_INITDIALOG has stored the OPENFILENAMEA pointer in DWLP_USER, the dialog and setup are
// null and explorer is false, so callers other than that message's handler must test setup.
HookContext ContextOf(HWND hook) {
    auto* dialog = reinterpret_cast<OPENFILENAMEA*>(GetWindowLongPtrA(hook, DWLP_USER));
    return {hook, dialog,
            dialog != nullptr ? reinterpret_cast<DialogSetup*>(dialog->lCustData) : nullptr,
            dialog != nullptr && (dialog->Flags & OFN_EXPLORER) != 0};
}

// The name in the dialog's name field, and putting one there.
std::string NameInField(const HookContext& context) {
    // Zeroed so that the result is an empty string when the dialog gives no name.
    char name[kPathBytes] = {};
    // In the Explorer style the hook's window is a child of the real dialog, so the CDM messages
    // go to its parent. In the older style the hook's window is the dialog itself and holds the
    // field edt1.
    if (context.explorer)
        SendMessageA(GetParent(context.hook), CDM_GETSPEC, sizeof name,
                     reinterpret_cast<LPARAM>(name));
    else
        GetDlgItemTextA(context.hook, edt1, name, sizeof name);
    return name;
}

void PutNameInField(const HookContext& context, const std::string& name) {
    if (context.explorer)
        SendMessageA(GetParent(context.hook), CDM_SETCONTROLTEXT, edt1,
                     reinterpret_cast<LPARAM>(name.c_str()));
    else
        SetDlgItemTextA(context.hook, edt1, name.c_str());
}

// The options button follows the callback's answer; without a callback it is hidden.
void AskOptions(const HookContext& context, int32_t reason) {
    // The button may be absent from the template. The callback is still called then, as it also
    // serves to tell the program about a type change.
    HWND button = GetDlgItem(context.hook, kOptionsButton);
    DialogSetup& setup = *context.setup;
    // 3 is the hidden state, which stands when there is no callback.
    int32_t state = 3;
    if (setup.options != nullptr) {
        SystemDialogScope outsideDialog(false);
        state =
            setup.options(reason, setup.command, setup.types, setup.currentType, setup.optionsData);
    }
    if (button == nullptr || state == 2) return;
    // SW_SHOWNA shows the button without activating it. Only state 0 enables it, so state 1 leaves
    // it visible but grey.
    ShowWindow(button, state == 3 ? SW_HIDE : SW_SHOWNA);
    EnableWindow(button, state == 0);
}

// Runs as the dialog opens and at each change of the filter entry. currentType is updated before
// the callback is asked, since AskOptions passes it on.
void TypeChanged(const HookContext& context) {
    DialogSetup& setup = *context.setup;
    setup.currentType = FilterEntryType(setup.types, setup.kinds,
                                        static_cast<int32_t>(context.dialog->nFilterIndex));
    AskOptions(context, kTypeChanged);
    if (!IsWindowsVersion4OrLater()) return;
    const std::string extension = ExtensionOfEntry(setup, context.dialog->nFilterIndex);
    // Replaces the default extension given when the dialog was opened, so that Windows does not
    // append that of the previous type to a name typed without one.
    if (context.explorer)
        SendMessageA(GetParent(context.hook), CDM_SETDEFEXT, 0,
                     reinterpret_cast<LPARAM>(extension.c_str()));
    // Only a save rewrites the name shown: "report.txt" becomes "report.doc" when the new type's
    // extension is "doc". A group has no extension, and FixedName then returns the name unchanged.
    if (!setup.open) PutNameInField(context, FixedName(NameInField(context), extension));
}

// The save dialog refuses a name whose extension is longer than three characters, or that
// holds a wildcard.
bool RefusesName(const char* path) {
    const char* name = std::strrchr(path, '\\');
    // Only the part after the last backslash is judged, so a dot in a folder name does not count
    // as an extension. "a.html" has four characters after its dot and is refused; "a.txt" and "a"
    // pass.
    name = name != nullptr ? name + 1 : path;
    if (std::strpbrk(name, "?*") != nullptr) return true;
    const char* dot = std::strrchr(name, '.');
    return dot != nullptr && std::strlen(dot + 1) > 3;
}

// OK in the save dialog: a name it refuses stays in the dialog; one the name check wants
// confirmed goes through alert 139; the name taken gets the current type's extension.
bool TakesSaveName(const HookContext& context) {
    DialogSetup& setup = *context.setup;
    OPENFILENAMEA& dialog = *context.dialog;
    if (RefusesName(dialog.lpstrFile)) return false;
    // The check tests the files at the chosen path; the alert names the file.
    const char* path = dialog.lpstrFile;
    const char* name = dialog.lpstrFile + dialog.nFileOffset;
    // Step 2 is asked only when step 1 answers true, and step 3 is reported only after the user
    // has confirmed. A null check, as for open dialogs, skips all three.
    if (setup.nameCheck != nullptr && setup.nameCheck(1, path, setup.nameCheckData) &&
        setup.nameCheck(2, path, setup.nameCheckData)) {
        SystemDialogScope outsideDialog(false);
        const int16_t answer =
            GetFoundationHooks().alerts.showAlertWithParams(kConfirmNameAlert, name, "", "", true);
        // Answer 2 turns the name down: the dialog is told to stay open, and step 3 is not
        // reported.
        if (answer == 2) {
            setup.rejected = true;
            return false;
        }
        setup.nameCheck(3, path, setup.nameCheckData);
    }
    // A name taken after a refused one closes the dialog for good.
    setup.rejected = false;
    const std::string fixed =
        FixedName(dialog.lpstrFile, ExtensionOfEntry(setup, dialog.nFilterIndex));
    // lpstrFile is the caller's path buffer, so the new name is written in place. The strict
    // comparison leaves room for the NUL: 259 characters fit in 260 bytes, and a longer result
    // leaves the chosen name as it was.
    if (fixed.size() < dialog.nMaxFile)
        std::memcpy(dialog.lpstrFile, fixed.c_str(), fixed.size() + 1);
    return true;
}

void CenterDialog(const HookContext& context) {
    CenterWindowOnScreen(context.explorer ? GetParent(context.hook) : context.hook);
}

// The answer to the Explorer style's file-OK notification: a refusal goes in DWLP_MSGRESULT.
UINT_PTR AnswerFileOk(const HookContext& context, bool taken) {
    if (taken) return 0;
    // A dialog procedure's own return value only says that the message was handled; the dialog
    // reads the answer from DWLP_MSGRESULT, where nonzero keeps it open.
    SetWindowLongPtrA(context.hook, DWLP_MSGRESULT, kRefuse);
    return TRUE;
}

// Serves both dialog styles: the Explorer style reports through WM_NOTIFY, the older one through
// registered messages and WM_COMMAND. Messages it doesn't handle return 0, which leaves them to
// the standard dialog.
UINT_PTR OpenSaveHook(HWND hook, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // lParam is the OPENFILENAMEA. It has to be stored before ContextOf is called, which reads
        // it back from the window.
        SetWindowLongPtrA(hook, DWLP_USER, lParam);
        const HookContext context = ContextOf(hook);
        CenterDialog(context);
        TypeChanged(context);
        return TRUE;
    }
    const HookContext context = ContextOf(hook);
    // Windows sends some messages, such as WM_SETFONT, before WM_INITDIALOG, when there is no
    // setup yet.
    if (context.setup == nullptr) return 0;
    const int32_t help = context.setup->open ? kOpenHelpContext : kSaveHelpContext;
    // The numbers of these messages are assigned at run time, so they are looked up by name, once,
    // and can't be case labels.
    static const UINT fileOk = RegisterWindowMessageA(FILEOKSTRINGA);
    static const UINT typeChange = RegisterWindowMessageA(LBSELCHSTRINGA);
    if (message == WM_NOTIFY) {
        const auto* notify = reinterpret_cast<const OFNOTIFYA*>(lParam);
        if (notify->hdr.code == CDN_TYPECHANGE) TypeChanged(context);
        if (notify->hdr.code == CDN_HELP) ShowHelp(kHelpContextCommand, help);
        if (notify->hdr.code == CDN_FILEOK && !context.setup->open)
            return AnswerFileOk(context, TakesSaveName(context));
        return 0;
    }
    // The older style announces a new selection in any of its lists with this message; cmb1 is the
    // list of file types.
    if (message == typeChange && wParam == static_cast<WPARAM>(cmb1)) {
        TypeChanged(context);
        return 0;
    }
    // Here the return value itself is the answer: nonzero keeps the dialog open. Opening takes
    // every name.
    if (message == fileOk) return !context.setup->open && !TakesSaveName(context);
    if (message == WM_COMMAND && LOWORD(wParam) == kOptionsButton) {
        AskOptions(context, kOptionsPressed);
        return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == pshHelp) {
        ShowHelp(kHelpContextCommand, help);
        return TRUE;
    }
    return 0;
}

// The structure points into setup and path, so both must stay alive and unmoved until the call
// returns.
bool ShowDialog(bool open, DialogSetup& setup, char* path) {
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    // Owned by the frame, which takes the activation back when the dialog goes, rather than
    // whichever palette lies on top.
    dialog.hwndOwner = GetFrameWindow();
    dialog.lpstrFilter = setup.filter.get();
    dialog.nFilterIndex = setup.filterIndex;
    // strncpy adds no NUL when the name fills its limit. Clearing all 260 bytes and copying at
    // most 259 keeps the path terminated. Each showing starts again from the initial name, not
    // from the last one typed.
    std::memset(path, 0, kPathBytes);
    std::strncpy(path, setup.initialName.c_str(), kPathBytes - 1);
    dialog.lpstrFile = path;
    dialog.nMaxFile = kPathBytes;
    // A null title makes Windows use its own, such as "Open" or "Save As".
    dialog.lpstrTitle = setup.title.empty() ? nullptr : setup.title.c_str();
    dialog.Flags = DialogFlags(open);
    dialog.lpstrDefExt = setup.defaultExtension.empty() ? nullptr : setup.defaultExtension.c_str();
    dialog.lpTemplateName = TemplateName(open);
    dialog.hInstance = GetModuleHandleA(nullptr);
    dialog.lpfnHook = OpenSaveHook;
    dialog.lCustData = reinterpret_cast<LPARAM>(&setup);
    const BOOL chosen = open ? GetOpenFileNameA(&dialog) : GetSaveFileNameA(&dialog);
    // Kept after a cancel as well as after a choice.
    setup.filterIndex = dialog.nFilterIndex;
    return chosen != FALSE;
}

// Shows the dialog until it is cancelled or gives a name the program takes.
bool ChooseUntilTaken(bool open, DialogSetup& setup, char* path) {
    SystemDialogScope inDialog;
    for (;;) {
        setup.rejected = false;
        const bool chosen = ShowDialog(open, setup, path);
        if (setup.rejected) continue;
        if (!chosen) return false;
        // Files may be opened from a CD-ROM but not saved to one, so a save there brings the alert
        // and another round.
        if (open || !OnCDROM(path)) return true;
        ShowCDROMAlert();
    }
}

}  // namespace

bool RunOpenSaveDialog(bool open, const RString& title, int32_t command, RFileSpec* file,
                       const PointerList* types, uint32_t* type, FileDialogOptionsCallback options,
                       void* optionsData, FileDialogNameCheck nameCheck, void* nameCheckData) {
    DialogSetup setup;
    setup.open = open;
    setup.command = command;
    setup.types = types;
    setup.options = options;
    setup.optionsData = optionsData;
    setup.nameCheck = open ? nullptr : nameCheck;
    setup.nameCheckData = nameCheckData;
    // The all-files entry is offered only when opening. The call also fills kinds, so it has to
    // come before the two lookups below.
    setup.filter.reset(BuildFileFilter(types, open, &setup.kinds));
    setup.filterIndex = static_cast<DWORD>(FilterEntryOfType(types, setup.kinds, *type));
    setup.currentType =
        FilterEntryType(types, setup.kinds, static_cast<int32_t>(setup.filterIndex));
    if (!open) {
        // A save needs a file type to give the file its extension.
        const bool typeIsKind = setup.filterIndex <= static_cast<DWORD>(setup.kinds.Count()) &&
                                setup.currentType == *type;
        // The range test alone is not enough, because a type that isn't found gives entry 1, which
        // may be a group. With two kinds and an unknown type, the entry is 1 but currentType is
        // the first kind, not the type asked for, so the save goes on.
        if (typeIsKind) {
            RaiseFailure(kFailNullObject, 0);
            return false;
        }
        PrepareSave(setup, file, types);
    }
    setup.title.assign(title.GetBuffer(), static_cast<size_t>(title.GetByteLength()));
    char path[kPathBytes];
    // After a cancel the path and *type are left alone, though for a save PrepareSave may already
    // have changed the file's extension.
    if (!ChooseUntilTaken(open, setup, path)) return false;
    const uint32_t chosen =
        FilterEntryType(types, setup.kinds, static_cast<int32_t>(setup.filterIndex));
    file->SetPath(path, false);
    *type = chosen;
    return true;
}
