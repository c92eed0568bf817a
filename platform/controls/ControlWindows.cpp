/*
 * Gives system controls and their helper windows a link back to the program's views.
 * RegisterControlClasses copies four system classes under the program's names with room for an
 * owner pointer; buttons keep the system class and are subclassed, with the owner in their user
 * data. What controls send to a surrounding clipper or repository window passes HandleChildMessage
 * first, and drawing and measuring then reach the view through GetControlOwner. Clippers are
 * pooled, and the repository serves as parent where no native window exists.
 * UnregisterControlClasses takes the pooled windows and the classes down again.
 */
#include "platform/controls/ControlWindows.h"

#include <strings.h>

#include <cstring>

#include "foundation/events/REventHandler.h"
#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureCodes.h"
#include "platform/controls/RNativeControl.h"
#include "platform/controls/RWinTextEngine.h"
#include "platform/events/ControlMessages.h"
#include "platform/toolbox/ShellWindows.h"
#include "platform/windows/RWinNativeWindow.h"
#include "winsys/api/WinControls.h"
#include "winsys/api/WinMessages.h"
#include "winsys/api/WinStyles.h"

namespace {

// A superclass: its system class, its procedure and where its view slot lies.
struct ControlClass {
    const char* name;
    const char* systemName;
    WNDPROC procedure;  // null keeps the system procedure
    UINT addedStyle;
    WNDPROC systemProcedure = nullptr;
    // Start of the owner slot, right behind the system class's own extra bytes: with 8 of those,
    // the slot is at offset 8 and the window carries 16 where pointers take 8.
    int ownerOffset = -1;
    bool registered = false;
};

// CS_OWNDC gives each edit field a device context of its own. The static class keeps the system
// procedure and gains just the slot.
ControlClass gClasses[] = {
    {kScrollBarClassName, "SCROLLBAR", ScrollBarProc, 0},
    {kComboBoxClassName, "COMBOBOX", ComboBoxProc, 0},
    {kEditClassName, "EDIT", EditProc, CS_OWNDC},
    {kStaticClassName, "STATIC", nullptr, 0},
};

WNDPROC gSystemButtonProc = nullptr;
HWND gRepository = nullptr;
bool gClipperRegistered = false;
bool gRepositoryRegistered = false;

// Up to two clippers are kept for reuse; those beyond are made and destroyed on demand.
struct CachedClipper {
    HWND window = nullptr;
    bool inUse = false;
};
CachedClipper gCachedClippers[2];

// The module is compared as well as the name, since another module may register a class of the
// same name, whose windows have no owner slot.
ControlClass* FindControlClass(HWND window) {
    char name[32] = {};
    if (GetClassNameA(window, name, sizeof name) <= 0) return nullptr;
    for (ControlClass& entry : gClasses)
        if (entry.registered && strcasecmp(name, entry.name) == 0 &&
            GetClassLongPtrA(window, GCLP_HMODULE) ==
                reinterpret_cast<ULONG_PTR>(GetProgramInstance()))
            return &entry;
    return nullptr;
}

WNDPROC SystemProcedureOf(const char* name) {
    for (const ControlClass& entry : gClasses)
        if (std::strcmp(entry.name, name) == 0) return entry.systemProcedure;
    return DefWindowProcA;
}

LRESULT CallSystem(const char* name, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcA(SystemProcedureOf(name), window, message, wParam, lParam);
}

// The name is checked first because other controls have owners too, and the hook must answer for
// scroll bars alone.
REventHandler* ScrollBarOfControl(HWND control) {
    char name[32] = {};
    if (GetClassNameA(control, name, sizeof name) <= 0 ||
        strcasecmp(name, kScrollBarClassName) != 0)
        return nullptr;
    RNativeControlOwner* owner = GetControlOwner(control);
    return owner == nullptr ? nullptr : owner->GetHandler();
}

void DoScrollPart(REventHandler* scrollBar, int16_t part) {
    if (auto* owner = dynamic_cast<RNativeControlOwner*>(scrollBar)) owner->DoScrollPart(part);
}

// What a Clipper or the repository window does for the controls inside it.
bool HandleChildMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // True means that *result is the answer; false leaves the message to the window procedure's
    // own handling.
    switch (message) {
        case WM_COMMAND:
            EndControlTracking(HIWORD(wParam), reinterpret_cast<HWND>(lParam));
            return false;
        case WM_DRAWITEM:
            *result = DrawOwnerDrawnItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return *result != 0;
        case WM_MEASUREITEM:
            *result = MeasureOwnerDrawnItem(window, reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
            return *result != 0;
        case WM_CTLCOLOREDIT: {
            HWND parent = GetParent(window);
            *result = parent != nullptr ? SendMessageA(parent, message, wParam, lParam)
                                        : DefWindowProcA(window, message, wParam, lParam);
            // Set after the parent has answered, so this colour wins over one the parent put into
            // the context, while the parent's brush is still returned.
            SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(GetEditTextColor()));
            return true;
        }
        default:
            return false;
    }
}

}  // namespace

