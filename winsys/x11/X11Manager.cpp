/*
 * Talks to the window manager about an X window: writes the properties that describe it, sends
 * requests to the root window and reads back what the manager publishes. Describe writes the whole
 * set and is meant to run before the window is mapped; it uses Name and SizeHints, which also
 * serve alone when the text or the size changes later. The constructor selects the root's property
 * notices, on which IsWorkAreaChange depends. Property data of format 32 is passed as long
 * throughout, as Xlib demands even where long has 64 bits.
 */
#include "winsys/x11/X11Manager.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "winsys/api/WinUser.h"
#include "winsys/gdi/Codepage1252.h"
#include "winsys/icons/IconImage.h"
#include "winsys/system/WorkArea.h"
#include "winsys/x11/ManagedWindow.h"

namespace {

constexpr long kSourceApplication = 1;
constexpr long kMoveDirection = 8;
constexpr int kIconicState = 3;

const char* TypeName(ManagerRole role) {
    switch (role) {
        case ManagerRole::Dialog:
            return "_NET_WM_WINDOW_TYPE_DIALOG";
        case ManagerRole::Utility:
            return "_NET_WM_WINDOW_TYPE_UTILITY";
        case ManagerRole::PopupMenu:
            return "_NET_WM_WINDOW_TYPE_POPUP_MENU";
        case ManagerRole::DropdownMenu:
            return "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU";
        case ManagerRole::Tooltip:
            return "_NET_WM_WINDOW_TYPE_TOOLTIP";
        case ManagerRole::Splash:
            return "_NET_WM_WINDOW_TYPE_SPLASH";
        default:
            return "_NET_WM_WINDOW_TYPE_NORMAL";
    }
}

// The hit-test codes from HTLEFT on, as _NET_WM_MOVERESIZE's directions.
long SizeDirection(LRESULT hit) {
    // HTLEFT gives 7 (left), HTTOP, two further on, gives 1 (top), and HTBOTTOMRIGHT, the last,
    // gives 4. The caller must pass a code from HTLEFT to HTBOTTOMRIGHT.
    constexpr long kDirections[] = {7, 3, 1, 0, 2, 5, 6, 4};
    return kDirections[hit - HTLEFT];
}

// _NET_WM_ICON: for each size its width, its height and its pixels as 32-bit ARGB.
std::vector<long> IconProperty(const ManagedWindow& managed) {
    std::vector<long> property;
    for (auto [icon, side] : {std::pair{managed.smallIcon, 16}, std::pair{managed.bigIcon, 32}}) {
        const std::vector<uint32_t> pixels = IconImage(icon, side);
        // A missing size is left out; with neither icon the result is empty and Describe sets no
        // property. A 16-pixel icon takes 2 + 16 * 16 = 258 entries, each pixel widened to a long.
        if (pixels.empty()) continue;
        property.push_back(side);
        property.push_back(side);
        property.insert(property.end(), pixels.begin(), pixels.end());
    }
    return property;
}

// The decorations field of the Motif window-manager hints, which window managers read.
void AskForNoDecorations(Display* display, Window xwindow) {
    constexpr long kDecorationsFlag = 2;
    // The flag marks the third field, decorations, as meant; its 0 asks for none. The other fields
    // are ignored without their flags.
    const long hints[5] = {kDecorationsFlag, 0, 0, 0, 0};
    const Atom property = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, xwindow, property, property, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(hints), 5);
}

}  // namespace

X11Manager::X11Manager(Display* display)
    : display_(display),
      utf8_(Intern("UTF8_STRING")),
      wmState_(Intern("WM_STATE")),
      workArea_(Intern("_NET_WORKAREA")) {
    // This sets the client's whole event mask on the root: another XSelectInput there on this
    // connection would replace it and has to include this bit.
    XSelectInput(display_, DefaultRootWindow(display_), PropertyChangeMask);
}

Atom X11Manager::Intern(const char* name) const {
    // False has the server create a name it does not know, so there is an atom even when no
    // manager runs.
    return XInternAtom(display_, name, False);
}

void X11Manager::SetAtoms(Window xwindow, const char* property, const Atom* atoms, int count) {
    XChangeProperty(display_, xwindow, Intern(property), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(atoms), count);
}

void X11Manager::SetLongs(Window xwindow, const char* property, Atom type, const long* data,
                          int count) {
    XChangeProperty(display_, xwindow, Intern(property), type, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data), count);
}

