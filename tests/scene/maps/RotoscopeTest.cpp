/*
 * Checks that setting up a rotoscope turns a position coordinate into keys that run through the
 * map's movie frames at the movie's own speed, and that a map made through the extension entry is
 * an image map.
 */
#include <gtest/gtest.h>

#include "foundation/containers/ElementArray.h"
#include "scene/animation/PositionParam.h"
#include "scene/maps/MapHostEntries.h"
#include "scene/maps/MovieMap.h"
#include "tests/scene/AnimationTestSupport.h"
#include "tests/scene/maps/ColourMovie.h"

namespace {

TEST_F(AnimationTest, ARotoscopedParameterPlaysTheMovieAtItsOwnSpeed) {
    StartUp(true);
    struct Case {
        int32_t end;
        std::vector<int32_t> times;
        std::vector<int32_t> values;
    };
    // Ten frames: the last one starts at 900 ms, 1620 ticks. One frame: both keys at 0.
    const Case cases[] = {{1000, {0, 1620}, {0, 900}}, {100, {0}, {0}}};
    for (const Case& c : cases) {
        TMovieMap map;
        map.SetMovie(new ColourMovie(c.end));
        // Declared after map, so it is destroyed first and the map outlives the parameter set up
        // from it.
        TPositionParam position;
        // No expected key holds this value, so the check after the set-up shows that adding keys
        // leaves the present coordinate alone.
        position.x = FixedNumber{77};
        ZTXInitRotoscope(&position, &map, 1, &position.x.raw);
        EXPECT_TRUE(position.HasAnimData());
        EXPECT_EQ(position.x.raw, 77);
        ElementArray values(sizeof(int32_t));
        ElementArray times(sizeof(int32_t));
        ASSERT_TRUE(position.ReadKeyTimePosArray(1, 0, 100000, &values, &times));
        EXPECT_EQ(Values(times), c.times) << c.end;
        EXPECT_EQ(Values(values), c.values) << c.end;
    }
    // Nothing without a map.
    ZTXInitRotoscope(nullptr, nullptr, 1, nullptr);
}

TEST_F(AnimationTest, MapsMadeForExtensionsAreImageMaps) {
    StartUp(false);
    TImageMap* map = JXXMapNew();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetTypeCode(), TImageMap::kTypeCode);
    delete map;
}

}  // namespace
