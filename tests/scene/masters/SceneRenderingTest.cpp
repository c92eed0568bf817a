#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/failure/Failure.h"
#include "foundation/geometry/FixedBBox.h"
#include "hostapi/PrimitiveEntries.h"
#include "hostapi/ShadingRecords.h"
#include "scene/SceneModelHooks.h"
#include "scene/masters/NotificationCodes.h"
#include "scene/primitives/SceneObjectCodes.h"
#include "tests/scene/masters/SceneTestSupport.h"
#include "winsys/api/WinCom.h"

namespace scene_test {
namespace {

// Makes a 16.16 fixed number from a whole one, so 72 becomes 0x480000. The product is computed in
// int32_t, which limits n to -32768 through 32767.
constexpr FixedNumber Points(int32_t n) {
    return FixedNumber(n * 0x10000);
}

TEST_F(SceneTest, TheProductionFormatAndResolutionAnnounceOnlyTheirChanges) {
    std::unique_ptr<TScene> owned = NewScene();
    TScene& scene = *owned;
    struct Step {
        const char* what;
        void (*apply)(TScene&);
        std::vector<uint32_t> notices;
    } steps[] = {
        {"the same format", [](TScene& s) { s.SetProdFormat(Points(216), Points(144), true); }, {}},
        {"a new format",
         [](TScene& s) { s.SetProdFormat(Points(320), Points(240), true); },
         {kNoticeProductionFormatChanged}},
        {"only the height, quietly",
         [](TScene& s) { s.SetProdFormat(Points(320), Points(200), false); },
         {}},
        {"the same resolution", [](TScene& s) { s.SetResolution(Points(72)); }, {}},
        {"a new resolution",
         [](TScene& s) { s.SetResolution(Points(144)); },
         {kNoticeResolutionChanged}},
    };
    // All steps act on one scene, so each starts from what the last one left. The third keeps the
    // width of 320 and takes the height from 240 to 200, yet expects no notice because its last
    // argument is false.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        notices_.clear();
        step.apply(scene);
        for (const NotificationRecord& notice : notices_) {
            EXPECT_EQ(notice.target, &scene);
            EXPECT_EQ(notice.data, nullptr);
        }
        EXPECT_EQ(TakeCodes(), step.notices);
    }
    FixedNumber width, height;
    scene.GetProdFormat(width, height);
    EXPECT_EQ(width, Points(320));
    EXPECT_EQ(height, Points(200));
    EXPECT_EQ(scene.GetResolution(), Points(144));
    // Cameras frame the picture in pixels: points at 144 dpi are two pixels each.
    int32_t pixelsWide = 0, pixelsHigh = 0;
    // The cast picks the overload that takes integers. The expected sizes follow from 144 / 72 =
    // 2: 320 points give 640 pixels and 200 give 400.
    static_cast<TSceneFace&>(scene).GetProdFormat(pixelsWide, pixelsHigh);
    EXPECT_EQ(pixelsWide, 640);
    EXPECT_EQ(pixelsHigh, 400);
}

TEST_F(SceneTest, NoticesAreDroppedWhileTheRenderJobRenders) {
    std::unique_ptr<TScene> owned = NewScene();
    TScene& scene = *owned;
    TTree* universe = scene.GetUniverse();
    for (bool rendering : {true, false}) {
        SCOPED_TRACE(rendering);
        // The job at the back of the list is the one made for the newest scene, here the only one.
        jobs_.back()->rendering = rendering;
        notices_.clear();
        universe->SetName(RString255(rendering ? "During" : "After"));
        // The width differs in each pass, as the name does, so both calls are real changes every
        // time. After rendering that makes two codes, one for the name and one for the format.
        scene.SetProdFormat(Points(rendering ? 100 : 200), Points(100), true);
        EXPECT_EQ(TakeCodes().size(), rendering ? 0u : 2u);
        if (rendering) {
            // What was set while rendering is kept all the same.
            FixedNumber width, height;
            scene.GetProdFormat(width, height);
            EXPECT_EQ(width, Points(100));
        }
    }
}

TEST_F(SceneTest, GeometryCallsGoToThePrimitiveRenderer) {
    TScene scene;
    // Value-initialised, so every answer not set below is zero.
    TestPrimRendererAnswers answers{};
    answers.hit = 1;
    answers.hitRecord.distance = 0x30000;
    answers.info.filled = 1;
    answers.info.value = 5;
    answers.uvSpaces = 3;
    answers.uvSpace.id = 7;
    answers.pointFound = 1;
    answers.point = {0x10000, 0x20000, 0x30000};
    answers.box = {{-0x10000, -0x10000, -0x10000}, {0x10000, 0x10000, 0x10000}};
    primRenderer_.Reset(&answers);

    const FixedVector3 start{}, along{0, 0, -0x10000};
    const KVPrimRay ray{&start, &along};
    KVPrimHit hit{};
    EXPECT_TRUE(scene.RayHit(KVPrimRayNearest, &ray, &hit));
    EXPECT_EQ(hit.distance.raw, 0x30000);
    KVPrimInfo info{};
    scene.GetAllInfo(2, &info);
    EXPECT_EQ(info.value, 5);
    ShadingUVInfo space{};
    scene.GetUVSpace(1, &space);
    // Compares the whole record byte by byte, so a field other than the id that went astray would
    // show too.
    EXPECT_EQ(std::memcmp(&space, &answers.uvSpace, sizeof space), 0);
    EXPECT_EQ(scene.GetNbrUVSpace(), 3);
    FixedVector3 point{};
    EXPECT_TRUE(scene.UV2XYZ({0x8000, 0x8000}, 1, &point));
    EXPECT_EQ(point.z.raw, 0x30000);
    FixedBBox3 box;
    scene.GetBB(&box);
    EXPECT_EQ(box.max.y.raw, 0x10000);

    const TestPrimRendererLog& log = primRenderer_.Calls();
    const std::vector<std::string> expected = {"RayHit",        "GetAllInfo", "GetUVSpace",
                                               "GetNbrUVSpace", "UV2XYZ",     "GetBB"};
    // Must stop the test on a mismatch: the loop below runs to the logged count and would index
    // past the six expected names if more calls had been logged.
    ASSERT_EQ(log.count, static_cast<int32_t>(expected.size()));
    for (int32_t i = 0; i < log.count; ++i) {
        EXPECT_EQ(log.calls[i].entry, expected[static_cast<size_t>(i)]);
        EXPECT_EQ(log.calls[i].family, kPrimRendererFamily);
    }

    // Flatness is the one query here that has to fail. It comes after the log check, so it cannot
    // disturb the count of six.
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        FixedNumber flatness;
        scene.GetFlatness(&flatness);
    });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code, 1022);
}

