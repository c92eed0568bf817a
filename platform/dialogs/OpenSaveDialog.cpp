#include "platform/dialogs/OpenSaveDialog.h"

#include <cstring>
#include <memory>
#include <string>

#include "foundation/failure/Failure.h"
#include "foundation/files/FileTypes.h"
#include "foundation/files/FourCharCode.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/memory/Memory.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/strings/FixedStrings.h"
#include "platform/dialogs/FileFilter.h"
#include "platform/dialogs/SystemDialogFlag.h"
#include "platform/toolbox/Ctl3D.h"
#include "winsys/api/Windows.h"

namespace {

constexpr int16_t kDialogTextsList = 128;
constexpr int32_t kCDROMText = 3;
constexpr DWORD kPathBytes = 260;

struct FilterBlock {
    void operator()(char* block) const { FreeMemory(block); }
};

// Everything the dialog is shown with, kept while it is shown again.
struct DialogSetup {
    std::unique_ptr<char, FilterBlock> filter;
    ElementArray kinds{sizeof(uint32_t)};
    std::string title;
    std::string initialName;
    std::string defaultExtension;
    DWORD filterIndex = 1;
    uint32_t currentType = 0;
};

const FileTypeRecord* TypeRecord(const PointerList* types, uint32_t type) {
    return types != nullptr ? FindFileTypeByCode(types, type) : nullptr;
}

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

DWORD DialogFlags(bool open) {
    DWORD flags = OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_SHOWHELP | OFN_HIDEREADONLY;
    flags |= open ? OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT;
    if (IsWindowsVersion4OrLater()) flags |= OFN_EXPLORER;
    return flags;
}

const char* TemplateName(bool open) {
    if (IsWindowsVersion4OrLater()) return open ? "KVOPEN95" : "KVSAVE95";
    return open ? "KVOPEN" : "KVSAVE";
}

// The save dialog refuses a name whose extension is longer than three characters, or that
// holds a wildcard.
bool RefusesName(const char* path) {
    const char* name = std::strrchr(path, '\\');
    name = name != nullptr ? name + 1 : path;
    if (std::strpbrk(name, "?*") != nullptr) return true;
    const char* dot = std::strrchr(name, '.');
    return dot != nullptr && std::strlen(dot + 1) > 3;
}

bool OnCDROM(const char* path) {
    if (path[0] == '\0' || path[1] != ':') return false;
    const char root[] = {path[0], ':', '\\', '\0'};
    return GetDriveTypeA(root) == DRIVE_CDROM;
}

void ShowCDROMAlert() {
    RString255 text;
    ReadResourceString(text, kDialogTextsList, kCDROMText);
    MessageBoxA(nullptr, text.GetBuffer(), nullptr, MB_OK | MB_ICONEXCLAMATION);
}

bool ShowDialog(bool open, DialogSetup& setup, char* path) {
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.lpstrFilter = setup.filter.get();
    dialog.nFilterIndex = setup.filterIndex;
    std::memset(path, 0, kPathBytes);
    std::strncpy(path, setup.initialName.c_str(), kPathBytes - 1);
    dialog.lpstrFile = path;
    dialog.nMaxFile = kPathBytes;
    dialog.lpstrTitle = setup.title.empty() ? nullptr : setup.title.c_str();
    dialog.Flags = DialogFlags(open);
    dialog.lpstrDefExt = setup.defaultExtension.empty() ? nullptr : setup.defaultExtension.c_str();
    dialog.lpTemplateName = TemplateName(open);
    const BOOL chosen = open ? GetOpenFileNameA(&dialog) : GetSaveFileNameA(&dialog);
    setup.filterIndex = dialog.nFilterIndex;
    return chosen != FALSE;
}

// Shows the dialog until it is cancelled or gives a name the program takes.
bool ChooseUntilTaken(bool open, DialogSetup& setup, char* path) {
    SystemDialogScope inDialog;
    for (;;) {
        if (!ShowDialog(open, setup, path)) return false;
        if (open) return true;
        if (RefusesName(path)) continue;
        if (!OnCDROM(path)) return true;
        ShowCDROMAlert();
    }
}

}  // namespace

bool RunOpenSaveDialog(bool open, const RString& title, int32_t, RFileSpec* file,
                       const PointerList* types, uint32_t* type, FileDialogOptionsCallback, void*,
                       FileDialogNameCheck, void*) {
    DialogSetup setup;
    setup.filter.reset(BuildFileFilter(types, open, &setup.kinds));
    setup.filterIndex = static_cast<DWORD>(FilterEntryOfType(types, setup.kinds, *type));
    setup.currentType =
        FilterEntryType(types, setup.kinds, static_cast<int32_t>(setup.filterIndex));
    if (!open) {
        // A save needs a file type to give the file its extension.
        const bool typeIsKind = setup.filterIndex <= static_cast<DWORD>(setup.kinds.Count()) &&
                                setup.currentType == *type;
        if (typeIsKind) {
            RaiseFailure(kFailNullObject, 0);
            return false;
        }
        PrepareSave(setup, file, types);
    }
    setup.title.assign(title.GetBuffer(), static_cast<size_t>(title.GetByteLength()));
    char path[kPathBytes];
    if (!ChooseUntilTaken(open, setup, path)) return false;
    const uint32_t chosen =
        FilterEntryType(types, setup.kinds, static_cast<int32_t>(setup.filterIndex));
    if (!open && chosen != kAnyFileType && !IsKnownDocumentType(chosen)) {
        RString255 fixed(path);
        RString31 extension;
        GetExtensionForType(types, chosen, extension);
        FixNameExtension(fixed, extension.GetBuffer());
        fixed.CopyToNulTerminated(path);
    }
    file->SetPath(path, false);
    *type = chosen;
    return true;
}
