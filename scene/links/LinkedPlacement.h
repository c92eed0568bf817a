#pragma once
#include <cstdint>

#include "foundation/geometry/FixedMatrix.h"

class TBehaviourList;
class TChainNode;

// A linked node given a new global transform (matrix and origin; mode 2 for the whole
// orientation): every behaviour of the list (none for no list) is offered the placing;
// when none takes it, the inverse-kinematics solve places the chain. True when a
// behaviour took over: the node and its ancestors then need only be revalidated.
bool PlaceLinkedNode(TChainNode* node, TBehaviourList* behaviours, const FixedMatrix3* matrix,
                     const FixedVector3* origin, int16_t mode);
