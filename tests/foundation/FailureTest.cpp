/*
 * Checks that a raised failure lands in the catch beside the innermost frame, code and message
 * intact, with the outer frame on top again.
 */
#include <gtest/gtest.h>

#include "foundation/failure/Failure.h"

TEST(Failure, RaiseResumesInnermostFrameWithCodeAndMessage) {
    CatchFrame outer;
    try {
        CatchFrame inner;
        RaiseFailure(-43, 7);
        FAIL() << "raise returned with a frame installed";
    } catch (const FailureException& failure) {
        EXPECT_EQ(failure.code, -43);
        EXPECT_EQ(failure.message, 7);
    }
    EXPECT_EQ(gTopHandler, &outer);
}
