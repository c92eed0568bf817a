#pragma once
#include <string>
#include <vector>

#include "foundation/geometry/FixedMath.h"
#include "scene/tree/TreeNode.h"

namespace node_test {

// A scene node of any type, open or closed, that notes in a shared log which nodes were
// invalidated ("invalidate A") and whose world transform was invalidated ("global A").
class TestNode : public TTree {
public:
    explicit TestNode(std::string label = "", int16_t type = kGroupType,
                      std::vector<std::string>* log = nullptr)
        : label(std::move(label)), type(type), log(log) {}

    TTreeBase* Clone(int16_t mode, CloneMap*) override {
        auto* copy = new TestNode(label + "'", type, log);
        CopyDataTo(mode, copy);
        return copy;
    }
    void Delete(void*) override { delete this; }
    int16_t GetType() override { return type; }
    int16_t GetIconID() override { return 0; }
    uint32_t GetModuleKind() override { return 0; }
    bool IsOpen() override { return open; }
    bool IsClosed() override { return !open; }
    void GetBBox(FixedBBox3& box, int16_t) override { box.SetEmpty(); }
    void Invalidate() override { Note("invalidate "); }

    using TTree::SetRenamable;

    std::string label;
    int16_t type;
    std::vector<std::string>* log;
    bool open = true;

protected:
    void GlobalTransformInvalidated() override { Note("global "); }

private:
    void Note(const char* what) {
        if (log != nullptr) log->push_back(what + label);
    }
};

// The node's local transform rotated by the angles (radians, right-handed), moved to the
// position, scaled, with the hot point.
inline void Place(TTree& node, double a, double b, double g, FixedVector3 position,
                  double scale = 1.0, FixedVector3 hotPoint = {}) {
    TTransform local;
    local.SetAngles(FixedFromDoubleUnchecked(a), FixedFromDoubleUnchecked(b),
                    FixedFromDoubleUnchecked(g), true);
    local.SetPosition(position);
    local.SetScale(FixedFromDoubleUnchecked(scale));
    local.SetHotPoint(hotPoint);
    node.SetTransform(local);
}

inline FixedVector3 Vector(double x, double y, double z) {
    return {FixedFromDoubleUnchecked(x), FixedFromDoubleUnchecked(y), FixedFromDoubleUnchecked(z)};
}

}  // namespace node_test
