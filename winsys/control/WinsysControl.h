#pragma once
#include <functional>
#include <string>
#include <vector>

#include "winsys/api/WinUser.h"

// The outside of winsys: what a display host and the tests use to drive it. Input is
// injected as the user would give it (screen coordinates, virtual keys); winsys routes it
// to windows as Windows does. The clock is real by default; a virtual clock only moves
// when told to, or when a waiting message loop jumps it to the next due timer.

void UseVirtualClock(DWORD startTime);
void UseRealClock();
void AdvanceClock(DWORD milliseconds);

enum class MouseButton { Left, Right, Middle };

void InjectMouseMove(int x, int y);
void InjectMouseButton(MouseButton button, bool down);
void InjectMouseWheel(int delta);
void InjectKey(int virtualKey, bool down);
// The keyboard was taken elsewhere meanwhile (another program's grab, another window's
// focus): the key went up unseen, so its state lets go without a message, as a program
// that gets the keyboard back finds it; and an Alt held across it is no longer alone.
void ReleaseKeyUnseen(int virtualKey);
void NoteKeyboardTakenElsewhere();
// A character typed without a key of the US layout behind it (another layout, a compose
// sequence): WM_CHAR to the focus window, WM_SYSCHAR to the active window without one.
void InjectCharacter(BYTE character);
// Drops the files (POSIX paths, given to the program in its drive-and-backslash form) at
// the screen point. Answers false when no window there accepts dropped files.
bool InjectDropFiles(POINT point, const std::vector<std::string>& paths);

// Scripted input: each step runs once, in order, when a message loop finds its queue
// empty (GetMessageA, WaitMessage and PeekMessageA all take the next step then). With no
// step, no due timer and no host that can supply input, GetMessageA answers -1 with
// ERROR_TIMEOUT instead of waiting forever.
void ScriptInput(std::function<void()> step);
size_t PendingScriptSteps();
// False once no message waits, no step is left and no host can supply input: a modal loop
// that waits for its answer then waits for ever, so the program's modal loops end as
// cancelled instead. Looking takes the next step when the queue is empty.
bool InputCanArrive();

// What the program showed.
struct ShownMessageBox {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
    int answer;
};
const std::vector<ShownMessageBox>& ShownMessageBoxes();
// Answers of the coming message boxes, first in first out; an empty queue answers the
// box's default button.
void QueueMessageBoxAnswer(int answer);
const std::vector<UINT>& RecordedBeeps();

// The strings of a module's string table, as its resources would hold them.
void SetModuleString(HINSTANCE module, UINT id, const std::string& text);

// The system version that GetVersion and GetVersionExA report (4.00 of the NT platform
// by default), so that the branches for older systems can be tried.
void ReportSystemVersion(DWORD major, DWORD minor, DWORD platformId);

// A Japanese system (double-byte code page 932) while on; a Western one by default.
// GetSystemDefaultLangID, GetCPInfo and GetSystemMetrics(SM_DBCSENABLED) follow it.
void UseDoubleByteSystem(bool on);
bool IsDoubleByteSystemOn();

// The dialog base units that GetDialogBaseUnits answers (8 x 16 by default).
void SetDialogBaseUnits(int width, int height);

// Calls of Windows Help. No help viewer exists: each call is recorded and succeeds, unless
// the viewer is made unavailable, when calls fail and are not recorded.
struct HelpCall {
    HWND owner;
    std::string file;
    UINT command;
    ULONG_PTR data;
    std::string key;  // the text that HELP_PARTIALKEY's data points to
};
const std::vector<HelpCall>& RecordedHelpCalls();
void SetHelpViewerAvailable(bool available);

// Destroys every window, unregisters the program's classes, frees loaded libraries, and
// clears queue, timers, hooks, input state, scripts, records, strings, units and colours; the clock
// becomes real again.
void ResetWinsys();
