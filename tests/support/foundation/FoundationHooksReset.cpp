#include <gtest/gtest.h>

#include "foundation/hooks/FoundationHooks.h"

// Every test of a test program that links this starts and ends with the Foundation's
// default hooks, whatever the test before it installed, and in whatever order they run.
namespace {

class HooksReset : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { ResetFoundationHooks(); }
    void OnTestEnd(const testing::TestInfo&) override { ResetFoundationHooks(); }
};

[[maybe_unused]] const bool gHooksResetInstalled =
    (testing::UnitTest::GetInstance()->listeners().Append(new HooksReset), true);

}  // namespace