// Classes already registered are skipped, so a call after a failure takes up where the last one
// stopped.
void RegisterControlClasses() {
    GetProgramScrollBarHooks() = {ScrollBarOfControl, DoScrollPart};
    for (ControlClass& entry : gClasses) {
        if (entry.registered) continue;
        WNDCLASSA system{};
        if (!GetClassInfoA(nullptr, entry.systemName, &system)) return RaiseFailure(kFailGeneral);
        // Saved before the procedure is replaced below, because ScrollBarProc, ComboBoxProc and
        // EditProc pass their messages on to it.
        entry.systemProcedure = system.lpfnWndProc;
        entry.ownerOffset = system.cbWndExtra;
        WNDCLASSA description = system;
        description.hInstance = GetProgramInstance();
        description.lpszClassName = entry.name;
        description.cbWndExtra = system.cbWndExtra + static_cast<int>(sizeof(void*));
        description.style |= entry.addedStyle;
        if (entry.procedure != nullptr) description.lpfnWndProc = entry.procedure;
        if (!RegisterClassA(&description)) return RaiseFailure(kFailGeneral);
        entry.registered = true;
    }
}

void RegisterClipperClass() {
    if (gClipperRegistered) return;
    WNDCLASSA description{};
    description.lpfnWndProc = ClipperProc;
    description.hInstance = GetProgramInstance();
    description.lpszClassName = kClipperClassName;
    gClipperRegistered = RegisterClassA(&description) != 0;
    if (!gClipperRegistered) RaiseFailure(kFailGeneral);
}

void RegisterRepositoryClass() {
    if (gRepositoryRegistered) return;
    WNDCLASSA description{};
    description.lpfnWndProc = RepositoryProc;
    description.hInstance = GetProgramInstance();
    description.lpszClassName = kRepositoryClassName;
    gRepositoryRegistered = RegisterClassA(&description) != 0;
    if (!gRepositoryRegistered) RaiseFailure(kFailGeneral);
}

// Windows go before their classes, since the system refuses to unregister a class that still has
// windows. The flags are cleared so that the classes can be registered again.
void UnregisterControlClasses() {
    for (CachedClipper& cached : gCachedClippers) {
        if (cached.window != nullptr) DestroyWindow(cached.window);
        cached = {};
    }
    if (gRepository != nullptr) DestroyWindow(gRepository);
    gRepository = nullptr;
    for (ControlClass& entry : gClasses) {
        if (entry.registered) UnregisterClassA(entry.name, GetProgramInstance());
        entry.registered = false;
    }
    if (gClipperRegistered) UnregisterClassA(kClipperClassName, GetProgramInstance());
    if (gRepositoryRegistered) UnregisterClassA(kRepositoryClassName, GetProgramInstance());
    gClipperRegistered = gRepositoryRegistered = false;
    gSystemButtonProc = nullptr;
    GetProgramScrollBarHooks() = DefaultProgramScrollBarHooks();
}

RNativeControlOwner* GetControlOwner(HWND control) {
    if (control == nullptr) return nullptr;
    if (const ControlClass* entry = FindControlClass(control))
        return reinterpret_cast<RNativeControlOwner*>(
            GetWindowLongPtrA(control, entry->ownerOffset));
    // User data of a foreign window may hold anything, so it counts as an owner just when the
    // window runs ButtonProc.
    if (gSystemButtonProc != nullptr &&
        GetWindowLongPtrA(control, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(ButtonProc))
        return reinterpret_cast<RNativeControlOwner*>(GetWindowLongPtrA(control, GWLP_USERDATA));
    return nullptr;
}

void SetControlOwner(HWND control, RNativeControlOwner* owner) {
    const auto value = reinterpret_cast<LONG_PTR>(owner);
    if (const ControlClass* entry = FindControlClass(control))
        SetWindowLongPtrA(control, entry->ownerOffset, value);
    else
        SetWindowLongPtrA(control, GWLP_USERDATA, value);
}

void SubclassButton(HWND button) {
    const auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ButtonProc)));
    // Kept from the first button alone. Subclassing a button twice hands back ButtonProc itself,
    // and storing that would make it call itself without end.
    if (gSystemButtonProc == nullptr) gSystemButtonProc = previous;
}

LRESULT ScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallSystem(kScrollBarClassName, window, message, wParam, lParam);
}

LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcA(gSystemButtonProc != nullptr ? gSystemButtonProc : DefWindowProcA,
                           window, message, wParam, lParam);
}

LRESULT ComboBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallSystem(kComboBoxClassName, window, message, wParam, lParam);
}

// The program draws the caret of its fields itself: the control's own stays hidden.
LRESULT EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The system procedure creates the caret on gaining focus, so hiding it must come after.
    const LRESULT result = CallSystem(kEditClassName, window, message, wParam, lParam);
    if (message == WM_SETFOCUS) HideCaret(window);
    return result;
}

