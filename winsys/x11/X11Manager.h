#pragma once
#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "winsys/api/WinDef.h"

// Internal to winsys: what the X11 host tells a window manager about its windows, and asks
// of it, through the ICCCM and EWMH properties and messages. winsys draws every window's
// frame itself, so each managed window asks for no decoration of the manager's, and the
// manager's part is placing, stacking, focus, iconifying and its own moves and closes.
class X11Manager {
public:
    explicit X11Manager(Display* display);

    // Everything the manager reads before it first maps the window: class, machine,
    // process, names, type, owner, state, size limits, icon and decoration.
    void Describe(Window xwindow, HWND window, const RECT& rect, Window owner);
    // WM_NAME, WM_ICON_NAME and their UTF-8 forms from the window's 1252 text.
    void Name(Window xwindow, const std::string& text);
    // The position and size as the program's, with the minimum and maximum sizes the
    // window answers to WM_GETMINMAXINFO (its present size when it has no sizing border).
    void SizeHints(Window xwindow, HWND window, const RECT& rect);

    // A press in the window: the manager raises and focuses it.
    void Activate(Window xwindow, Time time);
    // Hands a press on the frame (HTCAPTION or a sizing edge) at the root point to the
    // manager, which moves or sizes the window until the button comes up; false when no
    // manager runs that can.
    bool MoveOrSize(Window xwindow, LRESULT hit, POINT root);
    // Whether the manager shows the window iconified now (its WM_STATE).
    bool IsIconified(Window xwindow);
    bool IsStateChange(const XPropertyEvent& event) const { return event.atom == wmState_; }
    bool IsWorkAreaChange(const XPropertyEvent& event) const;
    // Gives winsys the work area the manager sets on the root window (or the whole screen).
    void TakeWorkArea();

private:
    Atom Intern(const char* name) const;
    void SetAtoms(Window xwindow, const char* property, const Atom* atoms, int count);
    void SetLongs(Window xwindow, const char* property, Atom type, const long* data, int count);
    // The property's 32-bit items (as longs, the way Xlib hands them); empty when absent.
    std::vector<long> Read(Window xwindow, Atom property, Atom type, long count) const;
    bool Supports(const char* hint) const;

    Display* display_;
    Atom utf8_;
    Atom wmState_;
    Atom workArea_;
};
