// Old-format trees from the input: each node takes 80 bytes, read as big-endian 32-bit
// values: its parent (among the nodes before it) and kind, the nine raw rotation entries,
// the position, the uniform scale, the hot point and the old per-axis scale, each value
// as stored (zero and negative scales included). The rotation is orthonormalised and a
// far position cleared, as the reader of old files does; a zero uniform scale is refused
// there, so such a tree is not read. The tree is converted, prepared for writing, read
// back as the old format gives it and converted again; its links must agree throughout.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "scene/tree/NodeConversion.h"
#include "scene/tree/TreeNode.h"

namespace {

constexpr size_t kNodeBytes = 80;
constexpr size_t kMostNodes = 48;
constexpr int32_t kFarthest = 0x3FFF8000;  // 16383.5

class Node final : public TTree {
public:
    explicit Node(int16_t type) : type_(type) {}

    TTreeBase* Clone(int16_t, CloneMap*) override { return nullptr; }
    void Delete(void*) override { delete this; }
    int16_t GetType() override { return type_; }
    int16_t GetIconID() override { return 0; }
    uint32_t GetModuleKind() override { return 0; }
    bool IsOpen() override { return true; }
    bool IsClosed() override { return false; }
    void GetBBox(FixedBBox3& box, int16_t) override { box.SetEmpty(); }

private:
    int16_t type_;
};

int32_t Value(const uint8_t* bytes, size_t index) {
    const uint8_t* p = bytes + 4 * index;
    return static_cast<int32_t>(uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 |
                                p[3]);
}

// Null when the input holds a zero uniform scale.
Node* ReadNode(const uint8_t* bytes, std::vector<Node*>& nodes) {
    const uint32_t kind = static_cast<uint32_t>(Value(bytes, 0));
    if (Value(bytes, 13) == 0) return nullptr;
    auto* node = new Node((kind & 1) != 0 ? TTree::kGroupType : TTree::kBoxNodeType);
    if (!nodes.empty()) nodes[(kind >> 8) % nodes.size()]->InsertLast(node, nullptr);
    nodes.push_back(node);
    node->CreateConversionRecord();
    TConversionRecord& record = *node->GetConversionRecord();
    record.oldFormat = (kind & 2) == 0;
    FixedMatrix3 rotation;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) rotation.m[r][c] = Value(bytes, 1 + 3 * r + c);
    record.transform.SetRotation(rotation);
    record.transform.Orthonormalize();
    FixedVector3 position{Value(bytes, 10), Value(bytes, 11), Value(bytes, 12)};
    for (FixedNumber* coordinate : {&position.x, &position.y, &position.z})
        if (coordinate->raw > kFarthest || coordinate->raw < -kFarthest) position = {};
    record.transform.SetPosition(position);
    record.transform.SetScale(Value(bytes, 13));
    record.transform.SetHotPoint({Value(bytes, 14), Value(bytes, 15), Value(bytes, 16)});
    record.oldScale = {Value(bytes, 17), Value(bytes, 18), Value(bytes, 19)};
    node->SetTransform(record.transform);
    return node;
}

bool LinksAgree(TTreeBase* root) {
    std::vector<TTreeBase*> pending{root};
    while (!pending.empty()) {
        TTreeBase* node = pending.back();
        pending.pop_back();
        TTreeBase* previous = nullptr;
        for (TTreeBase* child = node->GetFirstChild(); child; child = child->GetRightSibling()) {
            if (child->GetParent() != node || child->GetLeftSibling() != previous) return false;
            pending.push_back(child);
            previous = child;
        }
        if (node->GetLastChild() != previous) return false;
    }
    return true;
}

void Check(TTree* root) {
    if (!LinksAgree(root)) std::abort();
}

// What a reader of the written old file would leave: the old transforms, no per-axis scale.
void ReadBack(TTree* root) {
    root->VisitSubtree(
        [](TTreeBase* base, void*) {
            auto* node = static_cast<TTree*>(base);
            node->SetTransform(node->GetConversionRecord()->transform);
            node->SetXYZScaling({kFixedOne, kFixedOne, kFixedOne});
        },
        nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<Node*> nodes;
    bool refused = false;
    for (size_t at = 0; at + kNodeBytes <= size && nodes.size() < kMostNodes && !refused;
         at += kNodeBytes)
        refused = ReadNode(data + at, nodes) == nullptr;
    if (nodes.empty()) return 0;
    TTree* root = nodes.front();
    if (refused) {
        root->DeleteTree(nullptr);
        return 0;
    }
    // Products of scales that leave 32 bits raise 32000.
    Guarded({32000}, [&] { ConvertOldNode(root); });
    Check(root);
    CreateConversionRecords(root);
    Guarded({32000}, [&] { PrepareOldNode(root, 3); });
    ReadBack(root);
    Guarded({32000}, [&] { ConvertOldNode(root); });
    Check(root);
    root->DeleteTree(nullptr);
    return 0;
}
