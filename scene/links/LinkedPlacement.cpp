/*
 * Offers a new transform to the behaviours first and solves the chain only when they all decline.
 */
#include "scene/links/LinkedPlacement.h"

#include "scene/links/BehaviourComponent.h"
#include "scene/links/BehaviourList.h"
#include "scene/links/ChainNode.h"
#include "scene/links/IKSolver.h"

bool PlaceLinkedNode(TChainNode* node, TBehaviourList* behaviours, const FixedMatrix3* matrix,
                     const FixedVector3* origin, int16_t mode) {
    bool placed = false;
    // Positions run from 1. The call stands before the ||, so later behaviours are still asked
    // after one accepts.
    for (int32_t i = 1; behaviours != nullptr && i <= behaviours->Count(); ++i)
        placed = behaviours->At(i)->SetGlobalTransform(node, matrix, origin, mode) || placed;
    if (!placed) SolveInverseKinematics(node, node->GetLink(), matrix, origin, mode);
    return placed;
}
