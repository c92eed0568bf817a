/*
 * Checks PointerList, a growable list of untyped pointers indexed from 1, and its iterator. Most
 * tests use small integers as items, so whole lists can be compared as numbers without allocating
 * objects. Insertions and removals at bad positions are ignored and reads there answer null, while
 * SetAt raises a failure. The later tests change a list while it is being walked or disposed,
 * where the order of steps matters most.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/containers/PointerList.h"
#include "foundation/failure/Failure.h"
#include "tests/support/foundation/FailureTestHelpers.h"

namespace {

// Items are small integers disguised as pointers; 0 is the null item.
void* Item(intptr_t n) {
    return reinterpret_cast<void*>(n);
}
intptr_t Number(void* item) {
    return reinterpret_cast<intptr_t>(item);
}

using V = std::vector<intptr_t>;

// Builds the list by appending, so the numbers keep their order.
PointerList ListOf(std::initializer_list<intptr_t> numbers) {
    PointerList list;
    for (intptr_t n : numbers) list.Append(Item(n));
    return list;
}

V Numbers(const PointerList& list) {
    V numbers;
    for (int32_t i = 1; i <= list.Count(); ++i) numbers.push_back(Number(list.At(i)));
    return numbers;
}

bool IsEven(void* item, void*) {
    return Number(item) % 2 == 0;
}

}  // namespace

TEST(PointerList, InsertionsOutsideTheValidRangeAreIgnored) {
    PointerList list = ListOf({1, 2});
    // For two items InsertAt accepts positions 1 to 3 and InsertAfter accepts 0 to 2; these four
    // calls fall just outside.
    list.InsertAt(4, Item(9));
    list.InsertAt(0, Item(9));
    list.InsertAfter(-1, Item(9));
    list.InsertAfter(3, Item(9));
    EXPECT_EQ(Numbers(list), (V{1, 2}));
    // Position 0 puts 5 in front, giving 5, 1, 2. Then 6 goes after the third item, 7 moves into
    // second place and Push adds 8 at the end.
    list.InsertAfter(0, Item(5));
    list.InsertAfter(3, Item(6));
    list.InsertAt(2, Item(7));
    list.Push(Item(8));
    EXPECT_EQ(Numbers(list), (V{5, 7, 1, 2, 6, 8}));
}

TEST(PointerList, ReadsOutsideTheListAnswerNull) {
    PointerList list;
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.Last(), nullptr);
    EXPECT_EQ(list.PopFirst(), nullptr);
    EXPECT_EQ(list.PopLast(), nullptr);
    list = ListOf({1, 2, 3});
    EXPECT_EQ(list.At(0), nullptr);
    EXPECT_EQ(list.At(4), nullptr);
    EXPECT_EQ(list.IndexOf(Item(4)), 0);
    EXPECT_EQ(list.IndexOf(Item(3)), 3);
    EXPECT_EQ(list.FirstObject<int>(), Item(1));
    EXPECT_EQ(list.LastObject<int>(), Item(3));
    // Popping takes one item from each end, which leaves only the middle one.
    EXPECT_EQ(Number(list.PopFirst()), 1);
    EXPECT_EQ(Number(list.PopLast()), 3);
    EXPECT_EQ(Numbers(list), (V{2}));
}

TEST(PointerList, SetAtOutsideTheListFailsWithBadIndex) {
    PointerList list = ListOf({1, 2});
    // 0 and 3 are the nearest positions outside a list of two.
    EXPECT_EQ(RaisedCode([&] { list.SetAt(0, Item(9)); }), kFailBadIndex);
    EXPECT_EQ(RaisedCode([&] { list.SetAt(3, Item(9)); }), kFailBadIndex);
    EXPECT_EQ(RaisedCode([&] { list.SetAt(2, Item(9)); }), 0);
    EXPECT_EQ(Numbers(list), (V{1, 9}));
    list.SetAt(5, Item(9));  // with no frame installed the raise returns
    EXPECT_EQ(Numbers(list), (V{1, 9}));
}

TEST(PointerList, SetAtGrowingPadsWithNullAndRoundsTheCapacity) {
    struct Watched : PointerList {
        // Counts notifications, so the test can tell how many calls changed the list.
        void DidChange() override { ++changes; }
        int changes = 0;
    } list;
    list.SetAtGrowing(0, Item(1));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.changes, 0);

    // Places 1 to 24 are filled with null, and the capacity rounds 25 up to 30; index 31 later
    // rounds up to 40.
    list.SetAtGrowing(25, Item(7));
    EXPECT_EQ(list.Count(), 25);
    EXPECT_EQ(list.Capacity(), 30);
    for (int32_t i = 1; i <= 24; ++i) ASSERT_EQ(list.At(i), nullptr) << i;
    EXPECT_EQ(Number(list.At(25)), 7);
    list.SetAtGrowing(3, Item(3));
    EXPECT_EQ(Number(list.At(3)), 3);
    list.SetAtGrowing(31, Item(31));
    EXPECT_EQ(list.Capacity(), 40);
    // One notification for each successful store, at 25, 3 and 31. The padding adds none, and
    // neither does the rejected index 0.
    EXPECT_EQ(list.changes, 3);
}

TEST(PointerList, GrowsByTheStepAndReservesExactly) {
    PointerList list;
    std::vector<int32_t> capacities;
    for (intptr_t n = 1; n <= 32; ++n) {
        list.Append(Item(n));
        if (capacities.empty() || capacities.back() != list.Capacity())
            capacities.push_back(list.Capacity());
    }
    // The 32nd item no longer fits in 31 places, which causes the last step to 42.
    EXPECT_EQ(capacities, (std::vector<int32_t>{10, 20, 31, 42}));
    // Reserve can also shrink: 35 still holds the 32 items, so the block is cut to that size. A
    // request for 3 would not hold them and changes nothing.
    list.Reserve(35);
    EXPECT_EQ(list.Capacity(), 35);
    list.Reserve(3);
    EXPECT_EQ(list.Capacity(), 35);
    list.Clear();
    EXPECT_EQ(list.Capacity(), 0);
}

TEST(PointerList, RemovesByIndexItemAndPredicate) {
    PointerList list = ListOf({1, 2, 3, 2, 4, 5, 6});
    list.RemoveAt(0);
    list.RemoveAt(8);
    // Only the first of the two 2s goes; the one after 3 stays.
    list.Remove(Item(2));
    list.Remove(Item(9));
    EXPECT_EQ(Numbers(list), (V{1, 3, 2, 4, 5, 6}));
    // This takes the remaining 2 and stops there, while RemoveIf below takes both 4 and 6.
    list.RemoveFirstIf(IsEven, nullptr);
    EXPECT_EQ(Numbers(list), (V{1, 3, 4, 5, 6}));
    list.RemoveIf(IsEven, nullptr);
    EXPECT_EQ(Numbers(list), (V{1, 3, 5}));
    list.RemoveRange(2, 10);
    EXPECT_EQ(Numbers(list), (V{1}));
    list = ListOf({2, 4, 6});
    // Adjacent matches test the step after a removal: moving on at once would skip 4, which has
    // just slid into first place.
    list.RemoveIf(IsEven, nullptr);
    EXPECT_EQ(list.Count(), 0);
}

TEST(PointerList, ForEachVisitsItemsAppendedDuringTheWalk) {
    PointerList list = ListOf({1, 2});
    // The callback takes a single untyped argument, so the list and the record of visits travel
    // together in one struct.
    struct Walk {
        PointerList* list;
        V seen;
    } walk{&list, {}};
    list.ForEach(
        [](void* item, void* data) {
            auto* walk = static_cast<Walk*>(data);
            walk->seen.push_back(Number(item));
            // Items 1 and 2 append 3 and 4, and those append nothing, so the walk ends after four
            // visits.
            if (Number(item) < 3) walk->list->Append(Item(Number(item) + 2));
        },
        &walk);
    EXPECT_EQ(walk.seen, (V{1, 2, 3, 4}));

    intptr_t limit = 2;
    auto above = [](void* item, void* data) {
        return Number(item) > *static_cast<intptr_t*>(data);
    };
    EXPECT_EQ(Number(list.FindIf(above, &limit)), 3);
    limit = 9;
    EXPECT_EQ(list.FindIf(above, &limit), nullptr);
}

TEST(PointerList, CloneMapAndInsertRangeCopyEntries) {
    PointerList list = ListOf({1, 2, 3});
    PointerList copy = list.Clone();
    list.RemoveAt(1);
    EXPECT_EQ(Numbers(copy), (V{1, 2, 3}));
    PointerList doubled = copy.Map([](void* item) { return Item(Number(item) * 2); });
    EXPECT_EQ(Numbers(doubled), (V{2, 4, 6}));

    // Only items 2 and 3 exist from position 2 on, so the requested five shrink to two.
    doubled.InsertRange(copy, 2, 5, 2);
    EXPECT_EQ(Numbers(doubled), (V{2, 2, 3, 4, 6}));
    // The source is the list being changed; the three items must be taken as they were before the
    // insertion shifts them.
    copy.InsertRange(copy, 1, 3, 2);
    EXPECT_EQ(Numbers(copy), (V{1, 1, 2, 3, 2, 3}));
}

namespace {

struct Owner;
struct Child {
    Owner* owner;
    intptr_t number;
};
struct Owner {
    PointerList children;
    // Numbers in the order of disposal, so a skipped or repeated child is visible.
    V disposed;
};

// A child that takes itself off its owner's list when disposed, as objects often do.
void DisposeChild(void* item) {
    auto* child = static_cast<Child*>(item);
    // The disposer changes the very list that is calling it, so list code may not rely on its
    // count or indexes staying the same across this call.
    child->owner->children.Remove(child);
    child->owner->disposed.push_back(child->number);
}

}  // namespace

TEST(PointerList, DisposeAllHandsOverEveryItemEvenWhenDisposersUnlinkThemselves) {
    Owner owner;
    Child children[4] = {{&owner, 1}, {&owner, 2}, {&owner, 3}, {&owner, 4}};
    for (Child& child : children) owner.children.Append(&child);

    // Position 5 is past the end, so nothing is disposed.
    owner.children.DisposeAt(DisposeChild, 5);
    owner.children.DisposeAt(DisposeChild, 2);
    EXPECT_EQ(owner.disposed, (V{2}));
    // Exactly one entry is gone, although both the list and the child take part in the removal.
    EXPECT_EQ(owner.children.Count(), 3);

    // Children 1, 3 and 4 remain. Stepping an index forward while each child unlinks itself would
    // pass over 3, so the recorded order proves that none is missed.
    owner.children.DisposeAll(DisposeChild);
    EXPECT_EQ(owner.disposed, (V{2, 1, 3, 4}));
    EXPECT_EQ(owner.children.Count(), 0);
    EXPECT_EQ(owner.children.Capacity(), 0);
}

TEST(PointerListIterator, WalksFromTheRightPlace) {
    PointerList list = ListOf({1, 2, 3, 4});
    auto walk = [&](const PointerList* walked, bool backwards, void* start) {
        V seen;
        // A null start means the whole list from the end that suits the direction. A start item
        // that is not in the list, or a null list, gives an empty walk.
        PointerListIterator it(walked, backwards, start);
        for (void* item = it.First(); it.More(); item = it.Next()) seen.push_back(Number(item));
        return seen;
    };
    EXPECT_EQ(walk(&list, false, nullptr), (V{1, 2, 3, 4}));
    EXPECT_EQ(walk(&list, true, nullptr), (V{4, 3, 2, 1}));
    EXPECT_EQ(walk(&list, false, Item(3)), (V{3, 4}));
    EXPECT_EQ(walk(&list, true, Item(2)), (V{2, 1}));
    EXPECT_EQ(walk(&list, false, Item(9)), V{});
    EXPECT_EQ(walk(nullptr, false, nullptr), V{});
    PointerList empty;
    EXPECT_EQ(walk(&empty, true, nullptr), V{});
    PointerListIterator it(&empty, false);
    EXPECT_EQ(it.First(), nullptr);
}

TEST(PointerListIterator, BackwardsWalkSurvivesRemovingTheVisitedItem) {
    PointerList list = ListOf({1, 2, 3, 4, 5});
    V seen;
    PointerListIterator it(&list, true);
    for (void* item = it.First(); it.More(); item = it.Next()) {
        seen.push_back(Number(item));
        // Remove searches by value, and the items are distinct, so it takes exactly the visited
        // one. Those behind it have been seen already, and the items still to come keep their
        // positions.
        if (Number(item) % 2 == 1) list.Remove(item);
    }
    EXPECT_EQ(seen, (V{5, 4, 3, 2, 1}));
    EXPECT_EQ(Numbers(list), (V{2, 4}));
}
