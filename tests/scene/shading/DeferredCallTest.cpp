/*
 * Checks that a deferred call is queued in the application as a command that can't be undone and
 * changes nothing, and that it runs when the application processes its events. The first check
 * needs a state without an application, so it comes before one is created.
 */
#include <gtest/gtest.h>

#include <optional>

#include "foundation/events/RCommand.h"
#include "foundation/failure/Failure.h"
#include "framework/application/RApplication.h"
#include "platform/shell/RPlatformShell.h"
#include "scene/shading/ShElement.h"
#include "scene/shading/ShadingHooks.h"

namespace {

// A shell without events or windows.
class QuietShell final : public RPlatformShell {
public:
    QuietShell() : RPlatformShell(nullptr) {}
    REvent* GetNextEvent(bool) override { return nullptr; }
    uint16_t CheckMemory(bool) override { return 0; }
    RNativeWindowOwner* GetFrontWindow() override { return nullptr; }
    RNativeWindowOwner* GetTopWindow() override { return nullptr; }
};

// Gets the test's counter through the untyped argument of the posted call.
void Count(void* calls) {
    ++*static_cast<int*>(calls);
}

TEST(DeferredCallTest, TheCallWaitsInTheApplicationQueueAsACommandThatChangesNothing) {
    std::optional<CaughtFailure> failure = CatchFailure([] { PostDeferredCall(Count, nullptr); });
    EXPECT_EQ(failure ? failure->code : 0, kFailCannotDoNow) << "no application";

    auto* application = new RApplication(new QuietShell);
    int calls = 0;
    PostDeferredCall(Count, &calls);
    // A call without a function is queued like any other, and processing it leaves the counter
    // alone.
    PostDeferredCall(nullptr, &calls);
    ASSERT_EQ(application->CountQueuedItems(), 2);
    auto* command = dynamic_cast<RCommand*>(application->GetQueuedItemAt(1));
    ASSERT_NE(command, nullptr);
    EXPECT_FALSE(command->CanUndo());
    EXPECT_FALSE(command->CausesChange());
    EXPECT_EQ(calls, 0) << "not before the program thread's loop runs it";
    // Two items are queued, so two rounds are needed; only the first raises the counter.
    application->ProcessOneEvent();
    application->ProcessOneEvent();
    EXPECT_EQ(calls, 1);
    application->RemoveQueuedItemsFor(application);
    delete application;
}

}  // namespace
