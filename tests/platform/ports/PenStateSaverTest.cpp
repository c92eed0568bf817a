/*
 * Checks when PenStateSaver puts back the pen it found on construction: on Restore or on
 * destruction, and only if the pen has changed. Clearing the log first leaves only the saver's own
 * calls to compare.
 */
#include <gtest/gtest.h>

#include "platform/ports/PenStateSaver.h"
#include "tests/support/platform/PortTestSupport.h"

namespace {

TEST(PenStateSaverTest, RestoresOnlyAPenThatDiffers) {
    LoggingPort port;
    port.SetPen(4, 2, 3, 10, 20, 30);
    port.calls.clear();
    {
        PenStateSaver saver(&port);
        port.SetPen(3, 0, 1, 0, 0, 0);
        port.SetPen(4, 2, 3, 10, 20, 30);
        port.calls.clear();
        saver.Restore();
        EXPECT_TRUE(port.calls.empty());
    }
    EXPECT_TRUE(port.calls.empty());

    PenStateSaver saver(&port);
    port.SetPen(3, 1, 7, 1, 2, 3);
    port.calls.clear();
    saver.Restore();
    EXPECT_EQ(port.calls, (std::vector<std::string>{"SetPen 4 2 3 10 20 30"}));
    // The saver is spent after its first Restore, so this later change stays.
    port.SetPen(3, 1, 7, 1, 2, 3);
    port.calls.clear();
    saver.Restore();
    EXPECT_TRUE(port.calls.empty());
}

TEST(PenStateSaverTest, RestoresWhenDestroyed) {
    LoggingPort port;
    {
        PenStateSaver saver(&port);
        port.SetPen(4, 0, 2, 5, 5, 5);
        port.calls.clear();
    }
    // The zeros are the new port's untouched pen.
    EXPECT_EQ(port.calls, (std::vector<std::string>{"SetPen 0 0 0 0 0 0"}));
    // A saver without a port is allowed and does nothing.
    PenStateSaver none(nullptr);
    none.Restore();
}

}  // namespace
