/*
 * Exercises the doubly linked list of behaviours that an REventHandler owns: adding, inserting,
 * finding, removing and deleting. The fixture starts with three heap-allocated behaviours in its
 * handler, and their destructors write ids into a shared vector, which tells an unlinked behaviour
 * from a deleted one and shows the deletion order. Tests compare the order through one walk that
 * checks the back links and owner on the way.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/events/RBehavior.h"
#include "foundation/events/REventHandler.h"

namespace {

// A behaviour that notes its deletion.
class Tracked : public RBehavior {
public:
    Tracked(std::vector<int>* deleted, int id, uint32_t identifier = kNoIdentifier)
        : deleted_(deleted), id_(id) {
        SetIdentifier(identifier);
    }
    ~Tracked() override { deleted_->push_back(id_); }

private:
    // Not owned; it must outlive the behaviour, whose destructor still writes to it.
    std::vector<int>* deleted_;
    int id_;
};

// The chain from the handler's first behaviour, checked for consistent back links and owner.
std::vector<RBehavior*> Chain(const REventHandler& handler) {
    std::vector<RBehavior*> chain;
    RBehavior* previous = nullptr;
    for (RBehavior* b = handler.GetFirstBehavior(); b != nullptr; b = b->GetNextBehavior()) {
        EXPECT_EQ(b->GetPreviousBehavior(), previous);
        EXPECT_EQ(b->GetOwner(), &handler);
        chain.push_back(b);
        previous = b;
    }
    return chain;
}

using Chain_t = std::vector<RBehavior*>;

class BehaviorChain : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            // The identifiers run from 0x61616161 to 0x61616163, so 0x61616162 is b_[1].
            b_[i] = new Tracked(&deleted_, i, 0x61616161u + i);
            handler_.AddBehavior(b_[i]);
        }
    }

    // Stays above handler_: members are destroyed in reverse order, and the handler deletes
    // behaviours that still write here.
    std::vector<int> deleted_;
    REventHandler handler_;
    RBehavior* b_[3] = {};
};

TEST_F(BehaviorChain, AddAppendsInOrderAndFindsByIdentifier) {
    handler_.AddBehavior(nullptr);
    EXPECT_EQ(Chain(handler_), (Chain_t{b_[0], b_[1], b_[2]}));
    b_[1]->SetEnabled(false);
    EXPECT_EQ(handler_.FindBehavior(0x61616162u), b_[1]);  // enabled or not
    EXPECT_EQ(handler_.FindBehavior(kNoIdentifier), nullptr);
    // b_[1] is still linked between the two, but it is disabled and therefore skipped.
    EXPECT_EQ(b_[0]->GetNextEnabledBehavior(), b_[2]);
    b_[0]->SetEnabled(false);
    EXPECT_EQ(handler_.GetFirstEnabledBehavior(), b_[2]);
    b_[2]->SetEnabled(false);
    EXPECT_EQ(handler_.GetFirstEnabledBehavior(), nullptr);
    EXPECT_EQ(handler_.GetFirstBehavior(), b_[0]);
}

TEST_F(BehaviorChain, RemoveUnlinksWithoutDeleting) {
    handler_.RemoveBehavior(b_[0]);
    EXPECT_EQ(Chain(handler_), (Chain_t{b_[1], b_[2]}));
    EXPECT_EQ(b_[0]->GetOwner(), nullptr);
    EXPECT_EQ(b_[0]->GetNextBehavior(), nullptr);

    handler_.RemoveBehavior(b_[2]);
    EXPECT_EQ(Chain(handler_), (Chain_t{b_[1]}));
    EXPECT_EQ(b_[2]->GetPreviousBehavior(), nullptr);
    EXPECT_TRUE(deleted_.empty());

    // Removing from the middle through the chain itself.
    handler_.AddBehavior(b_[0]);
    handler_.AddBehavior(b_[2]);
    // The call goes to b_[1], now the first, and takes b_[0] out from between b_[1] and b_[2].
    handler_.GetFirstBehavior()->RemoveBehavior(b_[0]);
    EXPECT_EQ(Chain(handler_), (Chain_t{b_[1], b_[2]}));
    // Once unlinked it is no longer the handler's to free; b_[1] and b_[2] still go with handler_.
    delete b_[0];
}

TEST_F(BehaviorChain, InsertBeforeAndAfterAnExistingBehaviour) {
    auto* front = new Tracked(&deleted_, 10);
    auto* middle = new Tracked(&deleted_, 11);
    auto* back = new Tracked(&deleted_, 12);
    b_[0]->InsertBehaviorBefore(front, b_[0]);  // becomes the handler's first
    b_[0]->InsertBehaviorAfter(middle, b_[0]);
    front->InsertBehaviorAfter(back, b_[2]);
    EXPECT_EQ(Chain(handler_), (Chain_t{front, b_[0], middle, b_[1], b_[2], back}));

    // An existing behaviour that is not in the chain, or a behaviour already in it, changes
    // nothing.
    Tracked stranger(&deleted_, 20);
    // Both are stack objects and must stay out of the chain, whose owner frees its behaviours with
    // delete.
    Tracked other(&deleted_, 21);
    front->InsertBehaviorBefore(&other, &stranger);
    front->InsertBehaviorAfter(b_[1], b_[0]);
    front->AppendBehavior(b_[0]);
    EXPECT_EQ(Chain(handler_), (Chain_t{front, b_[0], middle, b_[1], b_[2], back}));
}

TEST_F(BehaviorChain, DeletingTheHandlerDeletesTheWholeChain) {
    {
        REventHandler owner;
        for (int i = 5; i < 8; ++i) owner.AddBehavior(new Tracked(&deleted_, i));
    }
    EXPECT_EQ(deleted_, (std::vector<int>{5, 6, 7}));
}

TEST_F(BehaviorChain, DeletingABehaviourDeletesTheRestAndLeavesNoDanglingLink) {
    // The destructor body of b_[1] notes 1 before its base goes on to b_[2], hence the order 1, 2.
    delete b_[1];
    EXPECT_EQ(deleted_, (std::vector<int>{1, 2}));
    EXPECT_EQ(Chain(handler_), (Chain_t{b_[0]}));

    delete b_[0];
    EXPECT_EQ(handler_.GetFirstBehavior(), nullptr);
}

}  // namespace
