#pragma once
#include "winsys/api/WinUser.h"

// Internal to winsys: the input side of the message queue.

// Called as an input message leaves the queue: the key state follows it, and a click
// activates the window it lands in. Answers false when the click is to be swallowed.
bool InputMessageRetrieved(const MSG& message);
void ForgetInputWindow(HWND window);
// A queued mouse message as it is read now: a capture set since the input came (a press
// that starts tracking) takes it, as a client-area message in the capture's coordinates.
void AddressToCapture(MSG& message);
// A queued mouse message addressed to a capture that has ended: to the window under its
// point, as it would have gone without the capture; left alone over no window.
void AddressToPointer(MSG& message);
// A queued key or character message as it is read now: addressed to the focus window, else
// to the active window as a system key.
void AddressToFocus(MSG& message);
// Where the cursor is on the screen, as GetCursorPos answers.
POINT CursorPosition();
// The window under a screen point as the mouse finds it: visible, enabled children
// within their parents, skipping windows that answer HTTRANSPARENT; with its hit code.
HWND HitWindow(POINT screenPoint, LRESULT& hit);
// Key state kept by the keyboard side.
void NoteKeyRetrieved(const MSG& message);
void NoteButtonRetrieved(int virtualKey, bool down);
// The virtual key (or mouse button) of the last key-down or press the program took, whether
// or not a window procedure saw it.
int LastKeyDownRetrieved();
void NotePhysicalButton(int virtualKey, bool down);
bool IsPhysicallyDown(int virtualKey);
