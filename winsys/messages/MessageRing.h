#pragma once
#include <cstddef>
#include <memory>

#include "winsys/api/WinUser.h"

// Internal to winsys: the messages of one kind in the order they came, in a ring that
// doubles when full and is never given back, so that a queue in steady use allocates
// nothing. Removing the first message is the common case; a filtered look may remove one
// from the middle, and the gap is closed from the nearer end.
class MessageRing {
public:
    bool IsEmpty() const { return count_ == 0; }
    size_t Count() const { return count_; }
    const MSG& At(size_t index) const { return slots_[Slot(index)]; }
    MSG& At(size_t index) { return slots_[Slot(index)]; }

    void Append(const MSG& message) { AppendSlot() = message; }
    // A new last message for the caller to fill in place: filling it field by field
    // spares a copy of a record just written.
    MSG& AppendSlot() {
        if (count_ == capacity_) Grow();
        return slots_[Slot(count_++)];
    }
    void RemoveFirst() {
        first_ = Slot(1);
        --count_;
    }
    void RemoveAt(size_t index);
    void Clear() { first_ = count_ = 0; }

private:
    size_t Slot(size_t index) const { return (first_ + index) & (capacity_ - 1); }
    void Grow();

    std::unique_ptr<MSG[]> slots_;
    size_t capacity_ = 0;  // zero or a power of two
    size_t first_ = 0;
    size_t count_ = 0;
};
