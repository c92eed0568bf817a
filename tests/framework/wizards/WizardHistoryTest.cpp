/*
 * Checks the stack of visited wizard steps. Push records a step with its results, values, texts
 * and choice and answers the choice kept for the following step, or 1 if there is none; Pop
 * answers the choice of the step it takes off.
 */
#include <gtest/gtest.h>

#include <optional>

#include "foundation/failure/Failure.h"
#include "foundation/strings/FixedStrings.h"
#include "framework/wizards/WizardHistory.h"

namespace {

TEST(WizardHistoryTest, EntriesBeyondTheDepthGiveTheirChoiceWhenComingForwardAgain) {
    WizardHistory history;
    EXPECT_EQ(history.Push(1, 0, {}, {}, 4), 1);
    EXPECT_EQ(history.Push(2, 0, {7 << 16}, {"Lamp"}, 2), 1);
    EXPECT_EQ(history.Pop(), 2);
    EXPECT_EQ(history.Pop(), 4);
    EXPECT_EQ(history.GetDepth(), 0);
    EXPECT_EQ(history.GetStep(1), nullptr);
    // The first step again: the second's choice is still there, until it is replaced.
    EXPECT_EQ(history.Push(1, 0, {}, {}, 3), 2);
    // This replaces the old second step. No third step was ever recorded, so the answer is 1.
    EXPECT_EQ(history.Push(5, 0, {}, {}, 1), 1);
    const WizardPage* second = history.GetStep(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetResultA(), 5);
    // Out of range: 0 and the empty text.
    RString63 text("stale");
    second->GetChoiceText(1, &text);
    EXPECT_EQ(text.GetByteLength(), 0);
    EXPECT_EQ(second->GetChoiceValue(0), 0);
}

TEST(WizardHistoryTest, AHistoryDeeperThanSixteenBitsIsRefused) {
    WizardHistory history;
    // Fills the history to 32767 steps; the next Push has to fail and leave the depth unchanged.
    for (int n = 0; n < INT16_MAX; ++n) history.Push(0, 0, {}, {}, 1);
    std::optional<CaughtFailure> failure = CatchFailure([&] { history.Push(0, 0, {}, {}, 1); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code, kFailGeneral);
    EXPECT_EQ(history.GetDepth(), INT16_MAX);
}

}  // namespace
