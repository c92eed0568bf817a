/*
 * Checks that the shading hooks are part of the scene model hooks record, so that a write through
 * one accessor shows through the other. Resetting the shading hooks restores the canvas size of
 * 512 but leaves the module kind lookup replaced; the whole reset restores both.
 */
#include <gtest/gtest.h>

#include "foundation/utilities/ValueRecords.h"
#include "scene/SceneModelHooks.h"

namespace {

int32_t SmallCanvas() {
    return 16;
}

uint32_t ModelerKind(uint32_t) {
    return FourCharCode("mdlr");
}

TEST(SceneModelHooksTest, ShadingsResetPutsBackOnlyShadingsHooksAndTheWholeResetAllOfThem) {
    GetShadingHooks().paintCanvasSize = SmallCanvas;
    GetSceneModelHooks().getCatalogModuleKind = ModelerKind;
    EXPECT_EQ(GetSceneModelHooks().shading.paintCanvasSize(), 16) << "one record";

    ResetShadingHooks();
    EXPECT_EQ(GetShadingHooks().paintCanvasSize(), 512);
    EXPECT_EQ(GetSceneModelHooks().getCatalogModuleKind(FourCharCode("ex  ")),
              FourCharCode("mdlr"));

    GetShadingHooks().paintCanvasSize = SmallCanvas;
    ResetSceneModelHooks();
    EXPECT_EQ(GetShadingHooks().paintCanvasSize(), 512);
    EXPECT_EQ(GetSceneModelHooks().getCatalogModuleKind(FourCharCode("ex  ")), 0u);
}

}  // namespace
