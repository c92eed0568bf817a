/*
 * Checks the wrappers of TRendererInstance, which pass a call on to the entry of the same name in
 * a renderer component. One table of wrapper calls is run twice: against a renderer that records
 * its calls, where exactly the named entry must be reached, and against a bare one, where the
 * wrapper must fail, do nothing or answer zero. SetEffects has tests of its own because one call
 * can reach several entries. The last tests cover the default renderer, which exists only once its
 * component is installed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "foundation/failure/Failure.h"
#include "render/renderer/RenderEnvironmentFace.h"
#include "tests/render/renderer/RendererTestSupport.h"

namespace renderer_test {
namespace {

using Renderer = std::unique_ptr<TRendererInstance>;

// What a wrapper does without its entry.
enum class Missing { kFails, kSkipped, kDefault };

// One row of the table shared by both wrapper tests. On a bare renderer kFails means failure 1023,
// while kSkipped and kDefault both end quietly with 0. Those two differ only when the entry
// exists: a kDefault wrapper must then pass on the entry's own answer, which the test sets to
// something other than 0.
struct WrapperCase {
    const char* entry;  // as the test renderer records it
    Missing missing;
    // Calls the wrapper; answers what it answered, as a number (0 for none).
    std::function<intptr_t(TRendererInstance&)> call;
};

// A made-up address that is only passed along and compared; there is no tree to read behind it.
TTree* const kNode = reinterpret_cast<TTree*>(0x1230);
const ShortRect kArea{1, 2, 30, 40};
const FixedNumber kZoom = kFixedOne;
const FixedNumber kBox[4] = {-0x20000, -0x10000, 0x20000, 0x10000};

// Builds the table with one row for each wrapper under test. A new wrapper that makes a single
// call to its entry needs only a row here to be covered by both tests; its name must be spelled as
// the test renderer records it, without the XRenderer prefix.
std::vector<WrapperCase> WrapperCases() {
    // The calls in the table run after this function has returned, and the lambdas capture
    // nothing. The objects they point to are therefore static, which also means that they are
    // shared by all runs of the table and keep what a call wrote into them.
    static FixedNumber point[2];
    static KVRayTraceRecord ray;
    static KVBufferRecord buffers;
    static FixedVector3 start, end, hit, second;
    static ColorValue ambient;
    static KVDrawAllTarget target;
    static FixedNumber origin[2];
    using R = TRendererInstance&;
    // Wrappers without a result use the comma operator: the call runs first and the lambda then
    // answers 0. If the wrapper raises a failure, that 0 is never reached.
    return {
        {"SetUniverseTree", Missing::kFails, [](R r) { return r.SetUniverseTree(kNode), 0; }},
        {"SetCamera", Missing::kFails, [](R r) { return r.SetCamera(kNode), 0; }},
        {"AddLightSource", Missing::kFails, [](R r) { return r.AddLightSource(kNode), 0; }},
        {"RemoveLightSource", Missing::kFails, [](R r) { return r.RemoveLightSource(kNode), 0; }},
        {"LightSourceModified", Missing::kFails,
         [](R r) { return r.LightSourceModified(kNode), 0; }},
        {"AddInstance", Missing::kFails, [](R r) { return r.AddInstance(kNode), 0; }},
        {"RemoveInstance", Missing::kFails, [](R r) { return r.RemoveInstance(kNode), 0; }},
        {"InstanceModified", Missing::kFails, [](R r) { return r.InstanceModified(kNode, -1), 0; }},
        {"Draw", Missing::kFails, [](R r) { return r.Draw(nullptr, kArea, 3), 0; }},
        {"InvalAllFCaches", Missing::kSkipped, [](R r) { return r.InvalAllFCaches(0), 0; }},
        {"PreDraw", Missing::kDefault, [](R r) { return r.PreDraw(0, &kArea, &kZoom, 3, 1); }},
        {"PostDraw", Missing::kSkipped, [](R r) { return r.PostDraw(77), 0; }},
        {"PreZCache", Missing::kDefault, [](R r) { return r.PreZCache(0, &kArea, &kZoom, 3); }},
        {"PostZCache", Missing::kSkipped, [](R r) { return r.PostZCache(77), 0; }},
        {"GetZBDoesFlags", Missing::kDefault, [](R r) { return intptr_t{r.GetZBDoesFlags()}; }},
        {"RayTrace", Missing::kFails, [](R r) { return intptr_t{r.RayTrace(point, &ray)}; }},
        {"Collide", Missing::kFails,
         [](R r) { return intptr_t{r.Collide(&start, &end, &hit, &second, nullptr)}; }},
        {"DrawRT", Missing::kFails,
         [](R r) { return r.DrawRT(0, 0, kBox, &buffers, nullptr, nullptr), 0; }},
        {"PrepareDraw", Missing::kFails,
         [](R r) { return r.PrepareDraw(nullptr, nullptr, nullptr, origin, nullptr, nullptr), 0; }},
        {"ZBufferClear", Missing::kFails, [](R r) { return r.ZBufferClear(nullptr), 0; }},
        {"DrawInstance", Missing::kFails,
         [](R r) { return r.DrawInstance(77, kNode, &kArea, &kZoom, 3, nullptr), 0; }},
        {"InvalZCache", Missing::kSkipped, [](R r) { return r.InvalZCache(), 0; }},
        {"ValidateSizes", Missing::kSkipped, [](R r) { return r.ValidateSizes(kArea), 0; }},
        {"DrawAll", Missing::kFails, [](R r) { return r.DrawAll(&target, &target.scale, 6), 0; }},
        {"CanRayTrace", Missing::kFails, [](R r) { return intptr_t{r.CanRayTrace()}; }},
        {"CanZBuffer", Missing::kFails, [](R r) { return intptr_t{r.CanZBuffer()}; }},
        {"CanGBMask", Missing::kDefault, [](R r) { return intptr_t{r.CanGBMask()}; }},
        {"CanGBOther", Missing::kDefault, [](R r) { return intptr_t{r.CanGBOther()}; }},
        {"SetAmbientLight", Missing::kFails, [](R r) { return r.SetAmbientLight(&ambient), 0; }},
        {"SetRenderBounds", Missing::kFails, [](R r) { return r.SetRenderBounds(kBox), 0; }},
        {"Dehydrate", Missing::kSkipped, [](R r) { return r.Dehydrate(0), 0; }},
        {"GetPreprocessTime", Missing::kFails, [](R r) { return intptr_t{r.GetPreprocessTime()}; }},
        {"SetZBClipFurther", Missing::kFails, [](R r) { return r.SetZBClipFurther(kArea), 0; }},
        {"SetRTPixelSize", Missing::kFails,
         [](R r) { return r.SetRTPixelSize(kFixedOne, kFixedOne), 0; }},
    };
}

// An environment whose answers the test sets.
class TestEnvironment final : public TRenderEnvironmentFace {
public:
    // Hands out the address of its own member, so a test can tell from the recorded pointer that
    // the object came from this environment.
    KVRenderEnvironment* GetRendererObject() override { return &object; }
    bool HasAtmosphere() const override { return atmosphere; }
    bool HasBackdrop() const override { return backdrop; }
    bool IsBackdropOverrideOn() const override { return override; }
    bool HasBackground() const override { return background; }

    KVRenderEnvironment object{};
    // The word override is special only after a member function's declarator, so it can serve as a
    // field name here.
    bool atmosphere = false, backdrop = false, override = false, background = false;
};

class RendererInstanceTest : public RendererTest {};

TEST_F(RendererInstanceTest, EachWrapperCallsItsEntry) {
    Start();
    // The kDefault wrappers answer 0 without their entry, so their answers are set to other values
    // here. An answer of 0 would look the same whether or not the entry had been reached.
    TestRendererAnswers answers{};
    answers.handle = 55;
    answers.zbFlags = 0x1234;
    answers.canGBMask = 1;
    answers.canGBOther = 1;
    answers.rayHits = 1;
    answers.preprocessTime = 9;
    Reset(&answers);
    Renderer renderer(New(kRecording));
    ASSERT_NE(renderer, nullptr);
    for (const WrapperCase& wrapper : WrapperCases()) {
        SCOPED_TRACE(wrapper.entry);
        // Empties the log before each row, so the check below sees the calls of this wrapper
        // alone. The answers are given again with each reset.
        Reset(&answers);
        const intptr_t answer = wrapper.call(*renderer);
        ASSERT_EQ(Calls(), std::vector<std::string>{wrapper.entry});
        if (wrapper.missing == Missing::kDefault) {
            EXPECT_NE(answer, 0);
        }
    }
    // The table only asks for something other than 0; these lines check that the exact values
    // arrive.
    EXPECT_EQ(renderer->PreDraw(0, &kArea, &kZoom, 3, 1), 55);
    EXPECT_EQ(renderer->GetZBDoesFlags(), 0x1234);
    EXPECT_EQ(renderer->GetPreprocessTime(), 9);
    // After the reset the call stands at index 0, and its -1 must arrive with its sign.
    Reset(&answers);
    renderer->InstanceModified(kNode, -1);
    EXPECT_EQ(Log().calls[0].pointer, kNode);
    EXPECT_EQ(Log().calls[0].number, -1);
}

// Runs the same table on a renderer that has none of the entries. What is expected depends on the
// row: a failure with code 1023, or a quiet return with 0.
TEST_F(RendererInstanceTest, AWrapperWithoutItsEntryFailsSkipsOrAnswersTheDefault) {
    Start();
    Renderer renderer(New(kBare));
    ASSERT_NE(renderer, nullptr);
    for (const WrapperCase& wrapper : WrapperCases()) {
        SCOPED_TRACE(wrapper.entry);
        // Starts at -1 so that the 0 expected below must come from the wrapper. When the call
        // fails, the assignment does not happen and the variable is not looked at.
        intptr_t answer = -1;
        std::optional<CaughtFailure> failure =
            CatchFailure([&] { answer = wrapper.call(*renderer); });
        if (wrapper.missing == Missing::kFails) {
            // This has to stop the test, because the next line reads the code out of the optional.
            ASSERT_TRUE(failure.has_value());
            EXPECT_EQ(failure->code, 1023);
        } else {
            EXPECT_FALSE(failure.has_value());
            EXPECT_EQ(answer, 0);
        }
    }
    // The log is not reset within the loop, so this one check covers every row.
    EXPECT_TRUE(Calls().empty());
    // Even without an environment SetEffects calls its entries, as the next test shows, so on a
    // bare renderer it fails like the wrappers marked kFails.
    std::optional<CaughtFailure> failure = CatchFailure([&] { renderer->SetEffects(nullptr); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code, 1023);
}

TEST_F(RendererInstanceTest, SetEffectsOffersWhatTheEnvironmentHasInItsOrder) {
    Start();
    Renderer renderer(New(kRecording));
    struct Case {
        bool atmosphere, backdrop, override, background;
        std::vector<std::string> calls;
    };
    // The calls come in the order atmosphere, backdrop, background, and what the environment lacks
    // is left out. An override that is switched on counts as a backdrop: it brings SetBackdrop
    // even when there is none, and still only one call when there are both.
    const Case cases[] = {
        {false, false, false, false, {}},
        {true, true, false, true, {"SetAtmosphere", "SetBackdrop", "SetBackground"}},
        {true, false, false, false, {"SetAtmosphere"}},
        {false, true, false, false, {"SetBackdrop"}},
        {false, false, true, false, {"SetBackdrop"}},
        {false, false, false, true, {"SetBackground"}},
        {false, true, true, true, {"SetBackdrop", "SetBackground"}},
    };
    TestEnvironment environment;
    for (const Case& c : cases) {
        environment.atmosphere = c.atmosphere;
        environment.backdrop = c.backdrop;
        environment.override = c.override;
        environment.background = c.background;
        Reset();
        renderer->SetEffects(&environment);
        ASSERT_EQ(Calls(), c.calls);
        // Each call made must carry the environment's own object, whichever effect it is for.
        for (int32_t i = 0; i < Log().count; ++i)
            EXPECT_EQ(Log().calls[i].pointer, &environment.object);
    }
    Reset();
    // No environment is not the same as an empty one. The empty one in the first case leads to no
    // call at all, while null leads to all three, each with a null pointer.
    renderer->SetEffects(nullptr);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"SetAtmosphere", "SetBackdrop", "SetBackground"}));
    for (int32_t i = 0; i < Log().count; ++i) EXPECT_EQ(Log().calls[i].pointer, nullptr);
}

TEST_F(RendererInstanceTest, TheDefaultRendererIsNoneUntilItsComponentIsInstalled) {
    Start();
    // A missing component is answered with null and not with a failure, so callers have to check
    // the result.
    EXPECT_EQ(CreateDefaultRenderer(), nullptr);
}

TEST_F(RendererInstanceTest, TheStandInIsTheDefaultRendererAndBindsEveryEntry) {
    Start(true);
    Renderer renderer(CreateDefaultRenderer());
    ASSERT_NE(renderer, nullptr);
    // The cast gives null if the clone is of another type, which the next check catches. The copy
    // must have data of its own, as the comparison after it shows.
    Renderer copy(dynamic_cast<TRendererInstance*>(renderer->Clone()));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetData(), renderer->GetData());
    // This list is longer than the wrapper table: DrawGridLine, GetNumZBs, CopyMainToCache,
    // GetZBNames, CanLineArt and GetExtraBufferParameters have no row there, and the three effect
    // entries are reached through SetEffects.
    const char* const names[] = {"SetUniverseTree",
                                 "SetCamera",
                                 "SetBackdrop",
                                 "SetBackground",
                                 "SetAtmosphere",
                                 "AddLightSource",
                                 "RemoveLightSource",
                                 "LightSourceModified",
                                 "AddInstance",
                                 "RemoveInstance",
                                 "InstanceModified",
                                 "Draw",
                                 "InvalAllFCaches",
                                 "PreDraw",
                                 "PostDraw",
                                 "DrawGridLine",
                                 "PreZCache",
                                 "PostZCache",
                                 "GetZBDoesFlags",
                                 "GetNumZBs",
                                 "CopyMainToCache",
                                 "GetZBNames",
                                 "RayTrace",
                                 "Collide",
                                 "DrawRT",
                                 "PrepareDraw",
                                 "ZBufferClear",
                                 "DrawInstance",
                                 "InvalZCache",
                                 "ValidateSizes",
                                 "DrawAll",
                                 "CanRayTrace",
                                 "CanZBuffer",
                                 "CanLineArt",
                                 "CanGBMask",
                                 "CanGBOther",
                                 "SetAmbientLight",
                                 "SetRenderBounds",
                                 "Dehydrate",
                                 "GetPreprocessTime",
                                 "SetZBClipFurther",
                                 "SetRTPixelSize",
                                 "GetExtraBufferParameters"};
    // Entries are looked up by their full name, for example XRendererDrawRT. The search is made in
    // the copy, so it also shows that cloning keeps the entries. The joined string lives until the
    // whole expression is done, which keeps its c_str valid during the lookup.
    for (const char* name : names)
        EXPECT_TRUE(
            IsBoundEntry(copy->GetEntries()->FindEntry(("XRenderer" + std::string(name)).c_str())))
            << name;
    // With these two answers a frame takes the ray-traced path, and the ray below must report no
    // hit.
    EXPECT_TRUE(copy->CanRayTrace());
    EXPECT_FALSE(copy->CanZBuffer());
    KVRayTraceRecord ray;
    const FixedNumber point[2] = {0, 0};
    EXPECT_FALSE(copy->RayTrace(point, &ray));
}

}  // namespace
}  // namespace renderer_test
