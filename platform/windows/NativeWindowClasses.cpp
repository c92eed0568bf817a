/*
 * Keeps the table of window classes, one per window kind, and registers a class when a window of
 * its kind is about to be created. RegisterNativeWindowClass turns the kind into a table entry and
 * returns the class name for the creation call. The reparenting flag is separate state shared by
 * the whole program.
 */
#include "platform/windows/NativeWindowClasses.h"

#include <cstring>

#include "foundation/failure/Failure.h"
#include "platform/palettes/FloatWindowProc.h"
#include "platform/toolbox/ShellWindows.h"
#include "platform/windowprocs/WindowProcedures.h"
#include "platform/windows/RNativeWindow.h"
#include "platform/windows/RWinNativeWindow.h"
#include "winsys/api/WinMessages.h"
#include "winsys/api/WinStyles.h"
#include "winsys/api/WinUser.h"

namespace {

constexpr const char* kDocumentClass = "Document";
constexpr const char* kDialogClass = "MoveableDialog";
constexpr const char* kFloatClass = "FloatWindow";

// True while RWinNativeWindow::SetFloating is inside SetParent, so that code running during that
// call can ask for it.
bool gReparenting = false;

struct ClassSlot {
    const char* name;
    int pointerSlots;
    WNDPROC procedure;
};

// SlotOfKind picks entries by index, so their order must match its cases.
constexpr ClassSlot gClasses[] = {{kDocumentClass, 1, DocumentWindowProc},
                                  {kDialogClass, 1, PlainWindowProc},
                                  {kFloatClass, 3, FloatWindowProc}};

const ClassSlot* SlotOfKind(int16_t kind) {
    switch (kind) {
        case NativeWindowSpec::kDocument:
            return &gClasses[0];
        case NativeWindowSpec::kMovableDialog:
            return &gClasses[1];
        case NativeWindowSpec::kFloating:
            return &gClasses[2];
        default:
            return nullptr;
    }
}

}  // namespace

const char* RegisterNativeWindowClass(int16_t kind) {
    const ClassSlot* slot = SlotOfKind(kind);
    if (slot == nullptr) return nullptr;
    WNDCLASSA existing{};
    // Windows itself is asked whether the class exists, so a class removed by
    // UnregisterWindowClasses is registered again when next needed.
    if (GetClassInfoA(GetProgramInstance(), slot->name, &existing) == FALSE) {
        WNDCLASSA windowClass{};
        windowClass.style = CS_OWNDC | CS_DBLCLKS;
        windowClass.lpfnWndProc = slot->procedure;
        // With 8-byte pointers the floating class reserves 24 bytes and the other two 8 each.
        windowClass.cbWndExtra = slot->pointerSlots * static_cast<int>(sizeof(LONG_PTR));
        windowClass.hInstance = GetProgramInstance();
        windowClass.lpszClassName = slot->name;
        RegisterClassA(&windowClass);
    }
    // The name is returned even when the registration failed; the failure then shows when the
    // window is created.
    return slot->name;
}

bool IsDocumentWindowClass(HWND window) {
    // A longer class name is cut to 31 characters, which still cannot equal the short document
    // name.
    char name[32] = {};
    return GetClassNameA(window, name, sizeof(name)) > 0 && std::strcmp(name, kDocumentClass) == 0;
}

void SetReparenting(bool reparenting) {
    gReparenting = reparenting;
}
bool IsReparenting() {
    return gReparenting;
}

void UnregisterWindowClasses() {
    // Windows refuses to unregister a class that still has windows, so they must be destroyed
    // before.
    for (const char* name : {kDialogClass, kDocumentClass, kFloatClass})
        UnregisterClassA(name, GetProgramInstance());
}
