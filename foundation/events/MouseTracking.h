#pragma once

#include "foundation/geometry/LongRect.h"
#include "foundation/geometry/ShortRect.h"

class RMouseAction;

// The application's tracking loop, the default of its trackMouseAction hook: from the
// press to the release, BeginTracking, ContinueTracking until the button is up (in the
// background only the release is awaited), EndTracking. An action that another replaces
// is freed (unless its creator keeps it); the answer is the final action, null when
// tracking was cancelled. On a failure the action given and the current one get
// Completed and are freed, and the failure passes on.
RMouseAction* TrackMouseActionLoop(const LongPoint& start, ShortPoint hysteresis,
                                   RMouseAction* action);
