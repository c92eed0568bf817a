/*
 * Places a node by moving the freedoms of its own link until chosen points of the node come as
 * near as possible to where a target transform puts them. SolveInverseKinematics hands the work to
 * an installed solver behaviour if there is one, else it sets up an IKSolver with points and a
 * target and runs it. Solve repeats passes of StepFreedom, which computes a step, limits it,
 * applies it to the chain and keeps it only if the error falls. The current errors are cached
 * between steps, and each increment must mark them stale.
 */
#include "scene/links/IKSolver.h"

#include <algorithm>
#include <memory>

#include "components/ComponentRegistry.h"
#include "foundation/utilities/ValueRecords.h"
#include "scene/links/BehaviourComponent.h"
#include "scene/links/ChainNode.h"
#include "scene/links/LinkComponent.h"

namespace {

constexpr uint32_t kBehaviourFamily = FourCharCode("treb");
constexpr uint32_t kSolverBehaviour = FourCharCode("ikin");
constexpr uint32_t kLevelsParam = FourCharCode("leve");
constexpr int16_t kWholeOrientation = 2;

// The registry's answer for 'ikin', asked once per run.
struct SolverBehaviour {
    // Tells "not asked yet" from "asked and none found", so a missing behaviour is not looked up
    // again at each solve.
    bool asked = false;
    std::unique_ptr<TBehaviourComponent> instance;
};

SolverBehaviour& KeptSolverBehaviour() {
    static SolverBehaviour kept;
    return kept;
}

TBehaviourComponent* FindSolverBehaviour() {
    SolverBehaviour& kept = KeptSolverBehaviour();
    if (kept.asked) return kept.instance.get();
    TComponentRegistry* registry = GetComponentRegistry();
    // Leaves asked false, so a call made before there is a registry does not settle the answer.
    if (registry == nullptr) return nullptr;
    kept.asked = true;
    TComponentInstance* instance = registry->CreateInstance(kBehaviourFamily, kSolverBehaviour);
    kept.instance.reset(dynamic_cast<TBehaviourComponent*>(instance));
    // An instance of another class was not taken over by the unique_ptr, so it is freed here.
    if (kept.instance == nullptr) delete instance;
    return kept.instance.get();
}

int64_t ToInt64(const Integer64& value) {
    return value.ToInt64();
}

// Halves the raw sum, dropping a half unit: raw 3 and 6 give 4. The sum wraps if it overflows.
FixedNumber Midpoint(FixedNumber a, FixedNumber b) {
    return WrapAdd(a, b) >> 1;
}

}  // namespace

// The vectors are sized from the clamped pointCount_, which is declared, and so initialised,
// before them. A request for 9 points gives 4 points and vectors of 12 numbers.
IKSolver::IKSolver(TChainNode* node, int16_t pointCount, int16_t levels)
    : node_(node),
      pointCount_(std::clamp<int16_t>(pointCount, 1, kMaxPoints)),
      levels_(levels),
      chainFreedoms_(node->GetNbrFreedom()),
      targets_(static_cast<int16_t>(3 * pointCount_)),
      positions_(static_cast<int16_t>(3 * pointCount_)),
      errors_(static_cast<int16_t>(3 * pointCount_)),
      movement_(static_cast<int16_t>(3 * pointCount_)) {
    targetMatrix_.SetIdentity();
    UpdateTargets();
}

void IKSolver::SetPoint(int16_t k, const FixedVector3& point) {
    if (k < 1 || k > pointCount_) return;
    points_[k - 1] = point;
    UpdateTargets();
}

void IKSolver::SetTarget(const FixedMatrix3& matrix, const FixedVector3& origin) {
    targetMatrix_ = matrix;
    targetOrigin_ = origin;
    UpdateTargets();
}

void IKSolver::SetBoxPoints(const FixedVector3& min, const FixedVector3& max) {
    // A centre can only fix the position, while a corner and its three neighbours fix the
    // orientation too. For a box from 0 to 2 on each axis the four points are (0,0,0), (2,0,0),
    // (0,2,0) and (0,0,2).
    if (pointCount_ < kMaxPoints) {
        FixedVector3 centre;
        centre.Set(Midpoint(min.x, max.x), Midpoint(min.y, max.y), Midpoint(min.z, max.z));
        return SetPoint(1, centre);
    }
    FixedVector3 corner = min;
    SetPoint(1, corner);
    corner.Set(max.x, min.y, min.z);
    SetPoint(2, corner);
    corner.Set(min.x, max.y, min.z);
    SetPoint(3, corner);
    corner.Set(min.x, min.y, max.z);
    SetPoint(4, corner);
}

void IKSolver::UpdateTargets() {
    ComputePositions(targetMatrix_, targetOrigin_, &targets_);
}

