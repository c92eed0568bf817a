/*
 * Checks how transforms, positions and parameter groups behave with the test animation module and
 * without it. Tests start the layer, drive an object, then compare its results or the calls that
 * the module logged for its address. ExpectContract holds the order of calls a logged object must
 * show, and it is applied after the object is gone, because "Delete" has to be the last entry.
 */
#include <algorithm>

#include "components/AnimationModule.h"
#include "components/ComponentStartup.h"
#include "components/TimeBased.h"
#include "foundation/failure/Failure.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/TaggedText.h"
#include "foundation/utilities/ValueRecords.h"
#include "scene/transform/Transform.h"
#include "tests/scene/AnimationTestSupport.h"

namespace {

// Turns whole units into 16.16 fixed point: 3 becomes 3 << 16, which is 196608.
FixedVector3 Vector(int32_t x, int32_t y, int32_t z) {
    FixedVector3 v;
    v.Set(x << 16, y << 16, z << 16);
    return v;
}

bool Same(const FixedVector3& a, const FixedVector3& b) {
    return a.Equal(&b);
}

// A group of fixed-point values, each declared as one parameter.
class TValueGroup : public TParamGroup {
public:
    // The clone starts with no children and the mode is ignored; the tests here need only the
    // declarations.
    TParamGroup* CloneWithMode(int32_t) override { return new TValueGroup; }
    void DeclareChild(int32_t index, void* child) override {
        // Adding the index to the code changes its last character, so index 1 declares 'VAL1'.
        SetParam(child, "value", FourCharCode("VAL0") + static_cast<uint32_t>(index),
                 FourCharCode("qfix"));
    }
    // The children are local variables of the test. The group therefore hands back the same
    // pointer instead of a copy, and DeleteChild frees nothing.
    void* CloneChild(int32_t, void* child) override { return child; }
    void DeleteChild(void*) override {}
    void ReplaceChild(int32_t index, void* replacement) override {
        SetChildAt(index, replacement);
    }
};

// "ClearParams" is not counted as a declaration, so ExpectContract places no demand on where it
// appears.
bool IsDeclaration(const std::string& call) {
    return call == "SetType" || call == "SetParam" || call == "SetParamGroup";
}

bool IsQuery(const std::string& call) {
    return call == "MarkModified" || call == "CheckParamForRead" || call == "CalculateParam" ||
           call == "ReadAnimDataArray" || call == "ReadKeyTimePosArray";
}

// What the module may rely on for one handle: "New" and "SetXTimeBased" first (the log
// names the object only from "SetXTimeBased" on), every declaration before any query, and
// "Delete" last.
void ExpectContract(const std::vector<std::string>& calls) {
    // front and back need at least one entry. The assertion leaves only this helper, and the
    // calling test goes on.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "SetXTimeBased");
    EXPECT_EQ(calls.back(), "Delete");
    // When no query was logged, the search ends at calls.end() and none_of over the empty range is
    // true, so an object that was only declared passes too.
    auto firstQuery = std::find_if(calls.begin(), calls.end(), IsQuery);
    EXPECT_TRUE(std::none_of(firstQuery, calls.end(), IsDeclaration));
}

TEST_F(AnimationTest, PresenceIsFalseBeforeARegistryAndLoadsTheModuleOnce) {
    EXPECT_FALSE(IsAnimModulePresent());
    StartUp(true);
    TComponentInstance* instance = GetAnimModuleInstance();
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(IsAnimModulePresent());
    // Asking again must give the same pointer, which shows that the module's instance is kept and
    // not made anew.
    EXPECT_EQ(GetAnimModuleInstance(), instance);
    EXPECT_NE(GetAnimModuleEntries(), nullptr);
    EXPECT_EQ(registry_->FindFamily(FourCharCode("anim"))->name, std::string("Animation"));
    EXPECT_EQ(registry_->FindFamily(FourCharCode("TMgr"))->name, std::string("Time Manager"));
}

TEST_F(AnimationTest, ATransformGetsDataWithItsPositionGroup) {
    StartUp(true);
    auto* transform = new TTransform;
    TTimeBased* self = transform;
    TTimeBased* position = &transform->GetPositionParam();
    transform->EnsureData(true);
    ASSERT_TRUE(transform->HasAnimData());
    EXPECT_TRUE(position->HasAnimData());
    EXPECT_EQ(transform->GetType(), FourCharCode("TRAN"));
    EXPECT_EQ(position->GetType(), FourCharCode("3QFI"));
    // Son 1 is the position group and the other three are plain parameters. This matches the one
    // "SetParamGroup" and three "SetParam" calls counted at the end.
    EXPECT_EQ(transform->GetNbrSons(), 4);
    bool group = false;
    EXPECT_EQ(transform->GetSonInd(1, nullptr, nullptr, &group), position);
    EXPECT_TRUE(group);
    // The flag is still true from son 1, so reading false afterwards proves that the call wrote
    // it.
    transform->GetSonInd(3, nullptr, nullptr, &group);
    EXPECT_FALSE(group);
    EXPECT_EQ(position->GetFather(), self);
    EXPECT_EQ(position->GetNbrSons(), 3);

    // After this the two pointers serve only as keys to compare with the addresses in the log;
    // nothing is read through them.
    self->Delete();
    std::vector<std::string> calls = CallsOf(self);
    ExpectContract(calls);
    ExpectContract(CallsOf(position));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "SetParam"), 3);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "SetParamGroup"), 1);
}

