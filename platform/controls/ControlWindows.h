#pragma once
#include "winsys/api/WinControls.h"
#include "winsys/api/WinDef.h"

class RNativeControlOwner;
class RNativeWindow;

// The window classes behind the program's native controls and the two auxiliary windows:
// the "Clipper", a plain child that clips a control to the visible part of its view, and
// the hidden repository window that parks native children shown nowhere.

inline constexpr char kScrollBarClassName[] = "KVSCROLLBAR";
inline constexpr char kComboBoxClassName[] = "COMBOBOX";
inline constexpr char kEditClassName[] = "KVEDIT";
inline constexpr char kStaticClassName[] = "KVSTATIC";
inline constexpr char kClipperClassName[] = "Clipper";
inline constexpr char kRepositoryClassName[] = "KVRepository";

// Superclasses "SCROLLBAR", "COMBOBOX", "EDIT" and "STATIC" with a pointer-sized slot more
// than the system class, which holds the control's view; the first refusal stops the rest
// and raises -1. Buttons are subclassed one by one (SubclassButton). Also installs the
// scroll bar hooks of the event translation.
void RegisterControlClasses();
// "Clipper" and "KVRepository", registered on first use when not at start-up; -1 when refused.
void RegisterClipperClass();
void RegisterRepositoryClass();
// Destroys the cached Clipper windows and unregisters the control classes, "Clipper" and
// "KVRepository".
void UnregisterControlClasses();

// The view kept with a control window; null for windows of other classes.
RNativeControlOwner* GetControlOwner(HWND control);
void SetControlOwner(HWND control, RNativeControlOwner* owner);
// Subclasses a new button with ButtonProc (the system procedure is kept from the first).
void SubclassButton(HWND button);

LRESULT ScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ClipperProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT RepositoryProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Owner-drawn entries of the program's pop-up lists, drawn and measured through their view.
// False for items of other controls.
bool DrawOwnerDrawnItem(const DRAWITEMSTRUCT* item);
bool MeasureOwnerDrawnItem(HWND parent, MEASUREITEMSTRUCT* item);

// A new 10 x 10 Clipper at (0, 0) in the parent; raises -5 when it cannot be made.
HWND NewClipper(HWND parent);
// One of the two cached Clippers when free (made on first use), else a new one.
HWND AcquireClipper(HWND parent);
// A cached Clipper is marked free; any other is destroyed.
void ReleaseClipper(HWND clipper);

// The repository window (made on first use), owned by the frame window, never shown.
HWND GetRepositoryWindow();
// The native window's handle, else the repository window.
HWND GetParentWindow(RNativeWindow* window);
HINSTANCE GetParentInstance(RNativeWindow* window);
