#pragma once
#include <cstdint>

#include "winsys/api/WinDef.h"

// The mouse cursor: three system cursors, and cursors made from the resource file's
// 'CURS' resources on first use and kept in a cache until quit. While the busy cursor
// shows, every other cursor request is ignored.

inline constexpr int16_t kArrowCursor = 1;
inline constexpr int16_t kWaitCursor = 2;
inline constexpr int16_t kIBeamCursor = 3;
// Frees the planes of every cached cursor and empties the cache; used once, at quit.
inline constexpr int16_t kFreeCursorPlanes = -2;

// Answers the busy flag when the busy cursor shows (and changes nothing); else non-zero
// when a cursor was set, 0 when the id names no cursor. Raises -5 when the memory for a
// new cursor's planes, or the cursor itself, cannot be made.
int32_t SetCursorById(int16_t id);
// Shows the wait cursor and keeps it until ResetCursor.
void ShowBusyCursor();
// Ends the busy cursor: the cursor is asked for afresh, the arrow meanwhile.
void ResetCursor();
bool IsBusyCursorShown();

// A cached cursor: its planes of SM_CXCURSOR x SM_CYCURSOR bits.
struct CachedCursor {
    int16_t id;
    HCURSOR cursor;
    uint8_t* andPlane;
    uint8_t* xorPlane;
};
// The cache entry of a 'CURS' id; null when it was never made.
const CachedCursor* FindCachedCursor(int16_t id);
