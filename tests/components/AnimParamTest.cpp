/*
 * Checks how an animated component reports parameter changes to its time-based interface, and what
 * becomes of its data and maps when values are copied. The fixture has its instances built by
 * NewAnimInstance; the tests then set values by tag, copy one value or a whole instance, or read a
 * block, and compare the logged calls with a list. Making an instance logs calls too, so tests
 * that count changes clear the log once their instances exist.
 */
#include <algorithm>

#include "components/AnimationModule.h"
#include "components/ComponentBlocks.h"
#include "tests/components/ParamTestSupport.h"

namespace {

using namespace ParamType;

// The parameter map 140 makes these animated indexes.
constexpr int16_t kLongIndex = 1;
constexpr int16_t kFixedIndex = 2;
constexpr int16_t kColorIndex = 6;
// Indexes 8 and 9 are registered with SetParamGroup rather than SetParam, so a change here is
// reported as ChangeParamGroup.
constexpr int16_t kPictureIndex = 8;

// Packs the copy mode into the high half and the animated index into the low half, as
// CopyParamValue takes them: Word(3, 8) is 0x00030008. The index must not be negative, or its sign
// bits would overwrite the mode.
uint32_t Word(int32_t mode, int16_t index) {
    return static_cast<uint32_t>(mode) << 16 | static_cast<uint32_t>(index);
}

class AnimParamTest : public ParamInstanceTest {
protected:
    void SetUp() override {
        ParamInstanceTest::SetUp();
        creator_ = NewAnimInstance;
        StartAnimationModule();
    }

    // An instance whose animation data exist.
    std::unique_ptr<TAnimParamComponent> Animated(TComponentRecord* record) {
        auto instance = Make<TAnimParamComponent>(record);
        instance->GetTimeBased().EnsureData(true);
        return instance;
    }

    // The calls of the names given, with their numbers.
    std::vector<std::string> Calls(TAnimParamComponent& instance,
                                   const std::vector<std::string>& names) {
        // A call is logged as its name, a space and a number, so the text before the space
        // decides: "MarkModified 2" is kept for "MarkModified". Order and repeats survive, which
        // lets the tests check both.
        std::vector<std::string> kept;
        for (const std::string& call : CallsOf(&instance.GetTimeBased(), true))
            if (std::find(names.begin(), names.end(), call.substr(0, call.find(' '))) !=
                names.end())
                kept.push_back(call);
        return kept;
    }
};

// The log is not cleared here, because the calls under test are those made while Animated builds
// the instance.
TEST_F(AnimParamTest, TheExtensionLearnsTheInterfaceAndTheModuleTheParameters) {
    auto instance = Animated(full_);
    auto* data = static_cast<TestExtensionData*>(instance->GetData());
    EXPECT_EQ(data->timeBased, static_cast<void*>(&instance->GetTimeBased()));
    EXPECT_EQ(Calls(*instance, {"SetType", "SetParam", "SetParamGroup"}),
              (std::vector<std::string>{"SetType 0", "SetParam 1", "SetParam 2", "SetParam 3",
                                        "SetParam 4", "SetParam 5", "SetParam 6", "SetParam 7",
                                        "SetParamGroup 8", "SetParamGroup 9"}));
}

TEST_F(AnimParamTest, OnlyAnimatableParametersAreMarkedWhenSet) {
    auto instance = Animated(full_);
    ClearCallLog();
    int16_t steps = 4;
    instance->SetParamByTag(FourCharCode("shr "), &steps);
    // 1.5 in 16.16 fixed point. The short set before it must leave no mark, so the expected log
    // holds the fixed value's index alone.
    int32_t amount = 0x18000;
    instance->SetParamByTag(FourCharCode("fix "), &amount);
    EXPECT_EQ(Values(*instance).fix, 0x18000);
    EXPECT_EQ(Calls(*instance, {"MarkModified"}),
              (std::vector<std::string>{"MarkModified " + std::to_string(kFixedIndex)}));
}

TEST_F(AnimParamTest, ChangesAreTrackedInModes0And3Only) {
    const struct {
        int32_t mode;
        bool tracked;
    } cases[] = {{0, true}, {1, false}, {2, false}, {3, true}};
    for (const auto& test : cases) {
        auto target = Animated(full_);
        ClearCallLog();
        int32_t other = 99;
        target->CopyParamValue(kLong, &Values(*target).lng, &other, Word(test.mode, kLongIndex));
        EXPECT_EQ(Values(*target).lng, 99) << test.mode;
        // The target already holds 99, so this second copy changes nothing and must add no mark:
        // modes 0 and 3 end with one entry, modes 1 and 2 with none.
        int32_t same = 99;
        target->CopyParamValue(kLong, &Values(*target).lng, &same, Word(test.mode, kLongIndex));
        std::vector<std::string> expected;
        if (test.tracked) expected.push_back("MarkModified 1");
        EXPECT_EQ(Calls(*target, {"MarkModified"}), expected) << test.mode;
    }
}

TEST_F(AnimParamTest, CopyingBetweenInstancesMarksOnlyTheValuesThatDiffered) {
    auto source = Animated(full_);
    auto target = Animated(full_);
    void* data = target->GetData();
    ClearCallLog();
    TAnimParamComponent::CopyFrom(source.get(), 0, target.get());
    EXPECT_TRUE(Calls(*target, {"MarkModified"}).empty()) << "all values equal";

    // Three values now differ. The short has no animated index, yet a whole copy still reports it,
    // as index 0, whereas setting it by tag makes no call.
    Values(*source).fix = 5;
    Values(*source).colour.c2 = 0x8000;
    Values(*source).shrt = 3;  // not animatable: index 0
    TAnimParamComponent::CopyFrom(source.get(), 0, target.get());
    EXPECT_EQ(
        Calls(*target, {"MarkModified"}),
        (std::vector<std::string>{"MarkModified 0", "MarkModified " + std::to_string(kFixedIndex),
                                  "MarkModified " + std::to_string(kColorIndex)}));
    EXPECT_EQ(target->GetData(), data) << "the same component keeps its data";
    EXPECT_EQ(Values(*target).fix, 5);
    // The count matches the two CopyFrom calls, although the first found all values equal.
    EXPECT_EQ(static_cast<TestExtensionData*>(data)->invalidations, 2);
}

// The target starts as another component and must become the source's. Its data are a separate
// object in both rounds; only their contents depend on the flag: 31 comes over from the source, or
// the 1 of fresh data stays.
TEST_F(AnimParamTest, AnotherComponentTakesTheSourcesDataUnlessItKeepsItsOwn) {
    auto source = Make<TAnimParamComponent>(full_);
    Values(*source).lng = 31;
    for (bool keeps : {false, true}) {
        source->SetKeepsOwnData(keeps);
        auto target = Make<TAnimParamComponent>(plain_);
        TAnimParamComponent::CopyFrom(source.get(), 2, target.get());
        EXPECT_EQ(target->GetComponentID(), kTestComponent);
        auto* data = static_cast<TestExtensionData*>(target->GetData());
        EXPECT_NE(target->GetData(), source->GetData());
        EXPECT_EQ(data->timeBased, static_cast<void*>(&target->GetTimeBased()))
            << "the new data learn their interface";
        EXPECT_EQ(Values(*target).lng, keeps ? 1 : 31) << keeps;
        EXPECT_EQ(data->invalidations, 1);
    }
}

TEST_F(AnimParamTest, MapValuesAreClonedCopiedOrFreedAndTheGroupChanged) {
    TestMapKind maps;
    auto source = Animated(full_);
    auto target = Animated(full_);
    auto* map = static_cast<TestMap*>(GetParamMapFactory()->create(kImageMap));
    map->value = 3;
    Values(*source).imageMap = map;
    void* destination = &Values(*target).imageMap;
    void* from = &Values(*source).imageMap;
    ClearCallLog();

    // The target has no map yet, so the copy must give it one of its own. Sharing the source's
    // pointer would have both instances free the same map.
    target->CopyParamValue(kImageMap, destination, from, Word(3, kPictureIndex));
    auto* clone = static_cast<TestMap*>(Values(*target).imageMap);
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, map);
    EXPECT_EQ(clone->value, 3);
    EXPECT_EQ(clone->lastCopyMode, 2) << "clone mode 2 for a copy mode other than 0";

