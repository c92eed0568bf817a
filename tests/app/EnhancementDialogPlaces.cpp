/*
 * Measures the dialog's frame in a fresh grab to turn client places into window pixels, then
 * clicks there, counts a check box's black pixels or works the resampling controls.
 */
#include "tests/app/EnhancementDialogPlaces.h"

#include <gtest/gtest.h>

namespace program_test {
namespace {

constexpr int kBoxEdge = 2;

// Where the client area starts in the dialog window's pixels: the frame is as wide on
// every side but the caption's.
Corner ClientOrigin(const Picture& shown) {
    // A window of 468 x 449 gives a border of 4 and an origin of (4, 23), the caption lying within
    // those 23 rows.
    const int border = (shown.width - kEnhancementDialogWidth) / 2;
    return {border, shown.height - kEnhancementDialogHeight - border};
}

}  // namespace

void ClickInEnhancementDialog(const DisplayDriver& display, unsigned long dialog, Corner at) {
    const Corner origin = ClientOrigin(display.Grab(dialog));
    display.Click(dialog, origin.x + at.x, origin.y + at.y);
}

int BoxInk(const DisplayDriver& display, unsigned long dialog, Corner box) {
    const Picture shown = display.Grab(dialog);
    const Corner origin = ClientOrigin(shown);
    // -1 rather than 0, so that a wait for an unticked box cannot end on a window still too small.
    if (shown.width < kEnhancementDialogWidth || origin.y < 0) return -1;
    int ink = 0;
    for (int y = kBoxEdge; y < kBoxSize - kBoxEdge; ++y)
        for (int x = kBoxEdge; x < kBoxSize - kBoxEdge; ++x)
            ink += shown.At(origin.x + box.x + x, origin.y + box.y + y) == 0 ? 1 : 0;
    return ink;
}

void ResampleToWidth(const DisplayDriver& display, unsigned long dialog,
                     const std::string& typedWidth) {
    // A failed wait leaves only this function; callers need ASSERT_NO_FATAL_FAILURE to stop too.
    ASSERT_TRUE(WaitUntil([&] { return BoxInk(display, dialog, kResampleBox) == 0; }))
        << "the dialog does not show Resample unticked";
    ClickInEnhancementDialog(display, dialog, Centre(kResampleBox));
    ASSERT_TRUE(WaitUntil([&] { return BoxInk(display, dialog, kResampleBox) > kTickInk; }))
        << "Resample does not tick";
    ClickInEnhancementDialog(display, dialog, kWidthField);
    // Selects the whole proposed width, so that typing replaces it.
    display.PressKeys({"Home"});
    display.PressKeys({"Shift_L", "End"});
    display.Type(typedWidth);
    ClickInEnhancementDialog(display, dialog, kWidthUpArrow);
}

}  // namespace program_test
