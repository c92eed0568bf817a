/*
 * Keeps the table of window classes: registering, finding, describing, changing and removing them.
 * The system's own classes are added on the first registration or lookup, and application classes
 * follow in the same list. Window records point straight into that list, so an entry must stay in
 * place while windows use it; windowCount, kept up by window creation and release, guards this in
 * UnregisterClassA. Class data is reached by index: offsets that fit go to the extra bytes, other
 * indexes to the named fields.
 */
#include "winsys/windows/WindowClasses.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <list>

#include "winsys/api/WinBase.h"
#include "winsys/controls/ControlClasses.h"
#include "winsys/mdi/Mdi.h"
#include "winsys/system/StateReset.h"

namespace {

constexpr ATOM kFirstAtom = 0xC000;

struct ClassTable {
    std::list<WindowClass> classes;  // stable addresses for the windows that use them
    // Counts up with each added class and is not turned back when classes are removed, so a stale
    // atom does not match the next class registered.
    ATOM nextAtom = kFirstAtom;
};

// The table is built on first use, so it does not depend on the order in which static objects are
// initialized.
ClassTable& Table() {
    static ClassTable table;
    return table;
}

// Appends without looking for duplicates; Register does that check beforehand. The returned
// reference stays valid until the entry is removed, since list nodes do not move.
WindowClass& AddClass(const char* name) {
    ClassTable& table = Table();
    WindowClass& added = table.classes.emplace_back();
    added.name = name;
    added.atom = table.nextAtom++;
    return added;
}

void EnsureSystemClasses() {
    // This flag is not cleared by ResetClasses, which is why ResetClasses must keep the system
    // entries: they would not be added a second time.
    static bool registered = false;
    if (registered) return;
    registered = true;
    WindowClass& client = AddClass("MDICLIENT");
    client.system = true;
    client.procedure = MdiClientProc;
    // By Win32 convention a class background may be a system colour index plus one in place of a
    // brush handle; the added one keeps colour 0 distinct from a null brush.
    client.background = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_APPWORKSPACE + 1));
    for (const SystemClass& control : ControlClasses()) {
        WindowClass& added = AddClass(control.name);
        added.system = true;
        added.procedure = control.procedure;
        added.style = control.style;
        added.windowExtra = control.windowExtra;
        added.cursor = LoadCursorA(nullptr, control.cursor);
    }
}

// A pointer whose value fits in 16 bits is an atom and is compared as a number. It must not be
// read as a string, so this test comes first.
bool NameMatches(const WindowClass& windowClass, LPCSTR name) {
    if (IS_INTRESOURCE(name)) return windowClass.atom == reinterpret_cast<uintptr_t>(name);
    return strcasecmp(windowClass.name.c_str(), name) == 0;
}

// System classes are skipped. An application can therefore register its own class under a system
// name such as MDICLIENT, and UnregisterClassA cannot remove a system class.
WindowClass* FindExact(LPCSTR name, HINSTANCE instance) {
    for (WindowClass& windowClass : Table().classes)
        if (!windowClass.system && windowClass.instance == instance &&
            NameMatches(windowClass, name))
            return &windowClass;
    return nullptr;
}

ATOM Register(const WNDCLASSEXA& description) {
    EnsureSystemClasses();
    // IS_INTRESOURCE is also true for null, so it has to precede the read of the first character.
    // The sizes must not be negative because they are later cast to size_t for buffer lengths.
    if (IS_INTRESOURCE(description.lpszClassName) || description.lpszClassName[0] == 0 ||
        description.lpfnWndProc == nullptr || description.cbClsExtra < 0 ||
        description.cbWndExtra < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Duplicates are judged for one instance only; the same name under another instance is
    // accepted.
    if (FindExact(description.lpszClassName, description.hInstance) != nullptr) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    WindowClass& added = AddClass(description.lpszClassName);
    added.instance = description.hInstance;
    added.style = description.style;
    added.procedure = description.lpfnWndProc;
    added.classExtra = description.cbClsExtra;
    added.windowExtra = description.cbWndExtra;
    added.icon = description.hIcon;
    added.smallIcon = description.hIconSm;
    added.cursor = description.hCursor;
    added.background = description.hbrBackground;
    added.menuName = description.lpszMenuName;
    added.extraBytes.assign(static_cast<size_t>(description.cbClsExtra), 0);
    return added.atom;
}

// The class name handed out points into the table entry, so it is valid only while the class
// exists. cbSize is not written.
void Describe(const WindowClass& windowClass, WNDCLASSEXA& description) {
    description.style = windowClass.style;
    description.lpfnWndProc = windowClass.procedure;
    description.cbClsExtra = windowClass.classExtra;
    description.cbWndExtra = windowClass.windowExtra;
    description.hInstance = windowClass.instance;
    description.hIcon = windowClass.icon;
    description.hIconSm = windowClass.smallIcon;
    description.hCursor = windowClass.cursor;
    description.hbrBackground = windowClass.background;
    description.lpszMenuName = windowClass.menuName;
    description.lpszClassName = windowClass.name.c_str();
}

}  // namespace

