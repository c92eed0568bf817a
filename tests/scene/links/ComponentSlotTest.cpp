/*
 * Checks how SetComponentParam fills, updates, replaces and empties an owner's slot, and how
 * TBehaviourList replaces and copies its children. The fixture starts the links together with the
 * animation module, and the tests read the module's call log to see whether the owner was told of
 * a changed group. An update within one component must leave the log without such a call, while
 * filling, replacing or emptying the slot adds exactly one. The sources stay with the test's
 * unique_ptr, and the slot gets an instance of its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/AnimationModule.h"
#include "scene/links/BehaviourList.h"
#include "scene/links/ComponentSlot.h"
#include "tests/scene/links/LinkTestSupport.h"

namespace {

constexpr int16_t kSlotParam = 3;

// An owner whose parameter group kSlotParam is its slot, with animation data, so that the
// module records what the attachment tells it.
class ComponentSlotTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        StartLinks(false, true);
        // Comes after StartLinks, which brings in the module that is to record the owner's calls.
        owner_.EnsureData(true);
    }
    void TearDown() override {
        // The slot's instance comes from an extension library, so it has to go before
        // LinkTest::TearDown frees the libraries; the owner's data is given up before that too.
        delete slot_;
        owner_.EnsureData(false);
        LinkTest::TearDown();
    }

    std::vector<std::string> GroupChanges() {
        std::vector<std::string> changes;
        for (const std::string& call : CallsOf(&owner_))
            if (call == "ChangeParamGroup") changes.push_back(call);
        return changes;
    }

    TTimeBased owner_;
    TLinkComponent* slot_ = nullptr;
};

TEST_F(ComponentSlotTest, AnEmptySlotGetsACopyThatTheOwnersGroupNames) {
    auto source = NewLink(kHinge);
    SetParam(*source, kAngle, 0.25);
    SetComponentParam(&owner_, slot_, kSlotParam, source.get());
    ASSERT_NE(slot_, nullptr);
    EXPECT_NE(slot_, source.get());
    EXPECT_EQ(slot_->GetComponentID(), kHinge);
    EXPECT_DOUBLE_EQ(GetParam(*slot_, kAngle), 0.25);
    EXPECT_EQ(GroupChanges().size(), 1u);
}

TEST_F(ComponentSlotTest, TheSameComponentKeepsTheSlotsInstanceAndTakesTheValues) {
    auto first = NewLink(kHinge);
    SetComponentParam(&owner_, slot_, kSlotParam, first.get());
    TLinkComponent* held = slot_;
    // Data is created on the held instance so that the pointer comparison below can tell an update
    // in place from a rebuilt component.
    held->GetTimeBased().EnsureData(true);
    void* data = held->GetTimeBased().GetAnimData();
    ClearCallLog();

    auto second = NewLink(kHinge);
    SetParam(*second, kAngle, -0.5);
    SetComponentParam(&owner_, slot_, kSlotParam, second.get());
    EXPECT_EQ(slot_, held);
    EXPECT_EQ(slot_->GetTimeBased().GetAnimData(), data);
    EXPECT_DOUBLE_EQ(GetParam(*slot_, kAngle), -0.5);
    EXPECT_TRUE(GroupChanges().empty());

    // Here the source is the slot's own instance, which must survive being both read and written.
    SetComponentParam(&owner_, slot_, kSlotParam, slot_);
    EXPECT_EQ(slot_, held);
}

TEST_F(ComponentSlotTest, AnotherComponentReplacesTheInstanceAndTheOwnersGroup) {
    auto lock = NewLink(kLock);
    SetComponentParam(&owner_, slot_, kSlotParam, lock.get());
    // Drops the change logged while the slot was filled with kLock, so that the 1 below counts the
    // replacement alone.
    ClearCallLog();
    auto hinge = NewLink(kComHinge);
    SetParam(*hinge, kAngle, 0.75);
    SetComponentParam(&owner_, slot_, kSlotParam, hinge.get());
    ASSERT_NE(slot_, nullptr);
    EXPECT_EQ(slot_->GetComponentID(), kComHinge);
    EXPECT_DOUBLE_EQ(GetParam(*slot_, kAngle), 0.75);
    EXPECT_EQ(GroupChanges().size(), 1u);
}

TEST_F(ComponentSlotTest, NoneEmptiesAFullSlotAndLeavesAnEmptyOneAlone) {
    // The template argument is spelled out because nullptr has no pointer type from which a
    // component type could be deduced.
    SetComponentParam<TLinkComponent>(&owner_, slot_, kSlotParam, nullptr);
    EXPECT_EQ(slot_, nullptr);
    EXPECT_TRUE(GroupChanges().empty());

    auto hinge = NewLink(kHinge);
    SetComponentParam(&owner_, slot_, kSlotParam, hinge.get());
    ClearCallLog();
    SetComponentParam<TLinkComponent>(&owner_, slot_, kSlotParam, nullptr);
    EXPECT_EQ(slot_, nullptr);
    EXPECT_EQ(GroupChanges().size(), 1u);
}

// The list declares itself as 'BehL' with each behaviour as a group; replacing a behaviour
// with one of the same component keeps it, and a copy of the list holds copies.
TEST_F(ComponentSlotTest, ABehaviourListReplacesThroughTheSlotAndCopiesItsBehaviours) {
    TBehaviourList list;
    // release() ends the unique_ptr's ownership, unlike the get() passed to ReplaceChild below,
    // which leaves the source with the test.
    list.AppendChild(NewBehaviour(kApplying).release());
    list.AppendChild(NewBehaviour(kPlacing).release());
    list.EnsureData(true);
    EXPECT_EQ(list.GetType(), TBehaviourList::kGroupType);
    EXPECT_EQ(list.GetNbrSons(), 2);

    // Positions count from 1, so the kApplying behaviour appended first is At(1).
    TBehaviourComponent* kept = list.At(1);
    auto same = NewBehaviour(kApplying);
    list.ReplaceChild(1, same.get());
    EXPECT_EQ(list.At(1), kept);
    auto other = NewBehaviour(kComBehaviour);
    list.ReplaceChild(2, other.get());
    EXPECT_EQ(list.At(2)->GetComponentID(), kComBehaviour);
    EXPECT_NE(list.At(2), other.get());

    std::unique_ptr<TParamGroup> copy(list.CloneWithMode(1));
    auto* copied = dynamic_cast<TBehaviourList*>(copy.get());
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->Count(), 2);
    for (int32_t i = 1; i <= 2; ++i) {
        EXPECT_NE(copied->At(i), list.At(i));
        EXPECT_EQ(copied->At(i)->GetComponentID(), list.At(i)->GetComponentID());
    }
    EXPECT_TRUE(copied->HasAnimData());
    EXPECT_EQ(GetParamName(TBehaviourList::kBehaviourName).GetBuffer(), std::string("Behavior"));
}

}  // namespace
