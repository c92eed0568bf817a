#include "components/AnimationModule.h"
#include "components/TimeBased.h"
#include "foundation/utilities/ValueRecords.h"
#include "scene/transform/Transform.h"
#include "tests/scene/AnimationTestSupport.h"

namespace {

TEST_F(AnimationTest, ModuleIsFoundAndLoadedOnce) {
    EXPECT_FALSE(IsAnimModulePresent()) << "no registry yet";
    StartUp(true);
    TComponentInstance* instance = GetAnimModuleInstance();
    EXPECT_TRUE(IsAnimModulePresent());
    EXPECT_EQ(GetAnimModuleInstance(), instance);
}

}  // namespace
