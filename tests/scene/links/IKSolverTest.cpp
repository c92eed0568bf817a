#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "scene/links/IKSolver.h"
#include "tests/scene/links/LinkTestSupport.h"

namespace {

// A chain whose freedom j slides its node along axis j (x, y, z): its transform is the
// identity moved by the values. Each value stays within the same limits; an increment
// moves it by gain 64ths of the delta.
class SlidingChain : public TChainNode {
public:
    explicit SlidingChain(int16_t freedoms) : values(freedoms, 0) {}

    int16_t GetNbrFreedom() override { return static_cast<int16_t>(values.size()); }
    void GetFreedomRange(int16_t entry, FixedNumber* low, FixedNumber* high) override {
        *low = std::min(0, lower - values[entry - 1]);
        *high = std::max(0, upper - values[entry - 1]);
    }
    void GetTransform(FixedMatrix3* matrix, FixedVector3* origin) override {
        matrix->SetIdentity();
        int32_t axes[3] = {0, 0, 0};
        for (size_t j = 0; j < values.size(); ++j) axes[j % 3] += values[j];
        origin->Set(axes[0], axes[1], axes[2]);
    }
    void GetDerivative(int16_t entry, FixedMatrix3* matrix, FixedVector3* origin) override {
        ++derivativeRequests;
        matrix->SetDiagonal(0, 0, 0);
        int32_t axes[3] = {0, 0, 0};
        axes[(entry - 1) % 3] = kFixedOne;
        origin->Set(axes[0], axes[1], axes[2]);
    }
    void IncrementFreedomValue(int16_t entry, FixedNumber delta) override {
        increments.emplace_back(entry, delta);
        values[entry - 1] += static_cast<int32_t>(static_cast<int64_t>(delta) * gain / 64);
    }
    void GetBBox(FixedVector3* min, FixedVector3* max) override {
        min->Set(0, 0, 0);
        max->Set(0, 0, 0);
    }
    TLinkComponent* GetLink() override { return nullptr; }
    void* CreateCOMInterface() override { return this; }

