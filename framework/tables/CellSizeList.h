#pragma once
#include <cstdint>
#include <vector>

// The sizes of a table's columns or rows, indexed from 1. While every entry has one size
// the all-equal flag is set and geometry is arithmetic. Otherwise positions come from
// prefix sums that are rebuilt on the first request after a change, so a lookup costs a
// binary search instead of a walk; the answers are those of walking the sizes in order
// (a list holding a negative size, where running sums do not grow, is walked).
class CellSizeList {
public:
    // Does nothing; the list starts empty and all-equal.
    virtual void Init() {}
    // count entries of size before index; index count + 1 appends, other indexes outside
    // 1..count + 1 and counts below 1 insert nothing.
    virtual void Insert(int32_t index, int32_t count, int16_t size);
    // Entries index..index + count - 1; nothing unless they all exist.
    virtual void Delete(int32_t index, int32_t count);
    // The first index whose running sum exceeds offset (a boundary pixel belongs to the
    // next entry, a negative offset to entry 1); 0 when offset >= the total or the list is
    // empty.
    virtual int32_t FindIndex(int32_t offset);
    // 0 outside 1..count.
    virtual int16_t GetSize(int32_t index) const;
    // The sum of entries first..first + count - 1 (those that exist); 0 when count < 1.
    virtual int32_t SumRange(int32_t first, int32_t count);
    virtual ~CellSizeList() = default;

    bool IsUniform() const { return allEqual_; }
    int16_t GetCommonSize() const { return commonSize_; }
    int32_t GetTotal();
    int32_t Count() const { return static_cast<int32_t>(sizes_.size()); }
    // Where entry index starts: the sum of the entries before it.
    int32_t GetStart(int32_t index) { return SumRange(1, index - 1); }

private:
    void Changed() {
        total_ = -1;
        prefixValid_ = false;
    }
    // Makes prefix_[i] the sum of the first i entries.
    void BuildPrefix();

    std::vector<int16_t> sizes_;
    std::vector<int64_t> prefix_;
    bool prefixValid_ = false;
    bool hasNegative_ = false;
    int32_t total_ = -1;
    bool allEqual_ = true;
    int16_t commonSize_ = 0;
};
