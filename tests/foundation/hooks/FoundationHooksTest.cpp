#include <gtest/gtest.h>

#include "foundation/files/RFileSpec.h"
#include "foundation/files/RFolderIterator.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/timers/Ticks.h"
#include "foundation/utilities/UITextStyle.h"

namespace {

class NamedFileSpec : public RFileSpec {};

}  // namespace

// What one test installs must not reach the next: the test programs reset the hooks
// around every test, so the reset has to reach every group.
TEST(FoundationHooks, ResetPutsEveryInstalledHookBack) {
    FoundationHooks& hooks = GetFoundationHooks();
    hooks.files.newFileSpec = []() -> RFileSpec* { return new NamedFileSpec; };
    hooks.files.newFolderIterator = [](const char*, uint32_t) -> RFolderIterator* {
        return reinterpret_cast<RFolderIterator*>(1);
    };
    hooks.clock.currentTick = [] { return 7u; };
    hooks.textStyles.measureLineHeight = [](const UITextStyle&) { return int16_t{21}; };
    EXPECT_EQ(CurrentTick(), 7u);

    ResetFoundationHooks();
    EXPECT_EQ(NewFileSpec(), nullptr);
    EXPECT_EQ(NewFolderIterator("C:\\", 0), nullptr);
    const uint32_t before = MonotonicTicks();
    const uint32_t now = CurrentTick();
    EXPECT_LE(now - before, 1u) << "the clock is still the installed one";
    UITextStyle style{};
    EXPECT_EQ(style.GetLineHeight(), 0);
}
