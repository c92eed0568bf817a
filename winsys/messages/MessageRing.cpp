#include "winsys/messages/MessageRing.h"

namespace {

constexpr size_t kFirstCapacity = 64;

}  // namespace

void MessageRing::RemoveAt(size_t index) {
    if (index < count_ / 2) {
        for (size_t i = index; i > 0; --i) slots_[Slot(i)] = slots_[Slot(i - 1)];
        RemoveFirst();
        return;
    }
    for (size_t i = index; i + 1 < count_; ++i) slots_[Slot(i)] = slots_[Slot(i + 1)];
    --count_;
}

// The messages move to the start of a ring twice the size, in order.
void MessageRing::Grow() {
    size_t capacity = capacity_ == 0 ? kFirstCapacity : capacity_ * 2;
    auto slots = std::make_unique_for_overwrite<MSG[]>(capacity);
    for (size_t i = 0; i < count_; ++i) slots[i] = At(i);
    slots_ = std::move(slots);
    capacity_ = capacity;
    first_ = 0;
}
