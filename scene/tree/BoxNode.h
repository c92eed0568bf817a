#pragma once
#include <cstdint>

#include "foundation/geometry/FixedBBox.h"
#include "scene/tree/TreeNode.h"

// A node that carries nothing but a box, never animated: the perspective window's
// working box. Its name is the program's, not its own.
class TBoxNode : public TTree {
public:
    static constexpr int16_t kType = 16;
    // Raw 16.16: about 14.7638 to each side of the origin.
    static constexpr int32_t kDefaultHalfSize = 967559;

    TBoxNode();

    TTreeBase* Clone(int16_t mode, CloneMap* cloneMap) override;
    void Delete(void* data) override;
    // A full copy; a target of another class takes what it shares with a box node.
    void CopyTo(TTree* node) override;
    int16_t GetType() override { return kType; }
    int16_t GetIconID() override { return 0; }
    uint32_t GetModuleKind() override { return 0; }
    bool IsOpen() override { return false; }
    bool IsClosed() override { return true; }
    void GetBBox(FixedBBox3& box, int16_t flag) override;
    void GetName(RString& name) override;
    bool IsSimpleObject() override { return false; }
    // The node's data, then the box.
    void CopyDataTo(int16_t mode, TBoxNode* target);
    // Drops whatever animation data the node was given.
    void DescribeParams() override;

    void SetBox(const FixedBBox3& box) { box_ = box; }

private:
    FixedBBox3 box_;
};

TBoxNode* CreateBoxNode();