// A clipper sits between a control and the window the control would otherwise report to, so
// scrolling, erasing and colour queries go to the parent and its answer is returned. Without a
// parent they get default handling.
LRESULT ClipperProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (HandleChildMessage(window, message, wParam, lParam, &result)) return result;
    switch (message) {
        case WM_ERASEBKGND:
        case WM_HSCROLL:
        case WM_VSCROLL:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
            if (HWND parent = GetParent(window))
                return SendMessageA(parent, message, wParam, lParam);
            break;
        default:
            break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT RepositoryProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (HandleChildMessage(window, message, wParam, lParam, &result)) return result;
    return DefWindowProcA(window, message, wParam, lParam);
}

// The owner may draw the item itself; the plain look is the fallback when it declines. The item
// data hold the menu item number, cut to 16 bits.
bool DrawOwnerDrawnItem(const DRAWITEMSTRUCT* item) {
    if (item == nullptr || item->CtlType != ODT_COMBOBOX) return false;
    RNativeControlOwner* owner = GetControlOwner(item->hwndItem);
    if (owner == nullptr) return false;
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    const auto menuItem = static_cast<int16_t>(item->itemData);
    if (owner->DrawMenuItem(item->hDC, item->rcItem, menuItem, selected)) return true;
    // The plain look: the entry's text on the list's or the selection's colours.
    const int background = selected ? COLOR_HIGHLIGHT : COLOR_WINDOW;
    FillRect(item->hDC, &item->rcItem, GetSysColorBrush(background));
    // An item ID of -1 means there is no entry to show, as in an empty combo box: the background
    // is all there is to draw.
    if (static_cast<int>(item->itemID) < 0) return true;
    char text[256] = {};
    SendMessageA(item->hwndItem, CB_GETLBTEXT, item->itemID, reinterpret_cast<LPARAM>(text));
    SetBkMode(item->hDC, TRANSPARENT);
    SetTextColor(item->hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT textRect = item->rcItem;
    textRect.left += 2;
    DrawTextA(item->hDC, text, -1, &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    return true;
}

// The message names the control by ID alone, so the parent's direct children are searched for it,
// the first match counting. False, as when no owner is set, leaves the height to default handling.
bool MeasureOwnerDrawnItem(HWND parent, MEASUREITEMSTRUCT* item) {
    if (item == nullptr || item->CtlType != ODT_COMBOBOX) return false;
    HWND control = GetWindow(parent, GW_CHILD);
    while (control != nullptr &&
           GetWindowLongPtrA(control, GWLP_ID) != static_cast<LONG_PTR>(item->CtlID))
        control = GetWindow(control, GW_HWNDNEXT);
    RNativeControlOwner* owner = GetControlOwner(control);
    if (owner == nullptr) return false;
    item->itemHeight =
        static_cast<UINT>(owner->GetMenuItemHeight(static_cast<int16_t>(item->itemData)));
    return true;
}

HWND NewClipper(HWND parent) {
    RegisterClipperClass();
    HWND clipper = CreateWindowExA(0, kClipperClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                                   parent, nullptr, GetProgramInstance(), nullptr);
    if (clipper == nullptr) RaiseFailure(kFailNullObject);
    return clipper;
}

// The parent is used just when a window is created; a reused clipper is returned with the parent,
// size and position it has.
HWND AcquireClipper(HWND parent) {
    for (CachedClipper& cached : gCachedClippers) {
        if (cached.inUse) continue;
        if (cached.window == nullptr) cached.window = NewClipper(parent);
        cached.inUse = true;
        return cached.window;
    }
    return NewClipper(parent);
}

// A pooled clipper is neither hidden nor destroyed, merely free for the next AcquireClipper;
// another is destroyed together with the controls in it.
void ReleaseClipper(HWND clipper) {
    for (CachedClipper& cached : gCachedClippers)
        if (cached.window == clipper) {
            cached.inUse = false;
            return;
        }
    DestroyWindow(clipper);
}

HWND GetRepositoryWindow() {
    // The frame window owns this window and takes it along when destroyed, so a stored handle may
    // be dead and is then replaced.
    if (gRepository != nullptr && IsWindow(gRepository)) return gRepository;
    RegisterRepositoryClass();
    gRepository = CreateWindowExA(0, kRepositoryClassName, "", WS_POPUP, 0, 0, 0, 0,
                                  GetFrameWindow(), nullptr, GetProgramInstance(), nullptr);
    if (gRepository == nullptr) RaiseFailure(kFailNullObject);
    return gRepository;
}

// A null window, one of another type or one without a handle gives the repository, so controls can
// be made before their window exists.
HWND GetParentWindow(RNativeWindow* window) {
    if (auto* native = dynamic_cast<RWinNativeWindow*>(window))
        if (native->GetHandle() != nullptr) return native->GetHandle();
    return GetRepositoryWindow();
}

HINSTANCE GetParentInstance(RNativeWindow* window) {
    return reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(GetParentWindow(window), GWLP_HINSTANCE));
}