    std::vector<int32_t> values;
    // In 64ths of the increment.
    int32_t gain = 64;
    int32_t lower = -ToRaw(100);
    int32_t upper = ToRaw(100);
    int32_t derivativeRequests = 0;
    std::vector<std::pair<int16_t, int32_t>> increments;
};

FixedVector3 Raw(int32_t x, int32_t y, int32_t z) {
    FixedVector3 v;
    v.Set(x, y, z);
    return v;
}

void Solve(TChainNode& chain, int16_t levels, const FixedVector3& target) {
    IKSolver solver(&chain, 1, levels);
    FixedMatrix3 identity;
    identity.SetIdentity();
    solver.SetTarget(identity, target);
    solver.Solve();
}

using Increments = std::vector<std::pair<int16_t, int32_t>>;

// Steps of 4 raw units or less count as no change: the solve ends after one pass.
TEST(IKSolverTest, StepsOfFourRawUnitsOrLessChangeNothing) {
    struct Case {
        int32_t offset;
        Increments increments;
        int32_t passes;
    };
    for (const Case& test : {Case{4, {}, 1}, Case{-4, {}, 1}, Case{0, {}, 1}, Case{5, {{1, 5}}, 2},
                             Case{-5, {{1, -5}}, 2}}) {
        SCOPED_TRACE(test.offset);
        SlidingChain chain(1);
        Solve(chain, 1, Raw(test.offset, 0, 0));
        EXPECT_EQ(chain.increments, test.increments);
        EXPECT_EQ(chain.derivativeRequests, test.passes);
    }
}

// A freedom at the end of its range in the step's direction is left alone; otherwise the
// step stops at the range.
TEST(IKSolverTest, StepsStayWithinTheFreedomsRange) {
    struct Case {
        double target;
        double lower;
        double upper;
        Increments increments;
    };
    for (const Case& test : {Case{2, -1, 0, {}}, Case{2, -1, 0.5, {{1, ToRaw(0.5)}}},
                             Case{-2, 0, 1, {}}, Case{-2, -0.5, 1, {{1, ToRaw(-0.5)}}}}) {
        SCOPED_TRACE(test.target);
        SlidingChain chain(1);
        chain.lower = ToRaw(test.lower);
        chain.upper = ToRaw(test.upper);
        Solve(chain, 1, Raw(ToRaw(test.target), 0, 0));
        EXPECT_EQ(chain.increments, test.increments);
    }
}

// Only the first min(levels, chain freedoms) freedoms move.
TEST(IKSolverTest, TheLevelsAndTheChainBoundTheFreedomsThatMove) {
    struct Case {
        int16_t levels;
        std::vector<int32_t> values;
    };
    for (const Case& test : {Case{1, {ToRaw(1), 0, 0}}, Case{2, {ToRaw(1), ToRaw(2), 0}},
                             Case{9, {ToRaw(1), ToRaw(2), ToRaw(3)}}, Case{0, {0, 0, 0}}}) {
        SCOPED_TRACE(test.levels);
        SlidingChain chain(3);
        Solve(chain, test.levels, Raw(ToRaw(1), ToRaw(2), ToRaw(3)));
        EXPECT_EQ(chain.values, test.values);
    }
}

// A freedom that moves a 64th of each step keeps lowering the error far beyond 99 passes.
TEST(IKSolverTest, ASolveEndsAfter99Passes) {
    SlidingChain chain(1);
    chain.gain = 1;
    Solve(chain, 1, Raw(ToRaw(100), 0, 0));
    EXPECT_EQ(chain.increments.size(), 99u);
    EXPECT_EQ(chain.derivativeRequests, 99);
}

// Mode 2's points are the box's minimum corner and the three corners one edge away; the
// single point is the centre, each coordinate the sum shifted right by one.
TEST(IKSolverTest, ThePointsComeFromTheNodesBox) {
    SlidingChain chain(1);
    const FixedVector3 min = Raw(-3, 1, 10);
    const FixedVector3 max = Raw(0, 2, 20);
    FixedMatrix3 identity;
    identity.SetIdentity();
    const FixedVector3 origin = Raw(100, 200, 300);

    IKSolver four(&chain, 4, 1);
    four.SetBoxPoints(min, max);
    four.SetTarget(identity, origin);
    const std::vector<int32_t> corners = {97, 201, 310, 100, 201, 310, 97, 202, 310, 97, 201, 320};
    ASSERT_EQ(four.GetTargets().Count(), 12);
    for (int32_t i = 0; i < 12; ++i) EXPECT_EQ(four.GetTargets().At(i), corners[i]) << i;

    IKSolver one(&chain, 1, 1);
    one.SetBoxPoints(min, max);
    one.SetTarget(identity, origin);
    ASSERT_EQ(one.GetTargets().Count(), 3);
    EXPECT_EQ(one.GetTargets().At(0), 98);
    EXPECT_EQ(one.GetTargets().At(1), 201);
    EXPECT_EQ(one.GetTargets().At(2), 315);
}

// The targets are the points through the target transform, products truncated.
TEST(IKSolverTest, TargetsAreThePointsThroughTheTargetTransform) {
    SlidingChain chain(1);
    IKSolver solver(&chain, 1, 1);
    solver.SetPoint(1, Raw(ToRaw(1), ToRaw(2), ToRaw(3)));
    FixedMatrix3 turn;
    turn.SetIdentity();
    turn.m[0][0] = 0;
    turn.m[0][1] = -kFixedOne;
    turn.m[1][0] = kFixedOne;
    turn.m[1][1] = 0;
    turn.m[2][2] = kFixedHalf;
    solver.SetTarget(turn, Raw(ToRaw(10), 0, 0));
    EXPECT_EQ(solver.GetTargets().At(0), ToRaw(8));
    EXPECT_EQ(solver.GetTargets().At(1), ToRaw(1));
    EXPECT_EQ(solver.GetTargets().At(2), ToRaw(1.5));
}

}  // namespace
