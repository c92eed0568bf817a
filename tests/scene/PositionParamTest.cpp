/*
 * Tests which coordinates of a position get keys, and how the keys of separate tracks are merged
 * into key times and path samples. The fixture keeps one position with animation data and a time
 * manager. Tests move the time, set positions, and read back either the arrays or the
 * "MarkModified" entries in the module's log. Whether coordinates are keyed together is a global
 * switch, so tests that change it rely on its being put back.
 */
#include <algorithm>

#include "foundation/utilities/ValueRecords.h"
#include "scene/animation/PositionParam.h"
#include "tests/scene/AnimationTestSupport.h"

namespace {

constexpr int32_t kOne = 0x10000;

FixedVector3 V(int32_t x, int32_t y, int32_t z) {
    FixedVector3 v;
    // V(0, 5, 0) has a raw y of 5 * 65536 = 327680.
    v.Set(x * kOne, y * kOne, z * kOne);
    return v;
}

class PositionParamTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        StartUp(true);
        manager_ = NewTimeManager();
        // The position needs its data before it is given the time manager, and both need the
        // module that StartUp loads.
        position_.EnsureData(true);
        position_.SetTimeManager(manager_);
    }
    void TearDown() override {
        // The switch outlives the test, so it is put back to its usual state for the next one.
        SetCoordinatesKeyedTogether(true);
        // The position is a member and is destroyed only after TearDown. Its data must be released
        // here, while the module is still loaded.
        position_.EnsureData(false);
        AnimationTest::TearDown();
    }

    // Sets one coordinate (1 x, 2 y, 3 z) at a time, keying that one only.
    void Key(int16_t n, int32_t time, int32_t value) {
        SetTime(manager_, time);
        // The position is read at the new time, so the other two coordinates are written back
        // unchanged. With the switch off, only the changed one is then keyed.
        FixedVector3 p = position_.GetPosition();
        (n == 1 ? p.x : n == 2 ? p.y : p.z) = value * kOne;
        position_.SetPosition(p);
    }

    // Collects the parameter number of each logged "MarkModified" call, whatever object it was
    // for. The log must be cleared just before the change under test.
    std::vector<int32_t> Marked() const {
        std::vector<int32_t> marked;
        const TestAnimLog& log = CallLog();
        for (int32_t i = 0; i < log.count; ++i)
            if (std::string(log.calls[i].name) == "MarkModified") marked.push_back(log.calls[i].n);
        return marked;
    }

    TComponentInstance* manager_ = nullptr;
    TPositionParam position_;
};

TEST_F(PositionParamTest, TheSwitchDecidesWhichCoordinatesAreMarked) {
    const struct {
        bool together;
        FixedVector3 to;
        std::vector<int32_t> marked;
    } cases[] = {
        {true, V(0, 5, 0), {1, 2, 3}}, {false, V(0, 5, 0), {2}},
        {false, V(1, 0, 2), {1, 3}},   {true, V(0, 0, 0), {}},
        {false, V(0, 0, 0), {}},
    };
    for (const auto& test : cases) {
        // The return to the origin is made before the log is cleared, so its own marks are not
        // counted.
        position_.SetPosition(V(0, 0, 0));
        SetCoordinatesKeyedTogether(test.together);
        ClearCallLog();
        // Moving from the origin to (0, 5, 0) changes only y. With the switch on all three
        // coordinates are marked, with it off just number 2, and a move to the same place marks
        // nothing either way.
        position_.SetPosition(test.to);
        EXPECT_EQ(Marked(), test.marked) << test.together;
        FixedVector3 now = position_.GetPosition();
        EXPECT_TRUE(now.Equal(&test.to));
        SetCoordinatesKeyedTogether(true);
    }
}

