#pragma once
#include <memory>

#include "foundation/containers/ElementArray.h"
#include "foundation/containers/PointerList.h"
#include "foundation/geometry/FixedBBox.h"
#include "foundation/memory/PooledObject.h"
#include "scene/tree/NodeChainFace.h"
#include "scene/tree/TreeNode.h"

// The node's link, deformer and behaviour list (owned), the link freedom table, the deform
// box and the deformer chain (its deformer copies owned), and the chain face.
struct TTree::Attachments : PooledObject {
    explicit Attachments(TTree& node) : chainNode(node) {}
    ~Attachments();
    Attachments(const Attachments&) = delete;
    Attachments& operator=(const Attachments&) = delete;

    void FreeDeformerChain();

    TLinkComponent* link = nullptr;
    TDeformerComponent* deformer = nullptr;
    TBehaviourList* behaviours = nullptr;
    std::unique_ptr<ElementArray> freedoms;
    std::unique_ptr<FixedBBox3> deformBox;
    std::unique_ptr<PointerList> deformerChain;
    uint8_t chainValid = 0;
    TTreeChainNode chainNode;
};
