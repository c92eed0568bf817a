#pragma once
#include <functional>

#include "winsys/api/WinUser.h"

// Internal to winsys: the modal loop in which scroll bars and drop-down lists follow the
// mouse. Each message goes to the message filters with the code (none when it is negative), then to
// the handler, which takes it, ends the loop or passes it on to be dispatched. The loop also ends
// on WM_QUIT (posted again), when GetMessageA answers -1, and when the queue is empty and no input
// can come any more (no scripted step left, no display that could send some), so that a scripted
// run never waits on a button that nobody will release.
enum class Tracked { Taken, Done, Passed };

void RunTrackingLoop(int filterCode, const std::function<Tracked(const MSG&)>& handle);