    map->value = 4;
    target->CopyParamValue(kImageMap, destination, from, Word(3, kPictureIndex));
    EXPECT_EQ(Values(*target).imageMap, clone) << "the target's map takes the contents";
    EXPECT_EQ(clone->value, 4);
    EXPECT_EQ(clone->lastCopyMode, 3);

    // The test frees the map itself, so the source must forget it: the next copy has to find null,
    // and an instance frees the maps it still holds when it goes. With this one gone, a live count
    // of 0 after the copy proves that the clone was freed too.
    GetParamMapFactory()->free(map);
    Values(*source).imageMap = nullptr;
    target->CopyParamValue(kImageMap, destination, from, Word(0, kPictureIndex));
    EXPECT_EQ(Values(*target).imageMap, nullptr);
    EXPECT_EQ(TestMap::live, 0);
    EXPECT_EQ(Calls(*target, {"ChangeParamGroup"}),
              (std::vector<std::string>(3, "ChangeParamGroup 8")));

    Values(*target).movieMap = GetParamMapFactory()->create(kMovieMap);
    target.reset();
    EXPECT_EQ(TestMap::live, 0) << "freed with the instance";
}

TEST_F(AnimParamTest, TheBlockPassesItsAnimationDataOver) {
    // Reset first, so that only the read below can set it. The fixed value stands after the ACom
    // block in the text, so finding 3 there also shows that reading goes on correctly behind the
    // animation data.
    SetAnimationDataRead(false);
    RMemoryStream stream("tfam { tcmp { lng  4 ACom { keys { 1 2 } } glmp 2 fix  3 } }");
    std::unique_ptr<TComponentInstance> read(ReadComponentBlock(stream, 0, 0));
    auto* instance = dynamic_cast<TAnimParamComponent*>(read.get());
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(Values(*instance).lng, 4);
    EXPECT_EQ(Values(*instance).fix, 3 << 16);
    EXPECT_TRUE(WasAnimationDataRead());
}

}  // namespace
