// One drag step of a node at the end of four hinges in mode 2 (four points of its box must
// reach theirs): the solver over the node's chain, whose transforms go through the link
// components and the hinge's entries, beside a plain double-precision loop making the same
// cyclic steps through the same hinge functions called directly.
#include <benchmark/benchmark.h>

#include <cmath>

#include "extensions/links/TestLinksState.h"
#include "scene/links/ChainNode.h"
#include "scene/links/IKSolver.h"
#include "scene/links/LinkComponent.h"

namespace {

// Both benchmarks start the arm at kStartAngle and aim at the pose in which only the last hinge is
// turned further by kTurn. HingeArm serves the solver: its virtual methods compose fixed-point
// transforms from links that reach the Bench functions through the entry table. DoubleArm holds
// the same parameters but composes in double, and BM_DoubleDragStep runs the stepping loop itself.
// An arm must be reset before each drag step, or the next iteration would begin where the last one
// ended.
constexpr int kHinges = 4;
constexpr double kStartAngle = 0.1;
constexpr double kTurn = 0.3;
// The end node's box.
constexpr double kBoxMin[3] = {0.9, -0.1, -0.1};
constexpr double kBoxMax[3] = {1.1, 0.1, 0.1};

// Converts to 16.16 fixed point, rounding to nearest: 0.1 gives 6553.6 and so 6554. Values must
// stay within about -32768 to 32768 to fit 32 bits.
int32_t ToRaw(double value) {
    return static_cast<int32_t>(std::lround(value * 65536));
}

// The hinge's C entries, as an extension registers them.
extern "C" {
int16_t BenchHingeNbrFreedom(void*) {
    return 1;
}
void BenchHingeRange(void* data, int16_t i, int32_t* lower, int32_t* upper) {
    TestHingeRange(static_cast<TestHingeParams*>(data), i, lower, upper);
}
void BenchHingeTransform(void* data, KVLinkVector columns[3], KVLinkVector* origin) {
    TestHingeTransform(static_cast<TestHingeParams*>(data), columns, origin);
}
void BenchHingeDerivative(void* data, int16_t i, KVLinkVector columns[3], KVLinkVector* origin) {
    TestHingeDerivative(static_cast<TestHingeParams*>(data), i, columns, origin);
}
void BenchHingeIncrement(void* data, int16_t i, const int32_t* delta) {
    TestHingeIncrement(static_cast<TestHingeParams*>(data), i, *delta);
}
// Bound as the delete entry, with nothing to free: the parameters are members of the arm.
void BenchKeepData(void*) {}
}

class HingeEntries : public TLinkEntries {
public:
    HingeEntries() : TLinkEntries(nullptr) {
        AddEntry(reinterpret_cast<KVEntry>(BenchKeepData), "ExternComponentDelete");
        AddEntry(reinterpret_cast<KVEntry>(BenchHingeNbrFreedom), "GetNbrFreedom");
        AddEntry(reinterpret_cast<KVEntry>(BenchHingeRange), "GetFreedomRange");
        AddEntry(reinterpret_cast<KVEntry>(BenchHingeTransform), "GetTransform");
        AddEntry(reinterpret_cast<KVEntry>(BenchHingeDerivative), "GetDerivative");
        AddEntry(reinterpret_cast<KVEntry>(BenchHingeIncrement), "IncrementFreedomValue");
        BindEntries();
    }
};

struct Affine {
    FixedMatrix3 m;
    FixedVector3 t;
};

// Gives the transform that applies b first and then a, so callers pass the part nearer the root as
// a.
Affine Compose(const Affine& a, const Affine& b) {
    Affine out;
    FixedMatrix3Multiply(&out.m, &a.m, &b.m);
    FixedMatrix3MultiplyVector(&out.t, &a.m, &b.t);
    FixedVector3Add(&out.t, &out.t, &a.t);
    return out;
}

// Four hinges a unit apart, root first, in fixed point as a tree node computes them; the
// end node's own link is freedom 1.
class HingeArm : public TChainNode {
public:
    // Each link is given the address of its own params element, so the arm must stay where it was
    // built, and entries must outlive it.
    explicit HingeArm(HingeEntries& entries) {
        for (int k = 0; k < kHinges; ++k) {
            TestHingeInit(&params[k]);
            links_[k].SetEntries(&entries, &params[k]);
        }
    }
    int16_t GetNbrFreedom() override { return kHinges; }
    // Freedoms count from the end node towards the root: entry 1 is links_[3] and entry 4 is
    // links_[0]. Callers must keep entry within 1 to 4.
    void GetFreedomRange(int16_t entry, FixedNumber* lower, FixedNumber* upper) override {
        links_[kHinges - entry].GetFreedomRange(1, lower, upper);
    }
    void GetTransform(FixedMatrix3* matrix, FixedVector3* origin) override {
        Affine global = Local(0);
        for (int k = 1; k < kHinges; ++k) global = Compose(global, Local(k));
        *matrix = global.m;
        *origin = global.t;
    }
    // Applies the product rule: the chain is multiplied as in GetTransform, with the chosen
    // hinge's factor replaced by its derivative. Entry 2 gives Local(0), Local(1), the derivative
    // of link 2, then Local(3).
    void GetDerivative(int16_t entry, FixedMatrix3* matrix, FixedVector3* origin) override {
        const int node = kHinges - entry;
        Affine result;
        result.m.SetIdentity();
        result.t.Set(0, 0, 0);
        for (int k = 0; k < kHinges; ++k) {
            if (k != node) {
                result = Compose(result, Local(k));
                continue;
            }
            Affine derivative;
            // Taken from the link and not through Local, because the constant unit offset vanishes
            // in a derivative.
            links_[k].GetDerivative(1, &derivative.m, &derivative.t);
            // The origin gathered so far does not depend on this hinge's angle, so its derivative
            // is zero; left in, it would be added to the result. The matrix stays, as it turns the
            // derivative into the root's frame.
            result.t.Set(0, 0, 0);
            result = Compose(result, derivative);
        }
        *matrix = result.m;
        *origin = result.t;
    }
    void IncrementFreedomValue(int16_t entry, FixedNumber delta) override {
        links_[kHinges - entry].IncrementFreedomValue(1, delta);
    }
    void GetBBox(FixedVector3* min, FixedVector3* max) override {
        min->Set(ToRaw(kBoxMin[0]), ToRaw(kBoxMin[1]), ToRaw(kBoxMin[2]));
        max->Set(ToRaw(kBoxMax[0]), ToRaw(kBoxMax[1]), ToRaw(kBoxMax[2]));
    }
    TLinkComponent* GetLink() override { return &links_[kHinges - 1]; }
    void* CreateCOMInterface() override { return nullptr; }

