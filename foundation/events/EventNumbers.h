#pragma once
#include <cstdint>

// Event numbers and command numbers share one number space: a command delivers itself
// through HandleEvent with its command number.

// Four blanks: the identifier of handlers and behaviours that have none of their own.
inline constexpr uint32_t kNoIdentifier = 0x20202020;

// Idle frequency of a handler or behaviour that never idles, and the idle time it answers.
inline constexpr int32_t kNeverIdle = 0x7FFF;
inline constexpr uint32_t kNeverIdleTime = 0x7FFF;

// Idle phases.
inline constexpr int32_t kIdleBegin = 0;
inline constexpr int32_t kIdleContinue = 1;
inline constexpr int32_t kIdleEnd = 2;

// The target protocol.
inline constexpr int32_t kEventTargetLost = 25;
inline constexpr int32_t kEventBecomeTarget = 26;
inline constexpr int32_t kEventResignTarget = 27;

// The Undo/Redo menu command, and the change an undone command reports.
inline constexpr int32_t kCommandUndo = 101;

// The number under which an input event travels.
inline constexpr int32_t kCommandEvent = 200;

// A queued item's priority unless it says otherwise; lower numbers run first.
inline constexpr int32_t kDefaultPriority = 64;
