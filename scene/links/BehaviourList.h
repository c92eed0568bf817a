#pragma once
#include <cstdint>

#include "components/TimeBased.h"

class TBehaviourComponent;

// The behaviours of a node, as its parameter group 'BehL': each behaviour's animatable
// interface is the sub-group 'Beh#'. The list owns its behaviours.
class TBehaviourList : public TParamGroup {
public:
    static constexpr uint32_t kGroupType = 0x4265684C;       // 'BehL'
    static constexpr uint32_t kBehaviourGroup = 0x42656823;  // 'Beh#'
    static constexpr int32_t kBehaviourName = 54;

    TBehaviourList() = default;
    ~TBehaviourList() override;

    void DescribeParams() override;
    // A new list with the list's animation data (mode) and copies of its behaviours.
    TParamGroup* CloneWithMode(int32_t mode) override;
    // Refreshes each behaviour whose parameter the animation module reports changed.
    void UpdateChangedChildren() override;
    void DeclareChild(int32_t index, void* child) override;
    void* CloneChild(int32_t mode, void* child) override;
    void DeleteChild(void* child) override;
    // Through the slot attachment: a behaviour of the same component takes the values.
    void ReplaceChild(int32_t index, void* replacement) override;

    int32_t Count() const { return GetChildren().Count(); }
    // 1-based.
    TBehaviourComponent* At(int32_t index) const;
};