// Reads at most count items from the start of the property. A missing property, another type or
// another format gives an empty vector, so callers need to test only the size.
std::vector<long> X11Manager::Read(Window xwindow, Atom property, Atom type, long count) const {
    Atom actual = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(display_, xwindow, property, 0, count, False, type, &actual, &format,
                           &items, &after, &data) == Success &&
        data != nullptr && format == 32) {
        // Xlib hands 32-bit items over as longs, so they are stepped through as longs and not as
        // int32_t.
        const long* longs = reinterpret_cast<const long*>(data);
        values.assign(longs, longs + items);
    }
    if (data != nullptr) XFree(data);
    return values;
}

bool X11Manager::Supports(const char* hint) const {
    // The list is read anew each time, so a manager started or replaced meanwhile is taken into
    // account. Without a list the answer is false.
    const std::vector<long> supported =
        Read(DefaultRootWindow(display_), Intern("_NET_SUPPORTED"), XA_ATOM, 4096);
    return std::find(supported.begin(), supported.end(), static_cast<long>(Intern(hint))) !=
           supported.end();
}

void X11Manager::Describe(Window xwindow, HWND window, const RECT& rect, Window owner) {
    const ManagedWindow managed = DescribeManagedWindow(window);
    if (!managed.valid) return;
    char resName[] = "velmora", resClass[] = "Velmora";
    XClassHint classHint{resName, resClass};
    XSetClassHint(display_, xwindow, &classHint);
    // The zeroed buffer is offered one byte short, so the name ends in a NUL even if it is cut
    // off.
    char host[256] = {};
    if (gethostname(host, sizeof(host) - 1) == 0)
        XChangeProperty(display_, xwindow, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(host),
                        static_cast<int>(std::char_traits<char>::length(host)));
    // The process number means something only together with the machine's name written above.
    const long pid = getpid();
    SetLongs(xwindow, "_NET_WM_PID", XA_CARDINAL, &pid, 1);
    Name(xwindow, managed.text);
    const Atom type = Intern(TypeName(managed.role));
    SetAtoms(xwindow, "_NET_WM_WINDOW_TYPE", &type, 1);
    if (owner != 0) XSetTransientForHint(display_, xwindow, owner);
    const Atom modal = Intern("_NET_WM_STATE_MODAL");
    // A count of 0 writes an empty list, which clears a modal state left from an earlier showing.
    SetAtoms(xwindow, "_NET_WM_STATE", &modal, managed.modal ? 1 : 0);
    const std::vector<long> icon = IconProperty(managed);
    if (!icon.empty())
        SetLongs(xwindow, "_NET_WM_ICON", XA_CARDINAL, icon.data(), static_cast<int>(icon.size()));
    // Pop-ups bypass the manager, so the hints on focus, size and decoration below would have no
    // reader.
    if (IsPopUpRole(managed.role)) return;
    XWMHints hints{};
    hints.flags = InputHint | StateHint;
    hints.input = True;
    hints.initial_state = NormalState;
    XSetWMHints(display_, xwindow, &hints);
    SizeHints(xwindow, window, rect);
    AskForNoDecorations(display_, xwindow);
}

// WM_NAME is Latin-1 where the text is; 1252's own characters (0x80 to 0x9F) need UTF-8.
void X11Manager::Name(Window xwindow, const std::string& text) {
    // Needed in either case, since the _NET names are UTF-8 by definition. A text with byte 0xE9
    // still goes into WM_NAME as Latin-1; one with 0x80, the euro sign, goes there as UTF-8 too.
    const std::string utf8 = Utf8Of1252(text);
    const bool latin1 = std::none_of(text.begin(), text.end(), [](char c) {
        return static_cast<uint8_t>(c) >= 0x80 && static_cast<uint8_t>(c) <= 0x9F;
    });
    const std::string& plain = latin1 ? text : utf8;
    const Atom plainType = latin1 ? XA_STRING : utf8_;
    const auto bytes = [](const std::string& s) {
        return reinterpret_cast<const unsigned char*>(s.data());
    };
    const int plainLength = static_cast<int>(plain.size());
    const int utf8Length = static_cast<int>(utf8.size());
    XChangeProperty(display_, xwindow, XA_WM_NAME, plainType, 8, PropModeReplace, bytes(plain),
                    plainLength);
    XChangeProperty(display_, xwindow, XA_WM_ICON_NAME, plainType, 8, PropModeReplace, bytes(plain),
                    plainLength);
    XChangeProperty(display_, xwindow, Intern("_NET_WM_NAME"), utf8_, 8, PropModeReplace,
                    bytes(utf8), utf8Length);
    XChangeProperty(display_, xwindow, Intern("_NET_WM_ICON_NAME"), utf8_, 8, PropModeReplace,
                    bytes(utf8), utf8Length);
}

