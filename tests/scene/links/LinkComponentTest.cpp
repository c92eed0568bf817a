/*
 * Checks what links from the C library and from the COM one answer for their freedoms, ranges,
 * transforms and derivatives. Outputs are filled with junk before many of the calls, so that a
 * zero or identity result shows that it was really written. Derivatives are not compared with
 * stored numbers: ExpectDerivativeOfTransform moves the freedom a little each way, reads the
 * transform on both sides and compares the slope. That is done for a single hinge and then for a
 * TestArm chain that mixes both forms. StartLinks has to run before NewLink in each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/scene/links/LinkTestSupport.h"

namespace {

constexpr double kStep = 0.01;

// The argument is a raw value, not a converted one: 123 means 123/65536, so the matrix is neither
// zero nor the identity.
FixedMatrix3 Filled(int32_t raw) {
    FixedMatrix3 matrix;
    for (auto& row : matrix.m)
        for (FixedNumber& value : row) value = raw;
    return matrix;
}

bool IsZero(const FixedMatrix3& matrix) {
    const FixedMatrix3 zero = Filled(0);
    return matrix.Equal(&zero);
}

// The tolerance applies after conversion to double; 1e-4 is about 6.5 raw units.
void ExpectMatrixNear(const FixedMatrix3& actual, const double expected[3][3], double tolerance) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(FromRaw(actual.m[r][c]), expected[r][c], tolerance) << r << "," << c;
}

// The central difference of a transform as the freedom moves by +-kStep around where it is.
template <typename Move, typename Read>
void ExpectDerivativeOfTransform(const FixedMatrix3& derivative, const FixedVector3& moved,
                                 Move&& move, Read&& read) {
    FixedMatrix3 before, after;
    FixedVector3 originBefore, originAfter;
    // The moves are one step back, two forward and one back, which reads both sides and returns.
    // Rounded to raw units they are -655, +1311 and -655, so the freedom ends one raw unit above
    // its start.
    move(ToRaw(-kStep));
    read(&before, &originBefore);
    move(ToRaw(2 * kStep));
    read(&after, &originAfter);
    move(ToRaw(-kStep));
    double expected[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            expected[r][c] = FromRaw(after.m[r][c] - before.m[r][c]) / (2 * kStep);
    // An error of one raw unit in a difference grows to 1/65536/0.02, about 7.6e-4, when divided
    // by the step, so 2e-3 allows for roughly two and a half units.
    ExpectMatrixNear(derivative, expected, 2e-3);
    EXPECT_NEAR(FromRaw(moved.x), FromRaw(originAfter.x - originBefore.x) / (2 * kStep), 2e-3);
    EXPECT_NEAR(FromRaw(moved.y), FromRaw(originAfter.y - originBefore.y) / (2 * kStep), 2e-3);
    EXPECT_NEAR(FromRaw(moved.z), FromRaw(originAfter.z - originBefore.z) / (2 * kStep), 2e-3);
}

TEST_F(LinkTest, ALinkWithoutEntriesHasNoFreedomsAndAnswersTheInitialisedResults) {
    StartLinks();
    auto lock = NewLink(kLock);
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->GetNbrFreedom(), 0);
    FixedNumber lower = 77, upper = -77;
    lock->GetFreedomRange(1, &lower, &upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 0);
    FixedMatrix3 matrix = Filled(123);
    FixedVector3 origin;
    origin.Set(5, 6, 7);
    lock->GetTransform(&matrix, &origin);
    EXPECT_TRUE(matrix.IsIdentity());
    // The bitwise OR is zero only when all three coordinates are.
    EXPECT_EQ(origin.x | origin.y | origin.z, 0);
    matrix = Filled(123);
    origin.Set(5, 6, 7);
    lock->GetDerivative(1, &matrix, &origin);
    EXPECT_TRUE(IsZero(matrix));
    EXPECT_EQ(origin.x | origin.y | origin.z, 0);
    // The lock has no freedom 1, so this must not reach the library's counter.
    lock->IncrementFreedomValue(1, kFixedOne);
    EXPECT_EQ(CState().increments, 0);
}

// The hinge's freedom 2 does not exist: it leaves every output as the host set it.
TEST_F(LinkTest, AnAnswerTheLinkLeavesOutKeepsTheInitialisedResult) {
    StartLinks();
    for (uint32_t id : {kHinge, kComHinge}) {
        auto hinge = NewLink(id);
        ASSERT_NE(hinge, nullptr);
        FixedNumber lower = 77, upper = -77;
        hinge->GetFreedomRange(2, &lower, &upper);
        EXPECT_EQ(lower, 0);
        EXPECT_EQ(upper, 0);
        FixedMatrix3 matrix = Filled(123);
        FixedVector3 origin;
        origin.Set(5, 6, 7);
        hinge->GetDerivative(2, &matrix, &origin);
        EXPECT_TRUE(IsZero(matrix));
        EXPECT_EQ(origin.x | origin.y | origin.z, 0);
    }
}

TEST_F(LinkTest, AHingeTurnsWithinItsLimitsThroughEitherForm) {
    StartLinks();
    for (uint32_t id : {kHinge, kComHinge}) {
        SCOPED_TRACE(id == kHinge ? "C" : "COM");
        auto hinge = NewLink(id);
        ASSERT_NE(hinge, nullptr);
        SetParam(*hinge, kLowerLimit, -1);
        SetParam(*hinge, kUpperLimit, 1);
        SetParam(*hinge, kAngle, 0.5);
        EXPECT_EQ(hinge->GetNbrFreedom(), 1);
        FixedNumber lower, upper;
        hinge->GetFreedomRange(1, &lower, &upper);
        // The range is relative to the current angle: -1 - 0.5 = -1.5 and 1 - 0.5 = 0.5.
        EXPECT_EQ(lower, ToRaw(-1.5));
        EXPECT_EQ(upper, ToRaw(0.5));

        // 0.5 + 2 would give 2.5, so the angle stops at the limit 1, and the room left upwards
        // becomes 1 - 1 = 0.
        hinge->IncrementFreedomValue(1, ToRaw(2));
        EXPECT_DOUBLE_EQ(GetParam(*hinge, kAngle), 1);
        hinge->GetFreedomRange(1, &lower, &upper);
        EXPECT_EQ(upper, 0);

        FixedMatrix3 matrix;
        FixedVector3 origin;
        hinge->GetTransform(&matrix, &origin);
        // The expected turn is about z by 1 radian, the angle after the limit was applied.
        const double turned[3][3] = {
            {std::cos(1.0), -std::sin(1.0), 0}, {std::sin(1.0), std::cos(1.0), 0}, {0, 0, 1}};
        ExpectMatrixNear(matrix, turned, 1e-4);
    }
    // The loop ran once per form, and each library counts its own call.
    EXPECT_EQ(CState().increments, 1);
    EXPECT_EQ(ComState().increments, 1);
    // The record holds the requested 2, not the 0.5 by which the angle changed.
    EXPECT_EQ(CState().lastIncrement, ToRaw(2));
}

TEST_F(LinkTest, AHingeDerivativeIsTheRateOfChangeOfItsTransform) {
    StartLinks();
    for (uint32_t id : {kHinge, kComHinge}) {
        SCOPED_TRACE(id == kHinge ? "C" : "COM");
        auto hinge = NewLink(id);
        ASSERT_NE(hinge, nullptr);
        SetParam(*hinge, kAngle, 0.3);
        FixedMatrix3 derivative;
        FixedVector3 moved;
        // The derivative is read before the helper moves the hinge, so it belongs to the angle
        // 0.3.
        hinge->GetDerivative(1, &derivative, &moved);
        ExpectDerivativeOfTransform(
            derivative, moved, [&](int32_t delta) { hinge->IncrementFreedomValue(1, delta); },
            [&](FixedMatrix3* m, FixedVector3* o) { hinge->GetTransform(m, o); });
    }
}

// Three hinges, C, COM and C, each a unit away from its parent: every freedom of the end
// node's chain moves the chain's transform as its derivative says.
TEST_F(LinkTest, TheChainDerivativesAreTheRatesOfChangeOfItsTransform) {
    StartLinks();
    TestArm arm;
    arm.AddNode(NewLink(kHinge), 0, 0, 0);
    arm.AddNode(NewLink(kComHinge), 1, 0, 0);
    arm.AddNode(NewLink(kHinge), 1, 0.5, 0);
    SetParam(arm.LinkAt(0), kAngle, 0.2);
    SetParam(arm.LinkAt(1), kAngle, -0.4);
    SetParam(arm.LinkAt(2), kAngle, 0.7);
    ASSERT_EQ(arm.GetNbrFreedom(), 3);
    // Entries count from the end node, so entry 1 is LinkAt(2) and entry 3 is LinkAt(0).
    for (int16_t entry = 1; entry <= 3; ++entry) {
        SCOPED_TRACE(entry);
        FixedMatrix3 derivative;
        FixedVector3 moved;
        arm.GetDerivative(entry, &derivative, &moved);
        ExpectDerivativeOfTransform(
            derivative, moved, [&](int32_t delta) { arm.IncrementFreedomValue(entry, delta); },
            [&](FixedMatrix3* m, FixedVector3* o) { arm.GetTransform(m, o); });
    }
    // The end node's own link comes first.
    arm.IncrementFreedomValue(1, ToRaw(0.1));
    // 0.7 + 0.1, plus the raw unit of about 1.5e-5 that the loop left on this angle, which the
    // tolerance covers.
    EXPECT_NEAR(GetParam(arm.LinkAt(2), kAngle), 0.8, 1e-4);
}

}  // namespace
