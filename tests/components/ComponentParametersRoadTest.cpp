#include <gtest/gtest.h>

#include "tests/components/ComponentParametersRoad.h"

namespace {

// The user edits the component in its own view; OK leaves the values in the extension's
// buffer, and the stored block reads back equal.
TEST_F(ComponentParametersRoadTest, TheUsersEditsReachTheExtensionsBuffer) {
    EditEveryKindAndConfirm();
}

// A library without companion file shows its own dialog pane inside the generic view; the
// user's edits there reach the component's buffer. (Its map holds an opaque pointer, which
// has no stored form, so its block is not stored here.)
TEST_F(ComponentParametersRoadTest, TheNativePaneEditsTheComponentOfALibrary) {
    EditTheNativePaneAndConfirm(false);
}

// Moves queued while the pane's control is pressed and released leave the mouse to the
// next control clicked.
TEST_F(ComponentParametersRoadTest, TheNativePaneTakesClicksFromAShakingHand) {
    EditTheNativePaneAndConfirm(true);
}

}  // namespace
