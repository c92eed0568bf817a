#pragma once
#include <string>

#include "tests/app/ProgramDisplay.h"
#include "tests/app/ProgramRun.h"

namespace program_test {

// The enhancement dialog's client size and the places of its template that the roads
// use, in client coordinates: check boxes by the top-left corner of their box, the rest by
// a point inside.
constexpr int kEnhancementDialogWidth = 460;
constexpr int kEnhancementDialogHeight = 422;
constexpr int kBoxSize = 13;
constexpr int kTickInk = 10;  // black pixels inside a box's edge that make a tick
constexpr Corner kResampleBox = {10, 212 + (20 - kBoxSize) / 2};
constexpr Corner kDitherBox = {250, 264 + (20 - kBoxSize) / 2};
constexpr Corner kWidthField = {260 + 20, 40 + 11};
constexpr Corner kWidthUpArrow = {260 + 90 - 6, 40 + 5};
constexpr Corner kDepthPopup = {260 + 40, 124 + 10};
constexpr Corner kAdaptivePaletteButton = {250 + 6, 288 + 2 + 10};
constexpr Corner kOkButton = {360 + 45, 384 + 13};

constexpr Corner Centre(Corner box) {
    return {box.x + kBoxSize / 2, box.y + kBoxSize / 2};
}

// A click at a place of the enhancement dialog.
void ClickInEnhancementDialog(const DisplayDriver& display, unsigned long dialog, Corner at);
// The black pixels inside the edge of a check box of the enhancement dialog: its tick;
// -1 before the dialog shows whole.
int BoxInk(const DisplayDriver& display, unsigned long dialog, Corner box);
// Resample, unticked as the dialog opens, ticked by a click; then the width typed in place
// of the one proposed and stepped up once by the arrow.
void ResampleToWidth(const DisplayDriver& display, unsigned long dialog,
                     const std::string& typedWidth);

}  // namespace program_test