void X11Manager::SizeHints(Window xwindow, HWND window, const RECT& rect) {
    XSizeHints hints{};
    hints.flags = USPosition | USSize | PMinSize | PMaxSize;
    // Equal minimum and maximum tell the manager that the window cannot be resized. Sizes are at
    // least 1, as X windows cannot be empty.
    hints.min_width = hints.max_width = std::max<int>(rect.right - rect.left, 1);
    hints.min_height = hints.max_height = std::max<int>(rect.bottom - rect.top, 1);
    if ((GetWindowLongA(window, GWL_STYLE) & WS_THICKFRAME) != 0) {
        const MINMAXINFO limits = QueryManagedMinMax(window);
        hints.min_width = std::max<int>(limits.ptMinTrackSize.x, 1);
        hints.min_height = std::max<int>(limits.ptMinTrackSize.y, 1);
        // The maximum never falls below the minimum: limits of 200 and 100 give 200 for both.
        hints.max_width = std::max<int>(limits.ptMaxTrackSize.x, hints.min_width);
        hints.max_height = std::max<int>(limits.ptMaxTrackSize.y, hints.min_height);
    }
    XSetWMNormalHints(display_, xwindow, &hints);
}

void X11Manager::Activate(Window xwindow, Time time) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = xwindow;
    event.xclient.message_type = Intern("_NET_ACTIVE_WINDOW");
    event.xclient.format = 32;
    event.xclient.data.l[0] = kSourceApplication;
    // The time of the press lets the manager weigh this request against later user activity.
    event.xclient.data.l[1] = static_cast<long>(time);
    // Managers listen on the root with these masks, so the request goes there and names the window
    // inside the message.
    XSendEvent(display_, DefaultRootWindow(display_), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

bool X11Manager::MoveOrSize(Window xwindow, LRESULT hit, POINT root) {
    // Without this support nothing is sent and the pointer grab stays, so the caller can still
    // handle the drag itself.
    if (!Supports("_NET_WM_MOVERESIZE")) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = xwindow;
    event.xclient.message_type = Intern("_NET_WM_MOVERESIZE");
    event.xclient.format = 32;
    event.xclient.data.l[0] = root.x;
    event.xclient.data.l[1] = root.y;
    // Whatever is not HTCAPTION is looked up as a border or corner code, so hit must be one of
    // those.
    event.xclient.data.l[2] = hit == HTCAPTION ? kMoveDirection : SizeDirection(hit);
    event.xclient.data.l[3] = Button1;
    event.xclient.data.l[4] = kSourceApplication;
    // The press grabbed the pointer for us; the manager needs it for the drag.
    XUngrabPointer(display_, CurrentTime);
    XSendEvent(display_, DefaultRootWindow(display_), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    // Sent at once, because the manager has to take over while the button is still down.
    XFlush(display_);
    return true;
}

bool X11Manager::IsIconified(Window xwindow) {
    // The property's type is WM_STATE itself and its first item is the state. Without a manager it
    // is absent, which counts as not iconified.
    const std::vector<long> state = Read(xwindow, wmState_, wmState_, 1);
    return !state.empty() && state[0] == kIconicState;
}

bool X11Manager::IsWorkAreaChange(const XPropertyEvent& event) const {
    return event.window == DefaultRootWindow(display_) && event.atom == workArea_;
}

// The first desktop's area: winsys has one desktop.
void X11Manager::TakeWorkArea() {
    const std::vector<long> area = Read(DefaultRootWindow(display_), workArea_, XA_CARDINAL, 4);
    // Fewer than four numbers make no rectangle, so null is passed on instead.
    if (area.size() != 4) {
        SetWorkArea(nullptr);
        return;
    }
    // The property holds x, y, width and height, a RECT the edges: 0, 30, 1920, 1050 becomes 0,
    // 30, 1920, 1080.
    const RECT rect{static_cast<LONG>(area[0]), static_cast<LONG>(area[1]),
                    static_cast<LONG>(area[0] + area[2]), static_cast<LONG>(area[1] + area[3])};
    SetWorkArea(&rect);
}