TEST_F(AnimationTest, PositionsAtTwoTimesBecomeKeysOfThePath) {
    StartUp(true);
    TComponentInstance* manager = NewTimeManager();
    auto transform = std::make_unique<TTransform>();
    transform->EnsureData(true);
    transform->SetTimeManager(manager);
    // No time has been set yet, and the key made here is expected at 0.
    transform->SetPosition(Vector(1, 2, 3));
    SetTime(manager, 900);
    transform->SetPosition(Vector(10, 20, 30));

    ElementArray times(4);
    transform->GetKeyTimes(times, 0, 1800);
    EXPECT_EQ(Values(times), (std::vector<int32_t>{0, 900}));

    ElementArray x, y, z, pathTimes, keyX, keyY, keyZ, keyTimes;
    // Steps of 600 give 0, 600, 1200 and 1800, and the key at 900 is merged in. Between the keys x
    // runs linearly from 1 to 10, so at 600 it is 1 + 9 * 600 / 900 = 7; past the last key it
    // stays at 10.
    transform->GetPathSamples(x, y, z, pathTimes, 0, 1800, 600, keyX, keyY, keyZ, keyTimes);
    EXPECT_EQ(Values(pathTimes), (std::vector<int32_t>{0, 600, 900, 1200, 1800}));
    EXPECT_EQ(Values(x), (std::vector<int32_t>{1 << 16, 7 << 16, 10 << 16, 10 << 16, 10 << 16}));
    EXPECT_EQ(Values(keyTimes), (std::vector<int32_t>{0, 900}));
    EXPECT_EQ(Values(keyZ), (std::vector<int32_t>{3 << 16, 30 << 16}));

    // The address is taken while the transform exists, because the log is searched for it after
    // the transform has been destroyed.
    TTimeBased* position = &transform->GetPositionParam();
    transform.reset();
    ExpectContract(CallsOf(position));
}

TEST_F(AnimationTest, AGroupClearsItsParametersBeforeItDeclaresItsChildrenAgain) {
    StartUp(true);
    FixedNumber first = 0, second = 0;
    auto* group = new TValueGroup;
    // This child is added before the group has data, so it is declared only by EnsureData below.
    group->AppendChild(&first);
    group->EnsureData(true);
    group->AppendChild(&second);
    EXPECT_EQ(group->GetNbrSons(), 2);
    // Each change to a group with data clears and declares everything again. EnsureData logs a
    // clear and one parameter, the second child a clear and two, and this removal a clear and one,
    // which makes the seven entries expected below.
    group->RemoveChild(&first);
    EXPECT_EQ(group->GetNbrSons(), 1);
    group->Delete();
    std::vector<std::string> calls = CallsOf(group);
    std::vector<std::string> declarations;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(declarations),
                 [](const std::string& call) { return call == "ClearParams" || call == "SetParam"; });
    EXPECT_EQ(declarations, (std::vector<std::string>{"ClearParams", "SetParam", "ClearParams",
                                                      "SetParam", "SetParam", "ClearParams",
                                                      "SetParam"}));
}

TEST_F(AnimationTest, DataAreCopiedOnlyInModeOne) {
    StartUp(true);
    TTransform source;
    source.EnsureData(true);
    // Each mode gets a fresh target, so data left by one mode could not hide the result of
    // another.
    for (int32_t mode : {0, 2}) {
        TTransform target;
        source.CopyData(mode, &target);
        EXPECT_FALSE(target.HasAnimData()) << mode;
    }
    TTransform target;
    source.CopyData(1, &target);
    EXPECT_TRUE(target.HasAnimData());
    EXPECT_TRUE(target.GetPositionParam().HasAnimData());
    TTransform bare;
    // The target already has data from the copy above. Copying from a source without data must
    // take it away again.
    bare.CopyData(1, &target);
    EXPECT_FALSE(target.HasAnimData()) << "the target has data exactly when the source has";
}

