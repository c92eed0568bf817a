#include <gtest/gtest.h>

#include "scene/SceneModelContext.h"
#include "scene/SceneModelHooks.h"

// Every test of a test program that links this starts and ends with the scene model's
// default hooks and a fresh context, whatever the test before it left there.
namespace {

class SceneModelReset : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { Reset(); }
    void OnTestEnd(const testing::TestInfo&) override { Reset(); }

    static void Reset() {
        ResetSceneModelHooks();
        ResetSceneModelContext();
    }
};

[[maybe_unused]] const bool gSceneModelResetInstalled =
    (testing::UnitTest::GetInstance()->listeners().Append(new SceneModelReset), true);

}  // namespace
