// The road fixture's own view of the program's windows, where a mistake would send a
// road's keys to no dialog.
#include "tests/app/ProgramRoad.h"

namespace {

using namespace program_test;

// The File menu pulled down by its access key shows its first item highlighted in the
// colour of an active caption; it is no dialog.
TEST_F(ProgramRoad, AnOpenMenuIsNoDialog) {
    ActivateFrame();
    display_.PressKeys({"Alt_L", "f"});
    ASSERT_TRUE(WaitUntil([&] {
        for (unsigned long window : display_.MappedTopLevels()) {
            const Picture shown = display_.Grab(window);
            if (display_.IsPopUp(window) && shown.width > 100 && shown.height > 8 &&
                shown.At(shown.width / 2, 5) == kActiveCaption)
                return true;
        }
        return false;
    })) << "the menu does not show its first item highlighted";
    EXPECT_EQ(Dialog(), 0u);
    display_.PressKeys({"Escape"});
}

}  // namespace