// A COM face that counts its releases.
class CountingFace : public IUnknown {
public:
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    // Deletes nothing, because the faces are namespace-scope objects. The result is the number of
    // releases so far, not the references left.
    ULONG Release() override { return static_cast<ULONG>(++releases); }
    int releases = 0;
};

CountingFace gMasterFace;
CountingFace gSceneFace;
// The hooks below are lambdas without captures, so what they record goes into variables at
// namespace scope.
IUnknown* gLinkedTo = nullptr;
int gSceneFacesMade = 0;

TEST_F(SceneTest, TheScenesFaceIsMadeOnceBesideTheMastersAndReleasedWithTheScene) {
    // These variables outlive a single run of the test, so a repeated run in the same process
    // needs them set back.
    gMasterFace.releases = gSceneFace.releases = gSceneFacesMade = 0;
    gLinkedTo = nullptr;
    SceneModelHooks& hooks = GetSceneModelHooks();
    hooks.newMasterCOMFace = [](TInstanciableBase*) -> IUnknown* { return &gMasterFace; };
    hooks.newSceneCOMFace = [](TScene*, IUnknown* master) -> IUnknown* {
        ++gSceneFacesMade;
        gLinkedTo = master;
        return &gSceneFace;
    };
    {
        TScene scene;
        scene.CreateCOMInterface();
        // The second call must find the face already made; the factory count stays at 1.
        scene.CreateCOMInterface();
        EXPECT_EQ(gSceneFacesMade, 1);
        EXPECT_EQ(gLinkedTo, &gMasterFace);
        // The scene hands out the master's face, while its own is only linked to that one.
        EXPECT_EQ(scene.GetCOMInterface(), &gMasterFace);
    }
    EXPECT_EQ(gSceneFace.releases, 1);
    EXPECT_EQ(gMasterFace.releases, 1);
}

}  // namespace
}  // namespace scene_test
