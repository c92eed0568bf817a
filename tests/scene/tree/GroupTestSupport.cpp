/*
 * Frees the icon cache before and after the test, while the base fixture is set up.
 */
#include "tests/scene/tree/GroupTestSupport.h"

#include "platform/icons/RIconCache.h"

namespace group_test {

void GroupTest::SetUp() {
    AnimationTest::SetUp();
    FreeIconCache();
}

void GroupTest::TearDown() {
    FreeIconCache();
    AnimationTest::TearDown();
}

}  // namespace group_test