WindowClass* FindWindowClass(LPCSTR name, HINSTANCE instance) {
    EnsureSystemClasses();
    if (name == nullptr) return nullptr;
    if (WindowClass* own = FindExact(name, instance)) return own;
    // The global pass takes a match from any instance, and the earliest registered one wins. It
    // runs before the system pass, so a global class can stand in for a system class of the same
    // name.
    for (WindowClass& windowClass : Table().classes)
        if ((windowClass.style & CS_GLOBALCLASS) != 0 && NameMatches(windowClass, name))
            return &windowClass;
    for (WindowClass& windowClass : Table().classes)
        if (windowClass.system && NameMatches(windowClass, name)) return &windowClass;
    return nullptr;
}

ATOM RegisterClassA(const WNDCLASSA* windowClass) {
    if (windowClass == nullptr) return 0;
    // The older structure has no small icon, so that last member is null; the rest is copied in
    // the order WNDCLASSEXA declares it.
    WNDCLASSEXA description{
        sizeof(WNDCLASSEXA),       windowClass->style,         windowClass->lpfnWndProc,
        windowClass->cbClsExtra,   windowClass->cbWndExtra,    windowClass->hInstance,
        windowClass->hIcon,        windowClass->hCursor,       windowClass->hbrBackground,
        windowClass->lpszMenuName, windowClass->lpszClassName, nullptr};
    return Register(description);
}

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass) {
    if (windowClass == nullptr || windowClass->cbSize != sizeof(WNDCLASSEXA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return Register(*windowClass);
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance) {
    WindowClass* found = className == nullptr ? nullptr : FindExact(className, instance);
    if (found == nullptr) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // Windows hold a plain pointer to their class, so removing it while any remain would leave
    // them pointing at freed memory.
    if (found->windowCount > 0) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    // Entries are compared by address, so exactly the one found is removed, even if another
    // instance has a class of the same name.
    Table().classes.remove_if([found](const WindowClass& entry) { return &entry == found; });
    return TRUE;
}

BOOL GetClassInfoExA(HINSTANCE instance, LPCSTR className, WNDCLASSEXA* windowClass) {
    WindowClass* found = FindWindowClass(className, instance);
    if (found == nullptr || windowClass == nullptr) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    Describe(*found, *windowClass);
    // The atom doubles as the success value, since callers only need it to be nonzero.
    return found->atom;
}

BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, WNDCLASSA* windowClass) {
    WNDCLASSEXA description{};
    BOOL atom = windowClass == nullptr ? FALSE : GetClassInfoExA(instance, className, &description);
    if (atom == FALSE) return FALSE;
    *windowClass = {description.style,        description.lpfnWndProc,   description.cbClsExtra,
                    description.cbWndExtra,   description.hInstance,     description.hIcon,
                    description.hCursor,      description.hbrBackground, description.lpszMenuName,
                    description.lpszClassName};
    return atom;
}

int GetClassNameA(HWND window, LPSTR name, int capacity) {
    Window* record = FindWindowRecord(window);
    if (record == nullptr || record->windowClass == nullptr || name == nullptr || capacity <= 0)
        return 0;
    // One byte is reserved for the terminator. For "Button" and a capacity of 5, length is min(6,
    // 4) = 4, so the caller gets "Butt" and a return value of 4.
    size_t length = std::min(record->windowClass->name.size(), static_cast<size_t>(capacity - 1));
    record->windowClass->name.copy(name, length);
    name[length] = 0;
    return static_cast<int>(length);
}

namespace {

// Class data by negative index; false for an index that names none.
bool ReadClassField(const WindowClass& windowClass, int index, LONG_PTR& scratch) {
    switch (index) {
        case GCLP_WNDPROC:
            scratch = reinterpret_cast<LONG_PTR>(windowClass.procedure);
            break;
        case GCLP_HCURSOR:
            scratch = reinterpret_cast<LONG_PTR>(windowClass.cursor);
            break;
        case GCLP_HICON:
            scratch = reinterpret_cast<LONG_PTR>(windowClass.icon);
            break;
        case GCLP_HICONSM:
            scratch = reinterpret_cast<LONG_PTR>(windowClass.smallIcon);
            break;
        case GCLP_HBRBACKGROUND:
            scratch = reinterpret_cast<LONG_PTR>(windowClass.background);
            break;
        case GCLP_HMODULE:
            scratch = reinterpret_cast<LONG_PTR>(windowClass.instance);
            break;
        case GCL_STYLE:
            scratch = windowClass.style;
            break;
        case GCL_CBWNDEXTRA:
            scratch = windowClass.windowExtra;
            break;
        case GCL_CBCLSEXTRA:
            scratch = windowClass.classExtra;
            break;
        case GCW_ATOM:
            scratch = windowClass.atom;
            break;
        default:
            return false;
    }
    return true;
}

// The module, the atom and the two sizes can be read but not written; those indexes fall to the
// default and are ignored. A new procedure reaches only windows created afterwards, because
// NewRecord copies it into the window.
void StoreClassField(WindowClass& windowClass, int index, LONG_PTR value) {
    switch (index) {
        case GCLP_WNDPROC:
            windowClass.procedure = reinterpret_cast<WNDPROC>(value);
            break;
        case GCLP_HCURSOR:
            windowClass.cursor = reinterpret_cast<HCURSOR>(value);
            break;
        case GCLP_HICON:
            windowClass.icon = reinterpret_cast<HICON>(value);
            break;
        case GCLP_HICONSM:
            windowClass.smallIcon = reinterpret_cast<HICON>(value);
            break;
        case GCLP_HBRBACKGROUND:
            windowClass.background = reinterpret_cast<HBRUSH>(value);
            break;
        case GCL_STYLE:
            windowClass.style = static_cast<UINT>(value);
            break;
        default:
            break;
    }
}

// The whole pointer-sized value must fit: with 8-byte values and 12 extra bytes, index 4 passes (4
// + 8 = 12) and 5 does not. The sign test must come first, since -8 cast to size_t plus 8 wraps
// round to 0 and would pass.
bool ExtraFits(const WindowClass& windowClass, int index) {
    return index >= 0 &&
           static_cast<size_t>(index) + sizeof(LONG_PTR) <= windowClass.extraBytes.size();
}

}  // namespace

ULONG_PTR GetClassLongPtrA(HWND window, int index) {
    Window* record = FindWindowRecord(window);
    if (record == nullptr || record->windowClass == nullptr) return 0;
    WindowClass& windowClass = *record->windowClass;
    if (ExtraFits(windowClass, index)) {
        LONG_PTR value;
        // The index need not be a multiple of the value's size, so the bytes are copied rather
        // than read through a cast pointer.
        std::memcpy(&value, windowClass.extraBytes.data() + index, sizeof(value));
        return static_cast<ULONG_PTR>(value);
    }
    LONG_PTR scratch = 0;
    if (!ReadClassField(windowClass, index, scratch)) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    return static_cast<ULONG_PTR>(scratch);
}

ULONG_PTR SetClassLongPtrA(HWND window, int index, LONG_PTR value) {
    // The getter supplies the old value and also sets ERROR_INVALID_INDEX for an unknown index,
    // which StoreClassField then ignores.
    ULONG_PTR previous = GetClassLongPtrA(window, index);
    Window* record = LookupWindowRecord(window);
    if (record == nullptr || record->windowClass == nullptr) return 0;
    WindowClass& windowClass = *record->windowClass;
    if (ExtraFits(windowClass, index))
        std::memcpy(windowClass.extraBytes.data() + index, &value, sizeof(value));
    else
        StoreClassField(windowClass, index, value);
    return previous;
}

// Removes application classes without looking at windowCount, so no window record that uses one
// may be used afterwards.
void ResetClasses() {
    Table().classes.remove_if([](const WindowClass& entry) { return !entry.system; });
}
