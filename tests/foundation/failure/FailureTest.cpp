/*
 * Raises failures under nested CatchFrame objects and checks who receives them and what is left of
 * the handler chain. Declaring a CatchFrame puts it at the head of the chain in gTopHandler.
 * RaiseFailure takes the innermost frame out and throws a FailureException, so a handler that
 * raises again reaches the next frame outwards. The tests share that global chain and compare
 * gTopHandler with a particular frame or with null, so each one has to start with an empty chain.
 */
#include <gtest/gtest.h>

#include <exception>

#include "foundation/failure/Failure.h"
#include "tests/support/foundation/FailureTestHelpers.h"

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
    // The raise took out inner alone; outer is still installed and would receive the next failure.
    EXPECT_EQ(gTopHandler, &outer);
}

TEST(Failure, RaiseWithoutFrameReturnsAndChangesNothing) {
    // The result depends on an empty chain: with no frame to resume, RaiseFailure returns to its
    // caller, and the code after it runs on.
    ASSERT_EQ(gTopHandler, nullptr);
    RaiseFailure(-108, 3);
    EXPECT_EQ(gTopHandler, nullptr);
}

TEST(Failure, ReRaiseFromInnerHandlerReachesOuterWithSameFailure) {
    CatchFrame outer;
    try {
        CatchFrame inner;
        try {
            RaiseFailure(-36, 0x820000);
        } catch (const FailureException& failure) {
            EXPECT_EQ(gTopHandler, &outer) << "the raise removed exactly the inner frame";
            RaiseFailure(failure.code, failure.message);
        }
        FAIL() << "re-raise returned";
    } catch (const FailureException& failure) {
        EXPECT_EQ(failure.code, -36);
        EXPECT_EQ(failure.message, 0x820000);
        // The failure is recorded in the frame that took it as well as carried by the exception,
        // so both must agree.
        EXPECT_EQ(outer.code, -36);
        EXPECT_EQ(outer.message, 0x820000);
    }
    // outer is still in scope here, but the second raise used it up and unlinked it.
    EXPECT_EQ(gTopHandler, nullptr);
}

// The caller re-raises from outside any handler: nothing is still being handled then.
TEST(Failure, CatchFailureAnswersTheFailureOnceItsHandlerHasEnded) {
    CatchFrame outer;
    std::optional<CaughtFailure> failure = CatchFailure([] { RaiseFailure(-43, 9); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code, -43);
    EXPECT_EQ(failure->message, 9);
    // An exception still in flight here would mean that CatchFailure ran its caller's next steps
    // inside its own catch block.
    EXPECT_FALSE(std::current_exception());
    EXPECT_EQ(gTopHandler, &outer);
    EXPECT_FALSE(CatchFailure([] {}).has_value());
    EXPECT_EQ(gTopHandler, &outer) << "the helper's frame stayed in the chain";
}

TEST(Failure, CheckPoppedRaisesInCallersFrameWhenBlockLeftItsFrame) {
    CatchFrame caller;
    try {
        CatchFrame block;
        // The block ends without taking its frame out of the chain.
        CatchFrame::CheckPopped(&block);
        FAIL() << "no failure for a frame left in the chain";
    } catch (const FailureException& failure) {
        // CheckPopped finds block still installed and raises in the frame outside it, which is why
        // two frames are gone afterwards.
        EXPECT_EQ(failure.code, kFailStringTooLong);
    }
    EXPECT_EQ(gTopHandler, nullptr) << "the caller's frame took the failure";
}

TEST(Failure, CheckPoppedAcceptsRemovedFrameAndIgnoresOutermostFrame) {
    CatchFrame caller;
    {
        CatchFrame block;
        // Unlinks block by hand, as a block that ends properly would. The destructor of block then
        // has to leave the chain alone, or caller would not be on top at the end.
        gTopHandler = block.previous;
        EXPECT_NO_THROW(CatchFrame::CheckPopped(&block));
    }
    // caller is still installed, but no frame lies outside it to take a failure, so the check
    // passes.
    EXPECT_NO_THROW(CatchFrame::CheckPopped(&caller));
    EXPECT_EQ(gTopHandler, &caller);
}

TEST(Failure, FailIfNullAndFailIfError) {
    int value = 0;
    // RaisedCode answers 0 when its body raises nothing, so this line checks both the absence of a
    // failure and that the pointer comes back unchanged.
    EXPECT_EQ(RaisedCode([&] { EXPECT_EQ(FailIfNull(&value), &value); }), 0);
    EXPECT_EQ(RaisedCode([] { FailIfNull(static_cast<int*>(nullptr)); }), kFailNullObject);
    EXPECT_EQ(RaisedCode([] { FailIfError(0); }), 0);
    EXPECT_EQ(RaisedCode([] { FailIfError(-43); }), -43);
    EXPECT_EQ(RaisedCode([] { FailIfError(kFailClassIDNotRegistered); }),
              kFailClassIDNotRegistered);
}
