#pragma once
#include <cstdint>

#include "foundation/geometry/FixedMatrix.h"
#include "foundation/geometry/FixedVector.h"
#include "foundation/geometry/Integer64.h"

class TChainNode;
class TLinkComponent;

// Moves the freedoms of a linked node's chain so that a few points of the node (given in
// its own coordinates) reach their targets: one variable at a time, a least-squares step
// per freedom (a cyclic Gauss-Newton step), limited by the freedom's range and kept only
// while the summed squared distance falls. A step that does not lower it is taken back.
class IKSolver {
public:
    static constexpr int16_t kMaxPoints = 4;
    static constexpr int32_t kMaxPasses = 99;
    // Steps of this many raw units or less change nothing.
    static constexpr int32_t kSmallestStep = 4;

    // Points 1..pointCount (at most 4) start at the origin; the target transform is the
    // identity; levels is the number of freedoms of the node's own link.
    IKSolver(TChainNode* node, int16_t pointCount, int16_t levels);
    IKSolver(const IKSolver&) = delete;
    IKSolver& operator=(const IKSolver&) = delete;

    // 1-based; the targets follow.
    void SetPoint(int16_t k, const FixedVector3& point);
    void SetTarget(const FixedMatrix3& matrix, const FixedVector3& origin);
    // Points from the node's box: with four points its minimum corner and the three corners
    // one edge away from it, else its centre.
    void SetBoxPoints(const FixedVector3& min, const FixedVector3& max);
    // matrix * point + origin for each point, x, y, z one after another; wraps.
    void ComputePositions(const FixedMatrix3& matrix, const FixedVector3& origin,
                          FixedVectorN* out) const;
    // Passes over freedoms 1..min(levels, chain freedoms) until a pass changes nothing,
    // at most kMaxPasses. Each step is measured against the error of the placement before
    // it, the first against where the chain started.
    void Solve();

    const FixedVectorN& GetTargets() const { return targets_; }
    // The squared distance of the points from their targets after the last accepted step,
    // or where the solve started (the largest value before any solve).
    Integer64 GetBestError() const { return bestError_; }

private:
    FixedNumber ComputeStep(int16_t j);
    Integer64 ComputeError();
    bool StepFreedom(int16_t j);
    void UpdateTargets();
    // errors_ := targets - positions of the chain's current transform. Only this solver
    // moves the chain while it solves, so the errors stay current until its next
    // increment: a step reads the chain's transform once, after its increment.
    void ComputeErrors();

    TChainNode* node_;
    FixedVector3 points_[kMaxPoints] = {};
    int16_t pointCount_;
    int16_t levels_;
    int16_t chainFreedoms_;
    FixedMatrix3 targetMatrix_;
    FixedVector3 targetOrigin_ = {};
    Integer64 bestError_ = kInteger64Largest;
    bool errorsCurrent_ = false;
    FixedVectorN targets_;
    FixedVectorN positions_;
    FixedVectorN errors_;
    FixedVectorN movement_;
};

// Places a linked node whose behaviours did not take over: the behaviour 'ikin' when one is
// installed (its 'leve' set to the number of freedoms of the node's own link), else the
// built-in solver with four points of the node's box in mode 2 (the whole orientation),
// one otherwise (the position).
void SolveInverseKinematics(TChainNode* node, TLinkComponent* link, const FixedMatrix3* matrix,
                            const FixedVector3* origin, int16_t mode);

// Drops the kept answer for 'ikin' (with its instance), so the next solve asks the
// registry again. Runs before the registry goes.
void ResetInverseKinematics();
