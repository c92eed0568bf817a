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
            b[i] = new Tracked(&deleted, i, 0x61616161u + i);
            handler.AddBehavior(b[i]);
        }
    }

    std::vector<int> deleted;
    REventHandler handler;
    RBehavior* b[3] = {};
};

TEST_F(BehaviorChain, AddAppendsInOrderAndFindsByIdentifier) {
    handler.AddBehavior(nullptr);
    EXPECT_EQ(Chain(handler), (Chain_t{b[0], b[1], b[2]}));
    b[1]->SetEnabled(false);
    EXPECT_EQ(handler.FindBehavior(0x61616162u), b[1]);  // enabled or not
    EXPECT_EQ(handler.FindBehavior(kNoIdentifier), nullptr);
    EXPECT_EQ(b[0]->GetNextEnabledBehavior(), b[2]);
    b[0]->SetEnabled(false);
    EXPECT_EQ(handler.GetFirstEnabledBehavior(), b[2]);
    b[2]->SetEnabled(false);
    EXPECT_EQ(handler.GetFirstEnabledBehavior(), nullptr);
    EXPECT_EQ(handler.GetFirstBehavior(), b[0]);
}

TEST_F(BehaviorChain, RemoveUnlinksWithoutDeleting) {
    handler.RemoveBehavior(b[0]);
    EXPECT_EQ(Chain(handler), (Chain_t{b[1], b[2]}));
    EXPECT_EQ(b[0]->GetOwner(), nullptr);
    EXPECT_EQ(b[0]->GetNextBehavior(), nullptr);

    handler.RemoveBehavior(b[2]);
    EXPECT_EQ(Chain(handler), (Chain_t{b[1]}));
    EXPECT_EQ(b[2]->GetPreviousBehavior(), nullptr);
    EXPECT_TRUE(deleted.empty());

    // Removing from the middle through the chain itself.
    handler.AddBehavior(b[0]);
    handler.AddBehavior(b[2]);
    handler.GetFirstBehavior()->RemoveBehavior(b[0]);
    EXPECT_EQ(Chain(handler), (Chain_t{b[1], b[2]}));
    delete b[0];
}

TEST_F(BehaviorChain, InsertBeforeAndAfterAnExistingBehaviour) {
    auto* front = new Tracked(&deleted, 10);
    auto* middle = new Tracked(&deleted, 11);
    auto* back = new Tracked(&deleted, 12);
    b[0]->InsertBehaviorBefore(front, b[0]);  // becomes the handler's first
    b[0]->InsertBehaviorAfter(middle, b[0]);
    front->InsertBehaviorAfter(back, b[2]);
    EXPECT_EQ(Chain(handler), (Chain_t{front, b[0], middle, b[1], b[2], back}));

    // An existing behaviour that is not in the chain, or a behaviour already in it, changes
    // nothing.
    Tracked stranger(&deleted, 20);
    Tracked other(&deleted, 21);
    front->InsertBehaviorBefore(&other, &stranger);
    front->InsertBehaviorAfter(b[1], b[0]);
    front->AppendBehavior(b[0]);
    EXPECT_EQ(Chain(handler), (Chain_t{front, b[0], middle, b[1], b[2], back}));
}

TEST_F(BehaviorChain, DeletingTheHandlerDeletesTheWholeChain) {
    {
        REventHandler owner;
        for (int i = 5; i < 8; ++i) owner.AddBehavior(new Tracked(&deleted, i));
    }
    EXPECT_EQ(deleted, (std::vector<int>{5, 6, 7}));
}

TEST_F(BehaviorChain, DeletingABehaviourDeletesTheRestAndLeavesNoDanglingLink) {
    delete b[1];
    EXPECT_EQ(deleted, (std::vector<int>{1, 2}));
    EXPECT_EQ(Chain(handler), (Chain_t{b[0]}));

    delete b[0];
    EXPECT_EQ(handler.GetFirstBehavior(), nullptr);
}

}  // namespace
