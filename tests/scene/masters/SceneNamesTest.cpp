/*
 * Checks that new node names are numbered per kind from a scene's counters, and that the
 * universe's name carries no number.
 */
#include "scene/masters/SceneNames.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/strings/FixedStrings.h"
#include "tests/scene/masters/MasterTestSupport.h"

namespace {

using SceneNamesTest = master_test::MasterTest;

std::string Text(const RString& text) { return std::string(text.GetBuffer(), text.GetByteLength()); }

TEST_F(SceneNamesTest, EachKindCountsOnFromItsOwnLastNumber) {
    TSceneCounters counters;
    // A counter holds the last number given out, so 41 leads to "Light 42", while the untouched
    // ones start at 1.
    counters.light = 41;
    RString255 name;
    counters.MakeNewCameraName(name);
    EXPECT_EQ(Text(name), "Camera 1");
    counters.MakeNewCameraName(name);
    EXPECT_EQ(Text(name), "Camera 2");
    counters.MakeNewLightName(name);
    EXPECT_EQ(Text(name), "Light 42");
    counters.MakeNewGroupName(name);
    EXPECT_EQ(Text(name), "Group 1");
    EXPECT_EQ(counters.object, 0);
    MakeUniverseName(name);
    EXPECT_EQ(Text(name), "Universe");
}

}  // namespace
