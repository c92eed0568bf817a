#pragma once

#include <cstdint>

class RString;

// The alert that a master's block held data its kind could not take whole: ^0 the
// master's name. Items: 1 go on reading, 2 stop.
inline constexpr int16_t kReadWarningAlert = 9806;
// The failure that ends a read the user stopped (35521 in its 16-bit form).
inline constexpr int16_t kFailReadRefused = static_cast<int16_t>(35521 - 65536);

// The alert that a node of an old file lay too far from the origin and was put there.
inline constexpr int16_t kFarNodeAlert = 9804;

// Whether the user chose to go on. Stopping is the answer off the program thread, where
// no alert can be shown, and for the cancel item or an alert that was not shown (-1).
bool AskToGoOnAfterReadWarning(const RString& masterName);

// Shows the far-node alert; false off the program thread, where it cannot be shown, or
// when the alert answers -1.
bool ShowFarNodeAlert();
