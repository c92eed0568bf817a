/*
 * Loads the 3D-control library on Windows versions before 4.00 and hands out its entry points.
 * InitCtl3D binds the entries, registers the program and turns on automatic subclassing; the
 * getters then read from the one library record. A null module in that record means not loaded,
 * and the entries are null with it.
 */
#include "platform/toolbox/Ctl3D.h"

#include <iterator>

#include "foundation/utilities/UISettings.h"
#include "platform/palette/ScreenPalette.h"
#include "platform/toolbox/ShellWindows.h"
#include "winsys/api/WinUser.h"

namespace {

constexpr int16_t kVersion4 = 400;
// Each position matches the same position in byOrdinal, so both are searched with one index.
constexpr int kOrdinals[] = {12, 13, 16, 24, 6, 21, 22, 3, 25};
constexpr int kRegister = 12;
constexpr int kUnregister = 13;
constexpr int kAutoSubclass = 16;
constexpr size_t kOrdinalCount = std::size(kOrdinals);

using InstanceEntry = BOOL (*)(HINSTANCE);

struct Ctl3DLibrary {
    HMODULE module = nullptr;
    Ctl3DNamedEntries named{};
    FARPROC byOrdinal[kOrdinalCount]{};
};

Ctl3DLibrary library;

void BindEntries() {
    HMODULE module = library.module;
    library.named = {
        GetProcAddress(module, "BtnWndProc3d"), GetProcAddress(module, "ComboWndProc3d"),
        GetProcAddress(module, "Ctl3dSubclassDlg"), GetProcAddress(module, "Ctl3dCtlColorEx")};
    // An ordinal that the library does not export leaves null in its slot.
    for (size_t i = 0; i < kOrdinalCount; ++i)
        library.byOrdinal[i] = GetProcAddress(module, MAKEINTRESOURCEA(kOrdinals[i]));
}

// Calls an entry that takes the program instance; a library without it counts as
// refusing.
BOOL CallWithInstance(int ordinal) {
    // Through the generic function type: the entry's real type is the library's.
    auto generic = reinterpret_cast<void (*)()>(GetCtl3DOrdinalEntry(ordinal));
    auto entry = reinterpret_cast<InstanceEntry>(generic);
    return entry != nullptr ? entry(GetProgramInstance()) : FALSE;
}

}  // namespace

bool IsWindowsVersion4OrLater() {
    return gWindowsVersion.version >= kVersion4;
}

bool UsesCtl3D(bool needLoaded) {
    if (GetUISettings().threeDLook == 0 || IsWindowsVersion4OrLater()) return false;
    return !needLoaded || library.module != nullptr;
}

void InitCtl3D() {
    // A library that is already loaded is left alone, so repeated calls do not load or register
    // twice.
    if (IsWindowsVersion4OrLater() || library.module != nullptr) return;
    library.module = LoadLibraryA("CTL3D32.DLL");
    if (library.module == nullptr) return;
    BindEntries();
    // The automatic subclassing is entry 16; without it registering gains nothing.
    if (GetCtl3DOrdinalEntry(kAutoSubclass) == nullptr || !CallWithInstance(kRegister)) {
        // Dropping the library here makes UsesCtl3D(true) answer false after a refused
        // registration.
        FreeCtl3D();
        return;
    }
    CallWithInstance(kAutoSubclass);
}

void EndCtl3D() {
    if (library.module == nullptr) return;
    // Unregistering calls into the library, so it has to come before the library is freed.
    CallWithInstance(kUnregister);
    FreeCtl3D();
}

void FreeCtl3D() {
    if (library.module != nullptr) FreeLibrary(library.module);
    // Resetting the whole record also clears the entry addresses, which would otherwise point into
    // the freed library.
    library = Ctl3DLibrary{};
}

const Ctl3DNamedEntries& GetCtl3DNamedEntries() {
    return library.named;
}

FARPROC GetCtl3DOrdinalEntry(int ordinal) {
    for (size_t i = 0; i < kOrdinalCount; ++i)
        if (kOrdinals[i] == ordinal) return library.byOrdinal[i];
    return nullptr;
}

HMODULE GetCtl3DLibrary() {
    return library.module;
}
