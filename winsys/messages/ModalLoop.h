#pragma once
#include <functional>

#include "winsys/api/WinUser.h"

// A nested message loop for modal states (menus, dialogs, tracking). It takes messages
// with GetMessageA, offers each to the message-filter hooks with the given code, and
// translates and dispatches the ones no hook took. It ends before each message when
// `done` answers true or the window (when given) no longer exists. A WM_QUIT ends it
// too and is posted again, so that the outer loop ends as well. A message that `takes`
// (when given) answers true for has been handled by it, as a dialog's keyboard interface
// handles its own. With nothing queued and no input that can arrive (InputCanArrive) it
// ends as NoInput, though timers would still come.
enum class ModalLoopEnd { Done, WindowGone, Quit, NoInput };

ModalLoopEnd RunModalLoop(HWND window, int filterCode, const std::function<bool()>& done,
                          const std::function<bool(MSG*)>& takes = {});
