/*
 * Checks how a group turns a place in its unfolded shading domain into a surface point by casting
 * a ray at itself. The group sets a node filter and enters a no-switch section around the call to
 * the ray service, and must undo both however the call ends. One service here intersects a real
 * cube and records that state during the call; the other is scripted to miss, hit a chosen point
 * or fail. The fixture supplies a turned and moved group with a box mapping.
 */
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "foundation/failure/Failure.h"
#include "foundation/threads/CoThreads.h"
#include "foundation/threads/RThreadScheduler.h"
#include "scene/RayService.h"
#include "scene/SceneModelContext.h"
#include "scene/shading/ShadingDomain.h"
#include "tests/scene/tree/GroupTestSupport.h"
#include "tests/support/scene/TestRayService.h"

namespace {

using namespace group_test;

constexpr int16_t kRayFailure = 4242;

double D(FixedNumber x) {
    return x.raw / 65536.0;
}

// Where the ray enters the cube -1..1 of the node's own coordinates, in world coordinates;
// none when it misses.
std::optional<FixedVector3> EnterCube(TTree& node, const FixedVector3& start,
                                      const FixedVector3& direction) {
    // The ray is taken into the node's coordinates, where the cube is aligned with the axes.
    // Distances along the ray stay valid there because start and direction go through the same
    // transform.
    const TTransform& global = node.GetGlobalTransform();
    const FixedVector3 s = global.InverseMapPoint(start);
    const FixedVector3 d = global.InverseMapDirection(direction);
    const double from[3] = {D(s.x), D(s.y), D(s.z)};
    const double along[3] = {D(d.x), D(d.y), D(d.z)};
    double enter = -1e30;
    double leave = 1e30;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of faces cannot cross them: it misses if it starts outside
        // them, and otherwise the axis sets no limit. This also avoids dividing by zero.
        if (along[axis] == 0) {
            if (std::abs(from[axis]) > 1) return std::nullopt;
            continue;
        }
        // Distances to the two faces of this axis. From x = 5 with direction -1 they are 6 and 4,
        // so min and max sort them whichever way the ray runs. The cube is entered at the largest
        // near distance and left at the smallest far one.
        const double a = (-1 - from[axis]) / along[axis];
        const double b = (1 - from[axis]) / along[axis];
        enter = std::max(enter, std::min(a, b));
        leave = std::min(leave, std::max(a, b));
    }
    // Either the ray leaves one pair of faces before it has entered another, or the whole cube
    // lies behind the start.
    if (enter > leave || leave < 0) return std::nullopt;
    const FixedVector3 local =
        V(from[0] + enter * along[0], from[1] + enter * along[1], from[2] + enter * along[2]);
    return global.MapPoint(local);
}

int32_t NoSwitchDepth() {
    return GetThreadScheduler()->GetProgramThread()->GetNoSwitchDepth();
}

// Hits the cube -1..1 of one node's own coordinates, noting what the scene model looked
// like while it was asked.
class CubeRayService : public TRayService {
public:
    explicit CubeRayService(TTree* cube) : cube_(cube) {}

    bool RayHit(const FixedVector3& start, const FixedVector3& direction,
                FixedVector3* hit) override {
        // Read during the call, because the group clears the filter and leaves the section before
        // RayHit returns to the test.
        filterDuringCall = GetSceneModelContext().rayNodeFilter;
        noSwitchDepthDuringCall = NoSwitchDepth();
        const std::optional<FixedVector3> point = EnterCube(*cube_, start, direction);
        if (point) *hit = *point;
        return point.has_value();
    }

    // Neither default matches what the test expects, so a service that was not called cannot pass.
    TTree* filterDuringCall = nullptr;
    int32_t noSwitchDepthDuringCall = -1;

private:
    TTree* cube_;
};

class GroupRayHitTest : public GroupTest {
protected:
    void SetUp() override {
        GroupTest::SetUp();
        InitCoThreads();
        // A unit cube, turned and moved, with every face of the box unfolded.
        group_->SetTransform(Placement(V(20, -5, 3), 0.4));
        AddBoxNode(group_.get(), Box(V(-1, -1, -1), V(1, 1, 1)), Placement(V(0, 0, 0)));
        TShadingDomain domain;
        domain.GetMapping().SetMapping(TShadingDomainMapping::kBox, 63);
        group_->SetOwnShadingDomainFrom(&domain);
    }
    void TearDown() override {
        // The group is a fixture member and would otherwise live until the fixture is destroyed,
        // after the threads and the base fixture have been shut down.
        group_.reset();
        ShutdownCoThreads();
        GroupTest::TearDown();
    }