    // Restores only the angles; the other parameters stay as TestHingeInit left them in the
    // constructor.
    void Reset() {
        for (TestHingeParams& p : params) p.angle = ToRaw(kStartAngle);
    }

    TestHingeParams params[kHinges];

private:
    Affine Local(int k) {
        Affine local;
        links_[k].GetTransform(&local.m, &local.t);
        if (k > 0) local.t.x = local.t.x + kFixedOne;
        return local;
    }

    TLinkComponent links_[kHinges];
};

// The target: the end hinge turned on by kTurn.
void TargetOf(HingeArm& arm, FixedMatrix3* matrix, FixedVector3* origin) {
    // The end hinge goes to 26214 raw while the others stay at 6554, so a turn of 19660 by that
    // hinge alone reaches the target.
    arm.Reset();
    arm.params[kHinges - 1].angle = ToRaw(kStartAngle + kTurn);
    arm.GetTransform(matrix, origin);
    arm.Reset();
}

void BM_SolverDragStep(benchmark::State& state) {
    HingeEntries entries;
    HingeArm arm(entries);
    FixedMatrix3 matrix;
    FixedVector3 origin;
    TargetOf(arm, &matrix, &origin);
    // Read after the target is set up, so that the counter covers the timed loop alone.
    const int32_t before = gTestLinksState.increments;
    for (auto _ : state) {
        arm.Reset();
        SolveInverseKinematics(&arm, arm.GetLink(), &matrix, &origin, 2);
        benchmark::DoNotOptimize(arm.params[kHinges - 1].angle);
    }
    state.counters["increments"] =
        benchmark::Counter(gTestLinksState.increments - before, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SolverDragStep);

// The same steps in double: the chain's transform and the end hinge's derivative from the
// hinge functions, the four points, the step, its range, the increment, the error, and the
// step taken back when it does not lower the error.
struct DoubleAffine {
    double m[3][3];
    double t[3];
};

// Each vector is a column, so columns[c] fills m[0][c] to m[2][c]. Dividing by 65536 undoes the
// scale of ToRaw: 32768 becomes 0.5.
DoubleAffine FromLink(const KVLinkVector columns[3], const KVLinkVector& origin) {
    DoubleAffine a;
    for (int c = 0; c < 3; ++c) {
        a.m[0][c] = columns[c].x / 65536.0;
        a.m[1][c] = columns[c].y / 65536.0;
        a.m[2][c] = columns[c].z / 65536.0;
    }
    a.t[0] = origin.x / 65536.0;
    a.t[1] = origin.y / 65536.0;
    a.t[2] = origin.z / 65536.0;
    return a;
}

DoubleAffine ComposeDouble(const DoubleAffine& a, const DoubleAffine& b) {
    DoubleAffine out{};
    for (int r = 0; r < 3; ++r) {
        out.t[r] = a.t[r];
        for (int c = 0; c < 3; ++c) {
            out.t[r] += a.m[r][c] * b.t[c];
            for (int k = 0; k < 3; ++k) out.m[r][c] += a.m[r][k] * b.m[k][c];
        }
    }
    return out;
}

class DoubleArm {
public:
    DoubleAffine Local(int k) const {
        KVLinkVector columns[3];
        KVLinkVector origin;
        TestHingeTransform(&params[k], columns, &origin);
        DoubleAffine local = FromLink(columns, origin);
        if (k > 0) local.t[0] += 1;
        return local;
    }
    DoubleAffine Global() const {
        DoubleAffine global = Local(0);
        for (int k = 1; k < kHinges; ++k) global = ComposeDouble(global, Local(k));
        return global;
    }
    DoubleAffine EndDerivative() const {
        DoubleAffine before = Local(0);
        for (int k = 1; k < kHinges - 1; ++k) before = ComposeDouble(before, Local(k));
        KVLinkVector columns[3];
        KVLinkVector origin;
        TestHingeDerivative(&params[kHinges - 1], 1, columns, &origin);
        // Dropped for the same reason as in HingeArm::GetDerivative: these hinges stay fixed while
        // the end one turns.
        before.t[0] = before.t[1] = before.t[2] = 0;
        return ComposeDouble(before, FromLink(columns, origin));
    }
    // Runs TestHingeInit too, as the class has no constructor to do it; call this before first
    // use.
    void Reset() {
        for (TestHingeParams& p : params) {
            TestHingeInit(&p);
            p.angle = ToRaw(kStartAngle);
        }
    }

    TestHingeParams params[kHinges];
};

struct Points {
    double p[4][3];
};

// Point k lands in out[3 * k] to out[3 * k + 2]. Given a derivative instead of a transform, this
// yields how fast each coordinate moves per unit of angle.
void Positions(const DoubleAffine& a, const Points& points, double out[12]) {
    for (int k = 0; k < 4; ++k)
        for (int r = 0; r < 3; ++r)
            out[3 * k + r] = a.m[r][0] * points.p[k][0] + a.m[r][1] * points.p[k][1] +
                             a.m[r][2] * points.p[k][2] + a.t[r];
}

double Error(const DoubleArm& arm, const Points& points, const double targets[12]) {
    double positions[12];
    Positions(arm.Global(), points, positions);
    double error = 0;
    for (int i = 0; i < 12; ++i) error += (targets[i] - positions[i]) * (targets[i] - positions[i]);
    return error;
}

void BM_DoubleDragStep(benchmark::State& state) {
    DoubleArm arm;
    arm.Reset();
    arm.params[kHinges - 1].angle = ToRaw(kStartAngle + kTurn);
    // One corner and its neighbours along x, y and z: four points not in one plane, so matching
    // them fixes both matrix and origin.
    const Points points = {{{kBoxMin[0], kBoxMin[1], kBoxMin[2]},
                            {kBoxMax[0], kBoxMin[1], kBoxMin[2]},
                            {kBoxMin[0], kBoxMax[1], kBoxMin[2]},
                            {kBoxMin[0], kBoxMin[1], kBoxMax[2]}}};
    double targets[12];
    Positions(arm.Global(), points, targets);
    const int32_t before = gTestLinksState.increments;
    for (auto _ : state) {
        arm.Reset();
        double best = Error(arm, points, targets);
        for (int pass = 0; pass < 99; ++pass) {
            double positions[12];
            double movement[12];
            Positions(arm.Global(), points, positions);
            Positions(arm.EndDerivative(), points, movement);
            // Least squares with one unknown: num / den is the step that best cancels the
            // differences. Differences 0.2 and 0.1 with movements 1 and 0.5 give 0.25 / 1.25 =
            // 0.2.
            double num = 0;
            double den = 0;
            for (int i = 0; i < 12; ++i) {
                num += (targets[i] - positions[i]) * movement[i];
                den += movement[i] * movement[i];
            }
            // A zero den means that no point moves with the hinge; the step of 0 then ends the
            // loop at the next test.
            const int32_t step = den == 0 ? 0 : ToRaw(num / den);
            if (step >= -4 && step <= 4) break;
            int32_t lower = 0;
            int32_t upper = 0;
            TestHingeRange(&arm.params[kHinges - 1], 1, &lower, &upper);
            // The range bounds the change, not the angle, and only on the side of travel: a step
            // of 19660 with upper 10000 becomes 10000.
            const int32_t taken = step > 0 ? std::min(step, upper) : std::max(step, lower);
            if (taken == 0) break;
            TestHingeIncrement(&arm.params[kHinges - 1], 1, taken);
            const double error = Error(arm, points, targets);
            // An equal error also counts as no gain, so the loop cannot go on stepping without
            // progress.
            if (error >= best) {
                TestHingeIncrement(&arm.params[kHinges - 1], 1, -taken);
                break;
            }
            best = error;
        }
        benchmark::DoNotOptimize(arm.params[kHinges - 1].angle);
    }
    state.counters["increments"] =
        benchmark::Counter(gTestLinksState.increments - before, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DoubleDragStep);

}  // namespace
