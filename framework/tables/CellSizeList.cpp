/*
 * Stores row or column sizes under indexes that start at 1 and answers sums and offset lookups.
 * Equal sizes are handled by plain arithmetic; mixed ones use running sums, built when first
 * needed.
 */
#include "framework/tables/CellSizeList.h"

#include <algorithm>

void CellSizeList::Insert(int32_t index, int32_t count, int16_t size) {
    // Count() + 1 is allowed and appends; other indexes outside the list change nothing.
    if (count < 1 || index < 1 || index > Count() + 1) return;
    if (sizes_.empty()) {
        commonSize_ = size;
        allEqual_ = true;
    } else if (size != commonSize_) {
        allEqual_ = false;
    }
    sizes_.insert(sizes_.begin() + (index - 1), static_cast<size_t>(count), size);
    Changed();
}

void CellSizeList::Delete(int32_t index, int32_t count) {
    if (count < 1 || index < 1 || int64_t{index} + count - 1 > Count()) return;
    sizes_.erase(sizes_.begin() + (index - 1), sizes_.begin() + (index - 1 + count));
    Changed();
    // Removing the odd sizes can make the list uniform again, so the flag is worked out afresh.
    commonSize_ = sizes_.empty() ? int16_t{0} : sizes_.front();
    allEqual_ = std::all_of(sizes_.begin(), sizes_.end(),
                            [this](int16_t size) { return size == commonSize_; });
}

void CellSizeList::BuildPrefix() {
    if (prefixValid_) return;
    // Entry i holds the sum of the first i sizes: 20, 30, 10 give 0, 20, 50, 60.
    prefix_.assign(sizes_.size() + 1, 0);
    hasNegative_ = false;
    for (size_t i = 0; i < sizes_.size(); ++i) {
        prefix_[i + 1] = prefix_[i] + sizes_[i];
        hasNegative_ = hasNegative_ || sizes_[i] < 0;
    }
    prefixValid_ = true;
}

int32_t CellSizeList::GetTotal() {
    // -1 marks a total not yet computed.
    if (total_ == -1) total_ = SumRange(1, Count());
    return total_;
}

int16_t CellSizeList::GetSize(int32_t index) const {
    if (index < 1 || index > Count()) return 0;
    return sizes_[static_cast<size_t>(index - 1)];
}

int32_t CellSizeList::SumRange(int32_t first, int32_t count) {
    if (count < 1) return 0;
    const int64_t from = std::max<int64_t>(first, 1);
    // The range is cut to the list: first -1 with count 4 sums cells 1 and 2.
    const int64_t to = std::min<int64_t>(int64_t{first} + count - 1, Count());
    if (from > to) return 0;
    if (allEqual_) return static_cast<int32_t>((to - from + 1) * commonSize_);
    BuildPrefix();
    return static_cast<int32_t>(prefix_[static_cast<size_t>(to)] -
                                prefix_[static_cast<size_t>(from - 1)]);
}

int32_t CellSizeList::FindIndex(int32_t offset) {
    if (sizes_.empty() || offset >= GetTotal()) return 0;
    if (allEqual_) {
        if (offset < 0 || commonSize_ <= 0) return 1;
        return offset / commonSize_ + 1;
    }
    BuildPrefix();
    // With negative sizes the sums are not in order, which rules out a binary search.
    if (hasNegative_) {
        int64_t sum = 0;
        for (int32_t i = 1; i <= Count(); ++i) {
            sum += sizes_[static_cast<size_t>(i - 1)];
            if (sum > offset) return i;
        }
        return 0;
    }
    // Running sums grow: the first that exceeds offset.
    auto found = std::upper_bound(prefix_.begin() + 1, prefix_.end(), int64_t{offset});
    // An offset on a border belongs to the next cell: with 20, 30, 10, offset 20 finds cell 2.
    return found == prefix_.end() ? 0 : static_cast<int32_t>(found - prefix_.begin());
}
