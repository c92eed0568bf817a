/*
 * Counts calls of the video library hooks across one Quit and one Initialize.
 */
#include <gtest/gtest.h>

#include "foundation/hooks/FoundationHooks.h"
#include "tests/platform/shell/ShellFixture.h"

namespace {

int gLoads = 0;
int gUnloads = 0;

TEST_F(ShellTest, InitializeLoadsTheVideoLibrariesOnceAndQuitFreesThem) {
    gLoads = 0;
    gUnloads = 0;
    ShellHooks& hooks = GetFoundationHooks().shell;
    hooks.loadVideoLibraries = [] { ++gLoads; };
    hooks.unloadVideoLibraries = [] { ++gUnloads; };
    // SetUp initialised the shell before these counters were hooked in, so the test quits first.
    shell_->Quit();
    EXPECT_EQ(gUnloads, 1);
    EXPECT_EQ(gLoads, 0);
    ASSERT_EQ(shell_->Initialize(), 1);
    EXPECT_EQ(gLoads, 1);
    EXPECT_EQ(gUnloads, 1);
}

}  // namespace
