/*
 * Tests how BuildPreview behaves when a build succeeds, fails, is asked for twice or is already
 * running on another thread, and how elements share preview images. A scripted renderer stands in
 * for the real one: a test sets gScript, starts a build on the program thread or on a cooperative
 * worker, and then reads what the renderer recorded. Because the threads switch only when one of
 * them yields, the number of yields decides whether a worker is still inside the renderer when the
 * test goes on. Script and hooks are global, so SetUp resets both for each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "foundation/failure/Failure.h"
#include "images/SharedImage.h"
#include "images/TileCache.h"
#include "scene/shading/ShadingHooks.h"
#include "tests/scene/ShadingTestSupport.h"
#include "tests/support/foundation/ThreadTestSupport.h"

namespace {

// What the test renderer does: yield a number of times (a tick each, so that a worker's
// turn ends), then fail or validate the preview and answer the image it was given or a
// new one. With reenter set it first asks the element for its preview again.
struct RenderScript {
    // With a time slice of one tick each yield ends the worker's turn, so any number above zero
    // leaves the build unfinished after the first LetWorkersRun.
    int32_t yields = 0;
    bool fail = false;
    bool reenter = false;
    int32_t calls = 0;
    int32_t kind = 0;
    TSharedImage* given = nullptr;
    std::optional<CaughtFailure> reentry;
};
RenderScript gScript;

TSharedImage* ScriptedRender(TShElement* element, int32_t kind, TSharedImage* image) {
    ++gScript.calls;
    gScript.kind = kind;
    gScript.given = image;
    for (int32_t i = 0; i < gScript.yields; ++i) TickAndYield();
    // The failure of the inner request is caught and kept here, so the outer build can carry on
    // and the test can look at both results.
    if (gScript.reenter) gScript.reentry = CatchFailure([&] { element->BuildPreview(); });
    if (gScript.fail) RaiseFailure(kTestShadingFailure, 0);
    element->ValidatePreview();
    return image != nullptr ? image : new TSharedImage;
}

class ElementPreviewTest : public CoThreadTest {
protected:
    void SetUp() override {
        CoThreadTest::SetUp();
        gScript = {};
        ResetShadingHooks();
        GetShadingHooks().renderPreview = ScriptedRender;
    }
    void TearDown() override {
        ResetShadingHooks();
        CoThreadTest::TearDown();
    }

    // A worker that builds the element's preview, keeping the failure that ended it.
    int32_t SpawnBuilder(TShElement& element) {
        // The worker runs later and refers to the element and to this fixture, so both must
        // outlive it. There is one builderFailure, so a second builder overwrites what the first
        // one left.
        return Spawn(
            [&](int32_t) { builderFailure = CatchFailure([&] { element.BuildPreview(); }); });
    }

    std::optional<CaughtFailure> builderFailure;
};

int16_t CodeOf(const std::optional<CaughtFailure>& failure) {
    return failure ? failure->code : 0;
}

TEST_F(ElementPreviewTest, WithoutARendererThereIsNoImageAndThePreviewStaysInvalid) {
    ResetShadingHooks();
    TestConstantElement element;
    element.BuildPreview();
    EXPECT_EQ(element.GetPreviewImage(), nullptr);
    EXPECT_TRUE(element.IsPreviewInvalid());
    EXPECT_FALSE(element.IsPreviewBusy());
}

TEST_F(ElementPreviewTest, ARequestWhileAnotherThreadBuildsWaitsForTheResult) {
    SetTimeSlice(1);
    TestConstantElement element;
    element.SetPreviewKind(3);
    gScript.yields = 3;
    SpawnBuilder(element);
    LetWorkersRun();
    // Without this check the test could pass with a worker that had already finished, and the wait
    // would never be exercised.
    ASSERT_TRUE(element.IsPreviewBusy()) << "the worker is inside the renderer";
    // The program thread waits here and lets the worker run its remaining yields. The count of one
    // call shows that it took over the worker's result instead of rendering again.
    element.BuildPreview();
    EXPECT_FALSE(element.IsPreviewBusy());
    EXPECT_TRUE(element.IsPreviewValid());
    EXPECT_EQ(gScript.calls, 1) << "built once";
    EXPECT_EQ(gScript.kind, 3);
    EXPECT_EQ(CodeOf(builderFailure), 0);

    element.BuildPreview();
    EXPECT_EQ(gScript.calls, 1) << "a valid preview is not built again";
    // Only the image is marked incomplete while the preview stays valid, so this alone must be
    // enough to start a new build.
    element.GetPreviewImage()->SetComplete(false);
    TSharedImage* image = element.GetPreviewImage();
    element.BuildPreview();
    EXPECT_EQ(gScript.calls, 2) << "an incomplete image is";
    EXPECT_EQ(gScript.given, image) << "its own image, private to it";
}

TEST_F(ElementPreviewTest, AFailedBuildClearsBusyAndPassesTheFailureOn) {
    TestConstantElement element;
    gScript.fail = true;
    EXPECT_EQ(CodeOf(CatchFailure([&] { element.BuildPreview(); })), kTestShadingFailure);
    EXPECT_FALSE(element.IsPreviewBusy());
    EXPECT_TRUE(element.IsPreviewInvalid());

    // A thread waiting for the failed build goes on without a failure of its own.
    SetTimeSlice(1);
    gScript.yields = 2;
    SpawnBuilder(element);
    LetWorkersRun();
    ASSERT_TRUE(element.IsPreviewBusy());
    element.BuildPreview();
    EXPECT_FALSE(element.IsPreviewBusy());
    EXPECT_EQ(CodeOf(builderFailure), kTestShadingFailure);
    // One call belongs to the failed build on this thread and one to the worker's. A third would
    // mean that the waiting thread had started a build itself.
    EXPECT_EQ(gScript.calls, 2);
}

TEST_F(ElementPreviewTest, AWaitThatCouldNeverEndFails) {
    // The building thread asks again, on the program thread and on a worker.
    TestConstantElement element;
    gScript.reenter = true;
    element.BuildPreview();
    EXPECT_EQ(CodeOf(gScript.reentry), kFailCannotDoNow);
    EXPECT_TRUE(element.IsPreviewValid()) << "the first build went on";
    TestConstantElement onWorker;
    gScript.reentry.reset();
    // The script still counts the one call made above, so the loop below ends as soon as the
    // worker's render has raised it to 2 or the preview is valid.
    SpawnBuilder(onWorker);
    while (!onWorker.IsPreviewValid() && gScript.calls < 2) LetWorkersRun();
    EXPECT_EQ(CodeOf(gScript.reentry), kFailCannotDoNow);
    EXPECT_FALSE(onWorker.IsPreviewBusy());

    // The program thread waits while no worker is ready to finish the build.
    SetTimeSlice(1);
    TestConstantElement other;
    // Clears reenter and the call count too, so the final count of 1 covers just this build.
    gScript = {};
    gScript.yields = 2;
    const int32_t builder = SpawnBuilder(other);
    LetWorkersRun();
    ASSERT_TRUE(other.IsPreviewBusy());
    // With the builder suspended, nothing can clear the busy flag. Waiting would hang the program
    // thread, so the request has to fail instead.
    SuspendCoThread(builder);
    EXPECT_EQ(CodeOf(CatchFailure([&] { other.BuildPreview(); })), kFailCannotDoNow);
    EXPECT_EQ(CodeOf(CatchFailure([&] { other.DrawPreview({}, false, nullptr, true); })),
              kFailCannotDoNow);
    // The failed requests must have left the running build alone: once resumed, it finishes and
    // validates the preview in its single call.
    ResumeCoThread(builder);
    while (other.IsPreviewBusy()) LetWorkersRun();
    EXPECT_TRUE(other.IsPreviewValid());
    EXPECT_EQ(gScript.calls, 1);
}

TEST_F(ElementPreviewTest, TakingAPreviewSharesTheImageAndItsValidity) {
    TestConstantElement valid;
    valid.SetPreviewKind(4);
    valid.BuildPreview();
    TestConstantElement taker;
    // The answer is false for a valid preview and true for the invalid one below, so it tells the
    // caller whether the taken preview still has to be built.
    EXPECT_FALSE(taker.TakePreviewFrom(&valid));
    EXPECT_EQ(taker.GetPreviewImage(), valid.GetPreviewImage());
    EXPECT_TRUE(taker.IsPreviewValid());
    EXPECT_EQ(taker.GetPreviewKind(), 4);
    EXPECT_EQ(valid.GetPreviewImage()->GetUserCount(), 2);

    TestConstantElement invalid;
    // Cleared so that the taker's own flag, checked below, shows that it was taken over along with
    // the image.
    invalid.previewPrivate_ = 0;
    EXPECT_TRUE(taker.TakePreviewFrom(&invalid));
    EXPECT_EQ(taker.GetPreviewImage(), nullptr);
    EXPECT_TRUE(taker.IsPreviewInvalid());
    EXPECT_FALSE(taker.IsPreviewPrivate());
    EXPECT_EQ(valid.GetPreviewImage()->GetUserCount(), 1) << "the taker left the old image";
}

TEST_F(ElementPreviewTest, ASharedImageIsCopiedBeforeAnElementRendersIntoIt) {
    // Declared before the elements, so it is destroyed after them and is still there when they
    // release images that use it.
    TileCache cache(nullptr, "", 4, 4, 4096);
    auto* image = new TSharedImage;
    image->SetCache(&cache);
    image->Allocate(4, 4, 32);
    TestConstantElement first;
    TestConstantElement second;
    {
        TestConstantElement source;
        gScript.reenter = false;
        // The source has no image yet and is given null, so the lambda hands out the prepared
        // image, which reaches it through gScript.given.
        GetShadingHooks().renderPreview = [](TShElement* element, int32_t, TSharedImage* given) {
            element->ValidatePreview();
            return given != nullptr ? given : gScript.given;
        };
        gScript.given = image;
        source.BuildPreview();
        first.TakePreviewFrom(&source);
        second.TakePreviewFrom(&source);
        // Marks the image as shared for this element. The closing brace then removes the source as
        // a user, which leaves first and second.
        second.previewPrivate_ = 0;
    }
    // ScriptedRender records the image it is given, overwriting the prepared pointer, so the
    // comparison below looks at what the build really passed in.
    GetShadingHooks().renderPreview = ScriptedRender;
    second.InvalidatePreview();
    second.BuildPreview();
    EXPECT_NE(gScript.given, image) << "a private copy";
    EXPECT_EQ(second.GetPreviewImage(), gScript.given);
    EXPECT_TRUE(second.IsPreviewPrivate());
    EXPECT_EQ(first.GetPreviewImage(), image);
    // The second element moved to its copy, so first is the one user left and its picture was not
    // drawn over.
    EXPECT_EQ(image->GetUserCount(), 1);
}

}  // namespace