TEST_F(PositionParamTest, KeysOfSeveralTracksMergeWithTiesAsOneEntry) {
    SetCoordinatesKeyedTogether(false);
    // Four keys are set on two tracks: x at 0 and 900, z at 900 and 1800. The two at 900 share one
    // entry, which leaves three times.
    Key(1, 0, 2);
    Key(1, 900, 4);
    Key(3, 900, 10);
    Key(3, 1800, 20);
    ElementArray times(4);
    position_.GetKeyTimes(times, 0, 1800);
    EXPECT_EQ(Values(times), (std::vector<int32_t>{0, 900, 1800}));

    ElementArray x, y, z, pathTimes, keyX, keyY, keyZ, keyTimes;
    position_.GetPathSamples(x, y, z, pathTimes, 0, 1800, 1800, keyX, keyY, keyZ, keyTimes);
    EXPECT_EQ(Values(keyTimes), (std::vector<int32_t>{0, 900, 1800}));
    // At 0 z is computed (held at its first key), at 900 both are keys, at 1800 x is
    // computed; y has no keys and gives its value.
    EXPECT_EQ(Values(keyX), (std::vector<int32_t>{2 * kOne, 4 * kOne, 4 * kOne}));
    EXPECT_EQ(Values(keyZ), (std::vector<int32_t>{10 * kOne, 10 * kOne, 20 * kOne}));
    EXPECT_EQ(Values(keyY), (std::vector<int32_t>{0, 0, 0}));
}

TEST_F(PositionParamTest, KeysGoBeforeAtAndBetweenTheSamples) {
    // Steps of 300 from 0 to 1000 give 0, 300, 600 and 900, and the end is added although it is no
    // full step. A key at 450 goes between samples, while one at 600 falls on a sample and adds
    // nothing.
    const struct {
        const char* name;
        std::vector<int32_t> keyTimes;
        std::vector<int32_t> pathTimes;
    } cases[] = {
        {"no keys", {}, {0, 300, 600, 900, 1000}},
        {"between", {450}, {0, 300, 450, 600, 900, 1000}},
        {"at a sample", {600}, {0, 300, 600, 900, 1000}},
        {"at both ends and past a step", {0, 950, 1000}, {0, 300, 600, 900, 950, 1000}},
    };
    int32_t value = 1;  // each key differs from the position before it
    for (const auto& test : cases) {
        // Dropping the data and making them again removes the keys of the case before. The new
        // data then need the time manager set once more.
        position_.EnsureData(false);
        position_.EnsureData(true);
        position_.SetTimeManager(manager_);
        for (int32_t time : test.keyTimes) {
            SetTime(manager_, time);
            position_.SetPosition(V(value, value, value));
            ++value;
        }
        ElementArray x, y, z, pathTimes, keyX, keyY, keyZ, keyTimes;
        position_.GetPathSamples(x, y, z, pathTimes, 0, 1000, 300, keyX, keyY, keyZ, keyTimes);
        EXPECT_EQ(Values(pathTimes), test.pathTimes) << test.name;
        EXPECT_EQ(Values(keyTimes), test.keyTimes) << test.name;
        // Coordinates and times run in parallel, so an inserted key time must bring a value for
        // each coordinate.
        EXPECT_EQ(x.Count(), pathTimes.Count());
        EXPECT_EQ(z.Count(), pathTimes.Count());
    }
}

TEST_F(PositionParamTest, ScaleParametersDeclareTheirOwnKind) {
    TScaleParam scale;
    scale.EnsureData(true);
    EXPECT_EQ(scale.GetType(), FourCharCode("3QFS"));
    intptr_t id = 0;
    // The outputs that are not wanted may be null.
    scale.GetSonInd(3, &id, nullptr, nullptr);
    EXPECT_EQ(static_cast<uint32_t>(id), FourCharCode("ScaZ"));
    TScaleParam copy;
    scale.SetScale(V(1, 2, 3));
    // Mode 1 copies the animation data along with the value.
    scale.CopyTo(1, &copy);
    EXPECT_TRUE(copy.HasAnimData());
    FixedVector3 copied = copy.GetScale();
    FixedVector3 expected = V(1, 2, 3);
    EXPECT_TRUE(copied.Equal(&expected));
}

}  // namespace
