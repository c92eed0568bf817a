#include <gtest/gtest.h>

#include "foundation/geometry/LongRect.h"
#include "foundation/strings/FixedStrings.h"
#include "framework/application/RTooltipBehavior.h"
#include "tests/framework/FrameworkTestSupport.h"

namespace {

using framework_test::FrameworkTest;

// A tip shown at once leaves nothing pending; one registered with a delay waits.
TEST_F(FrameworkTest, AnAllZeroTipRectangleNeverCountsAsUnchanged) {
    RTooltipBehavior tips;
    const RString63 text("Zoom");
    const LongRect zero{0, 0, 0, 0};
    tips.SetTip(nullptr, zero, text, 5);
    ASSERT_TRUE(tips.IsPending());
    // The same all-zero rectangle again registers anew: shown at once.
    tips.SetTip(nullptr, zero, text, 0);
    EXPECT_FALSE(tips.IsPending());

    // The all-zero rectangle is kept as given, so the marker rectangle is a change too.
    tips.SetTip(nullptr, zero, text, 5);
    tips.SetTip(nullptr, {-1, -1, -1, -1}, text, 0);
    EXPECT_FALSE(tips.IsPending());

    // Any other rectangle that equals the current one changes nothing.
    const LongRect button{2, 3, 20, 40};
    tips.SetTip(nullptr, button, text, 5);
    tips.SetTip(nullptr, button, text, 0);
    EXPECT_TRUE(tips.IsPending());
}

}  // namespace