void IKSolver::ComputePositions(const FixedMatrix3& matrix, const FixedVector3& origin,
                                FixedVectorN* out) const {
    for (int16_t k = 0; k < pointCount_; ++k) {
        FixedVector3 position;
        FixedMatrix3MultiplyVector(&position, &matrix, &points_[k]);
        FixedVector3Add(&position, &position, &origin);
        out->At(3 * k) = position.x;
        out->At(3 * k + 1) = position.y;
        out->At(3 * k + 2) = position.z;
    }
}

void IKSolver::Solve() {
    // The chain numbers the node's own link first, so stopping at levels_ leaves the freedoms of
    // the parents' links alone.
    const int16_t count = std::min(levels_, chainFreedoms_);
    errorsCurrent_ = false;
    // Measured from where the chain starts, so that not even the first step may leave the
    // points farther from their targets.
    if (count > 0) bestError_ = ComputeError();
    for (int32_t pass = 0; pass < kMaxPasses; ++pass) {
        bool changed = false;
        // StepFreedom stands before the || so that it runs for each freedom; the other way round,
        // one change would skip the rest of the pass.
        for (int16_t j = 1; j <= count; ++j) changed = StepFreedom(j) || changed;
        if (!changed) return;
    }
}

void IKSolver::ComputeErrors() {
    errorsCurrent_ = true;
    FixedMatrix3 matrix;
    FixedVector3 origin;
    node_->GetTransform(&matrix, &origin);
    ComputePositions(matrix, origin, &positions_);
    FixedVectorNSubtract(&errors_, &targets_, &positions_);
}

// Finds the step s that makes the length of errors - s * movement least, which is (errors .
// movement) / (movement . movement). In plain numbers, an error of (6,0,0) and a movement of
// (2,0,0) per unit give 12 / 4 = 3.
FixedNumber IKSolver::ComputeStep(int16_t j) {
    if (!errorsCurrent_) ComputeErrors();
    FixedMatrix3 derivative;
    FixedVector3 moved;
    node_->GetDerivative(j, &derivative, &moved);
    // The derivative of matrix * point + origin has the same form, so the same routine gives how
    // fast each point moves with this freedom.
    ComputePositions(derivative, moved, &movement_);
    Integer64 numerator;
    Integer64 denominator;
    FixedVectorNDot(&numerator, &errors_, &movement_);
    FixedVectorNDot(&denominator, &movement_, &movement_);
    // This freedom does not move the points, and there is nothing to divide by; a step of 0 makes
    // StepFreedom pass it over.
    if (ToInt64(denominator) == 0) return 0;
    FixedNumber step;
    Integer64Ratio(&step, &numerator, &denominator);
    return step;
}

Integer64 IKSolver::ComputeError() {
    ComputeErrors();
    Integer64 error;
    FixedVectorNDot(&error, &errors_, &errors_);
    return error;
}

bool IKSolver::StepFreedom(int16_t j) {
    FixedNumber step = ComputeStep(j);
    if (step >= -kSmallestStep && step <= kSmallestStep) return false;
    FixedNumber lower;
    FixedNumber upper;
    node_->GetFreedomRange(j, &lower, &upper);
    // The range is read as the room left from the current value, not as absolute limits: with an
    // upper of 10 a step of 25 becomes 10, and with an upper of 0 no positive step is taken.
    if (step > 0) {
        if (upper <= 0) return false;
        step = std::min<int32_t>(step, upper);
    } else {
        if (lower >= 0) return false;
        step = std::max<int32_t>(step, lower);
    }
    node_->IncrementFreedomValue(j, step);
    errorsCurrent_ = false;
    const Integer64 error = ComputeError();
    // An equal error counts as no gain, so each accepted step strictly lowers bestError_. The undo
    // adds the negated step, and the errors just computed belong to the withdrawn placement, so
    // they are marked stale again.
    if (ToInt64(error) >= ToInt64(bestError_)) {
        node_->IncrementFreedomValue(j, WrapNegate(step));
        errorsCurrent_ = false;
        return false;
    }
    bestError_ = error;
    return true;
}

void SolveInverseKinematics(TChainNode* node, TLinkComponent* link, const FixedMatrix3* matrix,
                            const FixedVector3* origin, int16_t mode) {
    TBehaviourComponent* solver = FindSolverBehaviour();
    const int16_t levels = link != nullptr ? link->GetNbrFreedom() : 0;
    if (solver != nullptr) {
        // Set at each call, because the one kept instance serves whichever node is being placed.
        // Without a link the number is 0.
        solver->SetParamByTag(kLevelsParam, &levels);
        solver->SetGlobalTransform(node, matrix, origin, mode);
        return;
    }
    FixedVector3 min;
    FixedVector3 max;
    node->GetBBox(&min, &max);
    IKSolver ik(node, mode == kWholeOrientation ? 4 : 1, levels);
    // Points and target may be given in either order, since each call recomputes the targets, but
    // both must come before Solve.
    ik.SetBoxPoints(min, max);
    ik.SetTarget(*matrix, *origin);
    ik.Solve();
}

void ResetInverseKinematics() {
    KeptSolverBehaviour() = SolverBehaviour();
}
