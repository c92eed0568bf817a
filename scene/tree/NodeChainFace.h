#pragma once
#include "scene/links/ChainNode.h"

class TTree;

// The node as its links, its behaviours and the inverse-kinematics solver see it: its
// link freedom table (entries outside 1..count answer the outputs' defaults and change
// nothing), its global transform, its box and its COM face. It lives inside the node.
class TTreeChainNode final : public TChainNode {
public:
    explicit TTreeChainNode(TTree& node) : node_(node) {}

    TTree& GetNode() const { return node_; }

    int16_t GetNbrFreedom() override;
    void GetFreedomRange(int16_t entry, FixedNumber* lower, FixedNumber* upper) override;
    void GetTransform(FixedMatrix3* matrix, FixedVector3* origin) override;
    void GetDerivative(int16_t entry, FixedMatrix3* matrix, FixedVector3* origin) override;
    void IncrementFreedomValue(int16_t entry, FixedNumber delta) override;
    void GetBBox(FixedVector3* min, FixedVector3* max) override;
    TLinkComponent* GetLink() override;
    void* CreateCOMInterface() override;

private:
    TTree& node_;
};