TEST_F(AnimationTest, PoseDialogGoesToTheFatherAndFailsForAStranger) {
    StartUp(true);
    TTransform transform;
    TTimeBased& position = transform.GetPositionParam();
    EXPECT_FALSE(position.PosePropertiesDialog(0, 0)) << "no father without data";
    transform.EnsureData(true);
    EXPECT_FALSE(position.PosePropertiesDialog(0, 0)) << "the transform has no father";
    // Replacing group 1 with null takes the position out of the transform's sons. From then on the
    // dialog and Clone fail with code -1, where the earlier dialog calls only answered false.
    transform.ChangeParamGroup(nullptr, 1);
    std::optional<CaughtFailure> failure = CatchFailure([&] { position.PosePropertiesDialog(0, 0); });
    // With no failure caught the compared value is 0, so the expectation fails without reading an
    // empty optional.
    EXPECT_EQ(failure ? failure->code : 0, -1);
    std::optional<CaughtFailure> clone = CatchFailure([&] { position.Clone(); });
    EXPECT_EQ(clone ? clone->code : 0, -1);
}

TEST_F(AnimationTest, WithoutTheModuleEveryCallDoesNothing) {
    StartUp(false);
    EXPECT_FALSE(IsAnimModulePresent());
    EXPECT_EQ(GetAnimModuleEntries(), nullptr);
    TTransform transform;
    transform.EnsureData(true);
    EXPECT_FALSE(transform.HasAnimData());
    // The transform keeps its position itself, so setting and getting work with no module behind
    // them; only keys and samples are missing.
    transform.SetPosition(Vector(1, 2, 3));
    EXPECT_TRUE(Same(transform.GetPosition(), Vector(1, 2, 3)));
    ElementArray times(4);
    transform.GetKeyTimes(times, 0, 1800);
    EXPECT_EQ(times.Count(), 0);
    ElementArray x, y, z, pathTimes, keyX, keyY, keyZ, keyTimes;
    transform.GetPathSamples(x, y, z, pathTimes, 0, 1800, 600, keyX, keyY, keyZ, keyTimes);
    for (ElementArray* array : {&x, &y, &z, &pathTimes, &keyX, &keyY, &keyZ, &keyTimes})
        EXPECT_EQ(array->Count(), 0);
    EXPECT_EQ(transform.GetNbrSons(), 0);
    EXPECT_FALSE(transform.CalculateParam(&x, 1, 0));
}

// The stored animation cannot be read, with the module or without: "Read" is not offered.
TEST_F(AnimationTest, AnimationBlocksAreSkippedOnReading) {
    // The pass without the module has to come first. Installing copies the module into the test's
    // folder, where it would stay and be found by a later pass meant to run without it.
    for (bool withModule : {false, true}) {
        StartUp(withModule);
        // Cleared before each read, so finding it set afterwards shows that this read met an
        // animation block.
        SetAnimationDataRead(false);
        // The animation blocks stand between ordinary fields, and one holds a nested pair of
        // braces. The matrix, scale and hot point come out right only if the reader goes on after
        // the matching closing brace.
        const char text[] =
            "{\r\npo  1,2,3\r\nAPos {\r\nkeys 1,2 { x 1 }\r\n}\r\nmat 0,-1,0,1,0,0,0,0,1\r\n"
            "ATra { keys 7 }\r\nScal 2\r\nhp  4,5,6\r\n}\r\n";
        RMemoryStream stream(text);
        TTransform transform;
        std::optional<CaughtFailure> failure = CatchFailure([&] { transform.ReadFrom(stream); });
        ASSERT_FALSE(failure) << failure->code;
        EXPECT_TRUE(WasAnimationDataRead());
        EXPECT_FALSE(transform.HasAnimData());
        FixedVector3 position = transform.GetPosition();
        EXPECT_TRUE(Same(position, Vector(1, 2, 3)));
        EXPECT_EQ(transform.GetScale(), 2 << 16);
        // The second number of the matrix is -1, and it lands in row 0, column 1.
        EXPECT_EQ(transform.GetRotation().m[0][1], -(1 << 16));
        EXPECT_TRUE(Same(transform.GetHotPoint(), Vector(4, 5, 6)));
        // The layer is stopped inside the loop so that the next pass can start its own. Moving the
        // registry out leaves the member null, and TearDown then does not stop it twice.
        StopComponentLayer(std::move(registry_));
        ResetAnimationContext();
    }
}

TEST_F(AnimationTest, ParameterNamesComeFromTheListWithNoNameOutside) {
    const struct {
        int32_t n;
        const char* name;
    } cases[] = {{-1, "No Name"}, {1, "Position"}, {2, "X"}, {4, "Z"},
                 {7, "Orientation"}, {19, "Movie Time"}, {58, "No Name"}};
    // The numbers are looked up as they stand, with 1 as "Position"; -1 and 58 lie outside the
    // list and give "No Name" instead of failing.
    for (const auto& test : cases) EXPECT_STREQ(GetParamName(test.n).GetBuffer(), test.name);
}

}  // namespace
