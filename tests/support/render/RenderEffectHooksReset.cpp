#include <gtest/gtest.h>

#include "render/effects/RenderEffectHooks.h"

// Every test of a test program that links this starts and ends with the render effects'
// default hooks.
namespace {

class RenderEffectHooksReset : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { ResetRenderEffectHooks(); }
    void OnTestEnd(const testing::TestInfo&) override { ResetRenderEffectHooks(); }
};

[[maybe_unused]] const bool gRenderEffectHooksResetInstalled =
    (testing::UnitTest::GetInstance()->listeners().Append(new RenderEffectHooksReset), true);

}  // namespace
