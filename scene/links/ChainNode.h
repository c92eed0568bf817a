#pragma once
#include <cstdint>

#include "foundation/geometry/FixedMatrix.h"

class TLinkComponent;

// A scene node as its links, its behaviours and the inverse-kinematics solver see it. The
// chain's freedoms are numbered 1..GetNbrFreedom: the node's own link's first, then those
// of its parent's link, and so on up the linked chain; each call goes to the link that
// owns the freedom. An increment invalidates the node's global transform, so the next
// GetTransform shows it.
class TChainNode {
public:
    virtual ~TChainNode() = default;

    virtual int16_t GetNbrFreedom() = 0;
    virtual void GetFreedomRange(int16_t entry, FixedNumber* lower, FixedNumber* upper) = 0;
    // The node's global transform: scale and rotation, then translation.
    virtual void GetTransform(FixedMatrix3* matrix, FixedVector3* origin) = 0;
    // The derivative of the global transform with respect to the freedom.
    virtual void GetDerivative(int16_t entry, FixedMatrix3* matrix, FixedVector3* origin) = 0;
    virtual void IncrementFreedomValue(int16_t entry, FixedNumber delta) = 0;

    // The bounding box in the node's own coordinates.
    virtual void GetBBox(FixedVector3* min, FixedVector3* max) = 0;
    // The node's own link, or none.
    virtual TLinkComponent* GetLink() = 0;
    // What COM extensions receive for the node, made on first use.
    virtual void* CreateCOMInterface() = 0;
};
