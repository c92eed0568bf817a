/*
 * Checks TCameraComponent against two kinds of camera: components whose functions are bound by
 * name, and a COM object called through a table of slots. The first group sends points, segments
 * and transforms through a pinhole and compares the results with values worked out here in 16.16
 * fixed point, where Raw gives the stored integer. Another test covers what happens when an entry
 * is absent: some calls raise a failure, others fall back to a neutral answer. The last part
 * builds a COM camera in memory and confirms that each call lands in its own slot.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>

#include "components/ComponentCodes.h"
#include "foundation/failure/Failure.h"
#include "hostapi/NodeTransformRecord.h"
#include "tests/scene/cameras/CameraTestSupport.h"

namespace {

constexpr uint32_t kFocalLength = FourCharCode("foca");

// Computes focal * x / -z, since the camera looks along negative z. Focal 35 and point (10, 0,
// -10) give 35 * 10 / 10 = 35. The product of two 16.16 numbers needs 64 bits, and dividing by a
// raw depth brings it back to 16.16. The depth must not be zero and the quotient has to fit 32
// bits, so this is called for projectable points only.
FixedVector2 PinholePixel(double focal, const FixedVector3& p) {
    const int64_t depth = -static_cast<int64_t>(p.z.raw);
    return {static_cast<int32_t>(int64_t{Raw(focal)} * p.x.raw / depth),
            static_cast<int32_t>(int64_t{Raw(focal)} * p.y.raw / depth)};
}

TEST_F(CameraTest, PinholeProjectsOnlyPointsInFrontOfItWithinRange) {
    StartCameras();
    auto camera = NewCamera();
    ASSERT_NE(camera, nullptr);
    struct Case {
        const char* name;
        FixedVector3 point;
        bool projectable;
    } cases[] = {
        {"on the axis", Point(0, 0, -10), true},
        {"off the axis", Point(10, -5, -20), true},
        {"nearly at the near plane", Point(0.5, 0.25, -1.0 / 256), true},
        {"in the pinhole's plane", Point(1, 1, 0), false},
        {"behind", Point(1, 1, 5), false},
        {"too far aside to fit", Point(30000, 0, -0.01), false},
    };
    for (const Case& c : cases) {
        FixedVector2 pixel{7, 7};
        EXPECT_EQ(camera->XYZToUV(c.point, &pixel), c.projectable) << c.name;
        // The pixel of a refused point is left unchecked, and PinholePixel would divide by zero
        // for the one at z = 0.
        if (!c.projectable) continue;
        const FixedVector2 expected = PinholePixel(kPinholeFocal, c.point);
        EXPECT_EQ(pixel.x.raw, expected.x.raw) << c.name;
        EXPECT_EQ(pixel.y.raw, expected.y.raw) << c.name;
    }
}

TEST_F(CameraTest, TransformRecordCarriesTheStoredRotationAndTheOriginInTheParent) {
    StartCameras();
    auto camera = NewCamera();
    ASSERT_NE(camera, nullptr);
    TTransform transform;
    transform.SetAngles(Raw(0.5), Raw(-0.3), Raw(1.2), true);
    transform.SetScale(Raw(2.5));
    transform.SetPosition(Point(10, -4, 2));
    // With a hot point set, the position and the place where the local origin lands differ, so a
    // record that carried the position would fail below.
    transform.SetHotPoint(Point(1, 2, 3));
    camera->SetTransform(MakeNodeTransform(transform));

    ASSERT_EQ(State().transforms, 1);
    const KVNodeTransform& sent = State().lastTransform;
    // The rotation has to arrive bit for bit. The origin is computed, so it may be off by 4 raw
    // units, which is 4/65536.
    EXPECT_EQ(std::memcmp(&sent.rotation, &transform.GetRotation(), sizeof sent.rotation), 0);
    // Where the node's local origin lands, not its position (which carries the hot point).
    const FixedVector3 origin = transform.MapPoint(Point(0, 0, 0));
    EXPECT_LE(std::abs(sent.origin.x.raw - origin.x.raw), 4);
    EXPECT_LE(std::abs(sent.origin.y.raw - origin.y.raw), 4);
    EXPECT_LE(std::abs(sent.origin.z.raw - origin.z.raw), 4);
}

TEST_F(CameraTest, PinholeClipsSegmentsAtItsNearPlane) {
    StartCameras();
    auto camera = NewCamera();
    ASSERT_NE(camera, nullptr);
    // The near plane at -1/256, which is -256 in raw units.
    const int32_t nearZ = -65536 / 256;
    struct Case {
        const char* name;
        FixedVector3 a, b;
        bool rejected;
        FixedVector3 clippedA, clippedB;
    } cases[] = {
        {"in front", Point(1, 2, -3), Point(-1, 0, -5), false, Point(1, 2, -3), Point(-1, 0, -5)},
        {"first end behind",
         Point(0, 0, 1),
         Point(4, 8, -1),
         false,
         {Raw(2 + 2.0 / 256), Raw(4 + 4.0 / 256), nearZ},
         Point(4, 8, -1)},
        {"second end behind",
         Point(4, 8, -1),
         Point(0, 0, 1),
         false,
         Point(4, 8, -1),
         {Raw(2 + 2.0 / 256), Raw(4 + 4.0 / 256), nearZ}},
        {"both behind", Point(0, 0, 1), Point(3, 3, 2), true, Point(0, 0, 1), Point(3, 3, 2)},
    };
    for (const Case& c : cases) {
        FixedVector3 a = c.a;
        FixedVector3 b = c.b;
        // True means that nothing of the segment is left. Otherwise the ends are moved in place
        // and keep their order, which the two mirrored cases check.
        EXPECT_EQ(camera->ClipLine3D(&a, &b), c.rejected) << c.name;
        for (auto [got, want] : {std::pair{a, c.clippedA}, std::pair{b, c.clippedB}}) {
            EXPECT_LE(std::abs(got.x.raw - want.x.raw), 2) << c.name;
            EXPECT_LE(std::abs(got.y.raw - want.y.raw), 2) << c.name;
            // The depth of a clipped end is set to the plane exactly; only x and y carry rounding
            // from the interpolation.
            EXPECT_EQ(got.z.raw, want.z.raw) << c.name;
        }
    }
}

// 'bare' binds no camera entry; the pinhole leaves out the primitive kind and Clip3D.
TEST_F(CameraTest, MissingEntriesFailOrFallBack) {
    StartCameras();
    auto bare = NewCamera(kBareCamera);
    auto pinhole = NewCamera(kPinhole);
    ASSERT_NE(bare, nullptr);
    ASSERT_NE(pinhole, nullptr);
    FixedVector2 pixel;
    FixedVector3 origin;
    FixedVector3 direction;
    // These calls have no neutral answer to give, so a missing entry raises kFailMissingEntry.
    const std::function<void()> required[] = {
        [&] { bare->SetTransform(MakeNodeTransform(TTransform())); },
        [&] { bare->UVToRay(pixel, &origin, &direction); },
        [&] { bare->XYZToUV(Point(0, 0, -1), &pixel); },
    };
    for (const auto& call : required) {
        std::optional<CaughtFailure> failure = CatchFailure(call);
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->code, kFailMissingEntry);
    }
    for (TCameraComponent* camera : {bare.get(), pinhole.get()}) {
        EXPECT_EQ(camera->GetPrimitiveID(), 0u);
        EXPECT_EQ(camera->Clip3D(nullptr, 1, 2, 3, 4), 0);
    }
    FixedVector3 a = Point(0, 0, 1);
    FixedVector3 b = Point(0, 0, 2);
    // Both ends lie behind the camera, where the pinhole would reject the segment. Without an
    // entry the answer is false, meaning not rejected, and the points stay as they were.
    EXPECT_FALSE(bare->ClipLine3D(&a, &b));
    EXPECT_EQ(a.z.raw, Raw(1));
}

TEST_F(CameraTest, CloneKeepsTheFocalLength) {
    StartCameras();
    auto camera = NewCamera();
    ASSERT_NE(camera, nullptr);
    const FixedNumber focal = Raw(35);
    camera->SetParamByTag(kFocalLength, &focal);
    std::unique_ptr<TAnimParamComponent> clone(camera->CloneWithMode(0));
    auto* copy = dynamic_cast<TCameraComponent*>(clone.get());
    ASSERT_NE(copy, nullptr);
    FixedVector2 pixel;
    ASSERT_TRUE(copy->XYZToUV(Point(10, 0, -10), &pixel));
    // Focal 35 at depth 10 maps x = 10 to 35, so the clone's focal length is proved by its
    // projection, not by reading the parameter back.
    EXPECT_EQ(pixel.x.raw, Raw(35));
}

// A COM camera in the process: each slot records that it was asked and answers.
struct FakeCOMCamera {
    const KVCameraVtbl* lpVtbl;
    int calls[16];
};

FakeCOMCamera* Fake(KVComponentObject* self) {
    return reinterpret_cast<FakeCOMCamera*>(self);
}

KVCameraVtbl MakeFakeSlots() {
    // Slots not filled in below stay null. The lambdas capture nothing, which is what lets them
    // convert to plain function pointers.
    KVCameraVtbl slots{};
    // Releasing frees nothing, because the object is a local of the test.
    slots.component.Release = [](KVComponentObject*) -> uint32_t { return 0; };
    slots.component.GetParamsBuffer = [](KVComponentObject*) -> void* { return nullptr; };
    slots.SetTransform = [](KVComponentObject* self, const KVNodeTransform*) -> int32_t {
        // The comma operator counts the call first and then returns 0 as the result.
        return ++Fake(self)->calls[10], 0;
    };
    slots.UVToRay = [](KVComponentObject* self, const KVCameraPixel* pixel, KVCameraVector* origin,
                       KVCameraVector*) -> int32_t {
        // Passes an input on to an output, so the test can tell that both pointers arrived: pixel
        // x 5 comes back as origin x 5. XYZToUV does the same with point z 3.
        origin->x = pixel->x;
        return ++Fake(self)->calls[11], 0;
    };
    slots.XYZToUV = [](KVComponentObject* self, const KVCameraVector* point, KVCameraPixel* pixel,
                       uint8_t* projectable) -> int32_t {
        pixel->x = point->z;
        *projectable = 1;
        return ++Fake(self)->calls[12], 0;
    };
    slots.GetPrimitiveID = [](KVComponentObject* self) -> uint32_t {
        return ++Fake(self)->calls[13], FourCharCode("sp  ");
    };
    slots.Clip3D = [](KVComponentObject* self, void*, int32_t a, int32_t b, int32_t c,
                      int32_t d) -> int32_t { return ++Fake(self)->calls[14], a + b + c + d; };
    slots.ClipLine3D = [](KVComponentObject* self, KVCameraVector*, KVCameraVector*) -> uint8_t {
        return ++Fake(self)->calls[15], 1;
    };
    return slots;
}

TEST_F(CameraTest, COMCameraAnswersThroughItsSlots) {
    StartCameras();
    static const KVCameraVtbl slots = MakeFakeSlots();
    FakeCOMCamera object{&slots, {}};
    // Declared after object and therefore destroyed first, while the object and its table still
    // exist.
    TCameraComponent camera;
    camera.SetCOMObject(reinterpret_cast<KVComponentObject*>(&object));

    camera.SetTransform(MakeNodeTransform(TTransform()));
    FixedVector3 origin;
    FixedVector3 direction;
    // Plain integers in the braces are raw values, not whole units, so the checks below compare
    // raw 5 and raw 3.
    camera.UVToRay({5, 6}, &origin, &direction);
    FixedVector2 pixel;
    EXPECT_TRUE(camera.XYZToUV({1, 2, 3}, &pixel));
    EXPECT_EQ(camera.GetPrimitiveID(), FourCharCode("sp  "));
    // 1 + 2 + 3 + 4 = 10, so the four numbers all reached the slot.
    EXPECT_EQ(camera.Clip3D(nullptr, 1, 2, 3, 4), 10);
    FixedVector3 a{};
    FixedVector3 b{};
    EXPECT_TRUE(camera.ClipLine3D(&a, &b));

    EXPECT_EQ(origin.x.raw, 5);
    EXPECT_EQ(pixel.x.raw, 3);
    for (int slot = 10; slot <= 15; ++slot) EXPECT_EQ(object.calls[slot], 1) << slot;
}

}  // namespace
