#pragma once
#include <cstdint>

#include "foundation/containers/PointerList.h"
#include "foundation/memory/PooledObject.h"

class TTree;

// Copies of the nodes of a linked chain, taken before an interactive inverse-kinematics
// drag so that the chain can be put back as it was. A node's linked chain is the node and
// each ancestor reached through consecutive links: the walk goes on to the parent only
// from a node that has a link, so the last node reached is the one the chain hangs from.
// The copies are full copies (Clone 1, no clone map); the snapshot owns them.
class LinkChainSnapshot : public PooledObject {
public:
    static LinkChainSnapshot* Create() { return new LinkChainSnapshot; }
    // Deletes the copies and the snapshot.
    static void Free(LinkChainSnapshot* snapshot) { delete snapshot; }

    LinkChainSnapshot() = default;
    ~LinkChainSnapshot();
    LinkChainSnapshot(const LinkChainSnapshot&) = delete;
    LinkChainSnapshot& operator=(const LinkChainSnapshot&) = delete;

    // The copies become new copies of the other's; a copy that fails leaves them as they
    // were.
    void CopyFrom(const LinkChainSnapshot& other);
    // Appends a copy of each node of the node's linked chain, the node first.
    void Capture(TTree* node);
    // Pairs the nodes of the node's linked chain in order with the copies, up to the end
    // of either: each linked node whose copy has a link takes back the copy's link state
    // (copy mode 1) while keeping its own link's parameter values (mode 3).
    void Restore(TTree* node) const;
    // The same pairing with a plain list of node copies: each copy writes its whole data
    // back into its node (CopyTo), and the walk goes on through the link it gave back.
    static void Restore(TTree* node, const PointerList& copies);

    int32_t Count() const { return copies_.Count(); }
    // 1-based.
    TTree* At(int32_t i) const { return static_cast<TTree*>(copies_.At(i)); }

private:
    static void DeleteCopies(PointerList& copies);

    PointerList copies_;
};
