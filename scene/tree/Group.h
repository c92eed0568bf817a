#pragma once
#include <cstdint>
#include <vector>

#include "scene/tree/ThreeDObject.h"

struct IUnknown;

// A group of nodes. Open, it shows its children in the hierarchy; closed, it stands for
// them. Its box, in its own coordinates, is computed from the closed nodes of its subtree
// (closed groups taken whole, open ones entered) and kept until Invalidate.
class TGroup : public T3DObject {
public:
    static constexpr int16_t kType = 1;
    static constexpr int16_t kOpenIconID = 5007;
    static constexpr int16_t kClosedIconID = 5006;
    static constexpr uint32_t kTag = FourCharCode("gr  ");

    TGroup();
    ~TGroup() override;

    TTreeBase* Clone(int16_t mode, CloneMap* cloneMap) override;
    void Delete(void* data) override;
    // A full copy; a target of another class takes what it shares with a group.
    void CopyTo(TTree* node) override;
    int16_t GetType() override { return kType; }
    int16_t GetIconID() override { return open_ != 0 ? kOpenIconID : kClosedIconID; }
    uint32_t GetModuleKind() override;
    bool IsOpen() override { return open_ != 0; }
    bool IsClosed() override { return open_ == 0; }
    // Flag 0 gives the kept box; another flag computes a box with it and leaves the kept
    // one as flag 0 computes it.
    void GetBBox(FixedBBox3& box, int16_t flag) override;
    void Invalidate() override;
    bool IsSimpleObject() override { return false; }
    // The node's face, then the group's, which the extension host links to it.
    void CreateCOMInterface() override;
    // A 3D object's data, then the open flag and the box as they stand.
    void CopyDataTo(int16_t mode, TGroup* target);
    void DescribeParams() override;

    uint32_t GetTag() const override { return kTag; }
    void ReadTag(uint32_t tag, RStream& stream) override;
    void WriteFields(RStream& stream) override;

    // Opening notifies; closing invalidates the group, then notifies. Nothing when equal.
    void DoOpenClose(bool open);
    // Without notice.
    void SetOpen(bool open) { open_ = open ? 1 : 0; }
    // Stores the box as valid.
    void SetBBox(const FixedBBox3& box);
    void ComputeBBox(int16_t flag);
    bool IsBoxValid() const { return boxValid_ != 0; }

private:
    // The closed groups met by this group's walk whose boxes the flag needs computed.
    void AppendGroupsToCompute(int16_t flag, std::vector<TGroup*>& groups);
    // The box from the closed nodes of the walk, the closed groups' boxes as they stand.
    void GatherBox(int16_t flag);

    uint8_t open_ = 1;
    FixedBBox3 box_ = DefaultBox();
    uint8_t boxValid_ = 0;
    IUnknown* comInterface_ = nullptr;

    static FixedBBox3 DefaultBox();
};

// Extends the box by the node's box (GetBBox with the flag) mapped into a frame, toFrame
// mapping world coordinates into it.
void AddNodeBoxInFrame(FixedBBox3* box, const TTransform& toFrame, TTree* node, int16_t flag);

TGroup* CreateGroup();
