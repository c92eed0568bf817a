/*
 * Keeps pointers in a SlotBlock and shifts or copies only those pointers, not what they point to.
 * Searches by item answer 0 when nothing matches, an index that removal ignores, so the result of
 * IndexOf can go straight into RemoveAt. Apart from the disposers, callbacks run against the live
 * list, so those walks read the count and the block afresh at each step. The iterator likewise
 * stores an index rather than an address.
 */
#include "foundation/containers/PointerList.h"

#include <utility>

#include "foundation/failure/Failure.h"

PointerList::PointerList(PointerList&& other) noexcept
    : block_(std::exchange(other.block_, SlotBlock{})) {}

PointerList& PointerList::operator=(PointerList&& other) noexcept {
    if (this == &other) return *this;
    block_.Free();
    block_ = std::exchange(other.block_, SlotBlock{});
    return *this;
}

void PointerList::SetAt(int32_t i, void* item) {
    if (i < 1 || i > block_.count) {
        RaiseFailure(kFailBadIndex, 0);
        return;
    }
    Items()[i - 1] = item;
}

void PointerList::SetAtGrowing(int32_t i, void* item) {
    if (i <= 0) return;
    if (i > block_.capacity) {
        // The shortfall is rounded up to tens: index 25 with capacity 10 is short by 15, so 20 are
        // added and the capacity becomes 30. The 64-bit sum lets SetCapacity refuse a size beyond
        // its limit.
        int64_t shortfall = int64_t{i} - block_.capacity;
        int64_t rounded = (shortfall + 9) / 10 * 10;
        if (!block_.SetCapacity(block_.capacity + rounded, kStride)) return;
    }
    while (block_.count < i) Items()[block_.count++] = nullptr;
    SetAt(i, item);
    // Runs for a plain replacement too, but not when the growth failed.
    DidChange();
}

void PointerList::InsertAt(int32_t i, void* item) {
    if (i < 1 || i > block_.count + 1) return;
    if (!block_.GrowWhenFull(kStride) || !block_.OpenGap(i, 1, kStride)) return;
    Items()[i - 1] = item;
}

void PointerList::Push(void* item) {
    if (!block_.GrowWhenFull(kStride)) return;
    Items()[block_.count++] = item;
}

void PointerList::InsertAfter(int32_t i, void* item) {
    if (i < 0 || i > block_.count) return;
    InsertAt(i + 1, item);
}

void PointerList::InsertRange(const PointerList& other, int32_t first, int32_t n, int32_t at) {
    block_.InsertRange(other.block_, first, n, at, kStride);
}

void PointerList::RemoveRange(int32_t i, int32_t n) {
    if (i < 1 || i > block_.count || n <= 0) return;
    if (n > block_.count - i + 1) n = block_.count - i + 1;
    block_.CloseGap(i, n, kStride);
}

void* PointerList::PopFirst() {
    void* item = First();
    // Ignored on an empty list. Otherwise the later entries all move down, unlike in PopLast,
    // which only lowers the count.
    RemoveAt(1);
    return item;
}

void* PointerList::PopLast() {
    if (block_.count == 0) return nullptr;
    return Items()[--block_.count];
}

int32_t PointerList::IndexOf(const void* item) const {
    void** items = Items();
    for (int32_t i = 0; i < block_.count; ++i) {
        if (items[i] == item) return i + 1;
    }
    return 0;
}

void PointerList::ForEach(Function function, void* userData) const {
    for (int32_t i = 1; i <= block_.count; ++i) function(Items()[i - 1], userData);
}

void* PointerList::FindIf(Predicate predicate, void* userData) const {
    for (int32_t i = 1; i <= block_.count; ++i) {
        void* item = Items()[i - 1];
        if (predicate(item, userData)) return item;
    }
    return nullptr;
}

void PointerList::RemoveIf(Predicate predicate, void* userData) {
    // Running from the end, a removal here shifts only entries already tested, so none is skipped.
    for (int32_t i = block_.count; i >= 1; --i) {
        // The predicate may itself have shortened the list.
        if (i > block_.count) continue;
        if (predicate(Items()[i - 1], userData)) RemoveAt(i);
    }
}

void PointerList::RemoveFirstIf(Predicate predicate, void* userData) {
    for (int32_t i = 1; i <= block_.count; ++i) {
        if (predicate(Items()[i - 1], userData)) {
            RemoveAt(i);
            return;
        }
    }
}

PointerList PointerList::Clone() const {
    PointerList copy;
    // The clone points to the same items. An empty source fails the range check and leaves the
    // copy empty.
    copy.InsertRange(*this, 1, block_.count, 1);
    return copy;
}

PointerList PointerList::Map(Mapping function) const {
    PointerList mapped;
    mapped.Reserve(block_.count);
    for (int32_t i = 1; i <= block_.count; ++i) mapped.Push(function(Items()[i - 1]));
    return mapped;
}

void PointerList::DisposeAll(Disposer function) {
    // The local list takes over the block and frees it on return. Items a disposer adds to this
    // list go into a new block and are not disposed of here.
    PointerList doomed(std::move(*this));
    for (int32_t i = 1; i <= doomed.Count(); ++i) function(doomed.At(i));
}

void PointerList::DisposeAt(Disposer function, int32_t i) {
    if (i < 1 || i > block_.count) return;
    // Off the list first, so that a disposer that unlinks its item removes nothing else.
    void* item = Items()[i - 1];
    RemoveAt(i);
    function(item);
}

void PointerList::Reserve(int32_t n) {
    // Tests the count, not the capacity, so it can also give room back: count 3, capacity 30 and n
    // = 5 leave capacity 5.
    if (block_.count < n) block_.SetCapacity(n, kStride);
}

void PointerListIterator::Init(const PointerList* list, bool backwards, void* startItem) {
    list_ = list;
    backwards_ = backwards;
    int32_t count = list == nullptr ? 0 : list->Count();
    if (startItem == nullptr) {
        index_ = backwards ? count : 1;
        return;
    }
    index_ = list == nullptr ? 0 : list->IndexOf(startItem);
    // For a missing item, count + 1 ends a forward walk at once, as 0 does a backward one.
    if (index_ == 0 && !backwards) index_ = count + 1;
}

void* PointerListIterator::First() const {
    return list_ == nullptr ? nullptr : list_->At(index_);
}

void* PointerListIterator::Next() {
    index_ += backwards_ ? -1 : 1;
    return First();
}

bool PointerListIterator::More() const {
    if (list_ == nullptr) return false;
    // There is no upper bound: if removals leave the index above the count, At gives null until
    // the walk is back inside. Test More, not the item, for the end.
    if (backwards_) return index_ > 0;
    return index_ <= list_->Count();
}
