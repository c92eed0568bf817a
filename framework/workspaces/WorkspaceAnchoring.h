#pragma once
#include <cstdint>
#include <vector>

#include "foundation/geometry/ShortRect.h"

class RWindow;

// Where an anchored window goes. Codes 1-8 name a corner and a direction: 1 stacks from
// the top-right corner leftwards, 2 from the top-right downwards, 3 from the bottom-right
// upwards, 4 from the bottom-right leftwards, 5 from the bottom-left rightwards, 6 from the
// bottom-left upwards, 7 from the top-left downwards, 8 from the top-left rightwards.
// Other codes leave the position alone. Sizes and positions are (v, h).
namespace WorkspaceAnchoring {

constexpr int16_t kDocumentArea = 1;
constexpr int16_t kScreen = 2;

ShortPoint PlaceInsideCorner(ShortPoint size, const ShortRect& rect, int16_t code,
                             ShortPoint position);
ShortPoint PlaceAdjacent(ShortPoint size, const ShortRect& rect, int16_t code, ShortPoint position);
// The code that continues a stack of code's windows past a window already there.
int16_t StackingCode(int16_t code);
// Moves the position past the rectangle into the next row or column; false when the
// position needs no move for this rectangle.
bool PushPastRect(ShortPoint size, const ShortRect& rect, int16_t code, ShortPoint* position);

// A shown floating window met on the walk, in z-order.
struct Obstacle {
    uint32_t templateID;
    ShortRect frame;
};

// The anchored position of a window of the size at position: next to the window whose
// template identifier is reference, or inside the document area (reference 1) or the
// screen (reference 2), then stacked past every window it would touch.
ShortPoint ComputeAnchoredPosition(int16_t code, int32_t reference, ShortPoint size,
                                   ShortPoint position, const std::vector<Obstacle>& windows,
                                   const ShortRect& documentArea, const ShortRect& screen);

// Moves the window to its anchored place among the program's shown floating windows.
void AnchorWindow(int16_t code, int32_t reference, RWindow* window);

}  // namespace WorkspaceAnchoring
