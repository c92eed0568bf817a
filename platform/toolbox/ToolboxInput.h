#pragma once
#include <cstdint>

#include "foundation/geometry/ShortRect.h"

// Mouse and keyboard state as mouse-tracking loops and handlers read it.

// The mouse-button flags: event translation sets them on a button press and clears them
// on the release.
void SetLeftButtonDown(bool down);
void SetRightButtonDown(bool down);
bool IsLeftButtonDown();
bool IsRightButtonDown();

// Bits of GetModifierKeys.
inline constexpr uint16_t kControlKeyDown = 1;
inline constexpr uint16_t kAltKeyDown = 4;
inline constexpr uint16_t kShiftKeyDown = 8;
inline constexpr uint16_t kCapsLockOn = 16;

// The keys held now, and whether Caps Lock is toggled on.
uint16_t GetModifierKeys();
// Non-zero while Escape is down (high byte) or when it was pressed since the last query
// (bit 0).
uint16_t IsEscapeKeyDown();
// The mouse in screen coordinates.
void GetMouseScreenPosition(ShortPoint* point);

// Runs the frame window's waiting messages except paints, so that a long mouse-tracking
// loop keeps the program alive without repainting under it. True when the queue is
// empty; false when a mouse button was released: that message is posted again, so the
// normal loop still sees the release.
bool PumpPaintMessages();
// While true, a mouse-tracking loop goes on: a button flag is set, no mouse-up waits in the
// application's queue and the pump saw no release.
bool IsMouseButtonHeld();
// The same without running any message: for a click handed to a control, whose own
// tracking must take the input that comes until the release, and the release itself.
bool IsMouseButtonHeldUnpumped();
