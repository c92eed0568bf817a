#include "winsys/messages/MessageRing.h"

namespace {

constexpr size_t kFirstCapacity = 64;

}  // namespace

void MessageRing::Append(const MSG& message) {
    if (count_ == capacity_) Grow();
    slots_[Slot(count_)] = message;
    ++count_;
}

MSG MessageRing::TakeFirst() {
    MSG first = slots_[first_];
    first_ = Slot(1);
    --count_;
    return first;
}

MSG MessageRing::TakeAt(size_t index) {
    MSG taken = At(index);
    if (index < count_ / 2) {
        for (size_t i = index; i > 0; --i) slots_[Slot(i)] = slots_[Slot(i - 1)];
        first_ = Slot(1);
    } else {
        for (size_t i = index; i + 1 < count_; ++i) slots_[Slot(i)] = slots_[Slot(i + 1)];
    }
    --count_;
    return taken;
}

// The messages move to the start of a ring twice the size, in order.
void MessageRing::Grow() {
    size_t capacity = capacity_ == 0 ? kFirstCapacity : capacity_ * 2;
    auto slots = std::make_unique<MSG[]>(capacity);
    for (size_t i = 0; i < count_; ++i) slots[i] = At(i);
    slots_ = std::move(slots);
    capacity_ = capacity;
    first_ = 0;
}