    // The surface point of the place on the unfolded box's +x face, as the group finds it.
    std::optional<std::pair<FixedVector3, FixedVector3>> Hit(TRayService* service) {
        SurfacePosition position;
        position.uv = {F(3), F(3)};
        position.rayService = service;
        FixedVector3 world{};
        FixedVector3 local{};
        // A false result leaves no usable points, so it becomes an empty optional.
        if (!group_->RayHit(position, &world, &local)) return std::nullopt;
        return std::make_pair(world, local);
    }

    Owned<TGroup> group_ = NewGroup();
    TTestRayService service_;
};

TEST_F(GroupRayHitTest, TheRayOfTheOwnMappingFindsThePlaceItWasCastAt) {
    CubeRayService cube(group_.get());
    const auto hit = Hit(&cube);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(cube.filterDuringCall, group_.get()) << "only this node is admitted";
    EXPECT_EQ(cube.noSwitchDepthDuringCall, 1);
    EXPECT_EQ(GetSceneModelContext().rayNodeFilter, nullptr);
    EXPECT_EQ(NoSwitchDepth(), 0);

    // The local point lies on the box and maps back to the place asked for.
    const auto& [world, local] = *hit;
    // World and local results must describe the same point; 8 raw units allow for about 0.0001 of
    // rounding.
    const FixedVector3 again = group_->GetGlobalTransform().MapPoint(local);
    EXPECT_NEAR(again.x.raw, world.x.raw, 8);
    EXPECT_NEAR(again.y.raw, world.y.raw, 8);
    EXPECT_NEAR(local.x.raw, F(1).raw, 8) << "on the +x face";
    ShadingHit surface;
    surface.position = local;
    ShadingUVInfo info;
    ShadingFlags flags;
    // Runs the mapping forwards on the local point, which must lead back to the (3, 3) that the
    // ray was cast for.
    group_->GetOwnShadingDomain()->GetMapping().MapPoint(&surface, &info, &flags, 0);
    EXPECT_NEAR(surface.u.raw, F(3).raw, 16);
    EXPECT_NEAR(surface.v.raw, F(3).raw, 16);
}

TEST_F(GroupRayHitTest, NothingIsHitWithoutADomainAServiceOrTheFaceCastAt) {
    EXPECT_FALSE(Hit(nullptr).has_value()) << "no service";
    EXPECT_FALSE(Hit(&service_).has_value()) << "a miss";
    // One ray so far: the call without a service cast none, and the miss cast one.
    ASSERT_EQ(service_.rays.size(), 1u);
    EXPECT_EQ(service_.rays[0].filter, group_.get());

    // A point on the local +y side lies on another face of the unfolded box.
    service_.hits = true;
    // The service reports a hit, but (0, 1, 0.2) is on the +y side while the place asked for is on
    // +x, so the group has to reject it.
    service_.hitPoint = group_->GetGlobalTransform().MapPoint(V(0, 1, 0.2));
    EXPECT_FALSE(Hit(&service_).has_value()) << "another face";

    Owned<TGroup> bare = NewGroup();
    SurfacePosition position;
    position.rayService = &service_;
    FixedVector3 world{};
    FixedVector3 local{};
    EXPECT_FALSE(bare->RayHit(position, &world, &local)) << "no domain";
    // Still the miss and the wrong face, so a group without a domain casts no ray.
    EXPECT_EQ(service_.rays.size(), 2u);
}

TEST_F(GroupRayHitTest, AFailingRayEndsTheSectionAndClearsTheFilter) {
    service_.failure = kRayFailure;
    // The failure must still reach the caller after the group has cleaned up.
    std::optional<CaughtFailure> failure = CatchFailure([&] { Hit(&service_); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code, kRayFailure);
    EXPECT_EQ(GetSceneModelContext().rayNodeFilter, nullptr);
    EXPECT_EQ(NoSwitchDepth(), 0);
    // The section is balanced: another one opens and closes as usual.
    CubeRayService cube(group_.get());
    ASSERT_TRUE(Hit(&cube).has_value());
    // A section left open by the failure would make this depth 2.
    EXPECT_EQ(cube.noSwitchDepthDuringCall, 1);
}

}  // namespace
