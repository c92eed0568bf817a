/*
 * Stores byte copies of records and finds them again by hash. FindOrAdd walks a bucket's chain
 * and, on a miss, takes room from Place, which cuts entries off the last block. Init replaces the
 * buckets alone, while the destructor frees the blocks too. Init must succeed before a record can
 * be stored, and First must precede Next, as both move one shared cursor.
 */
#include "scene/tree/PooledHashTable.h"

#include <bit>
#include <cstring>

#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"

namespace {

constexpr uint64_t kEntryAlignment = alignof(PooledRecord);

// In 64 bits, so that a size near the 32-bit limit cannot wrap to a small one.
uint64_t RoundUpToEntry(uint64_t size) {
    // With 8-byte pointers this adds 7 and clears the low three bits: 20 becomes 24, and 24 stays
    // 24.
    return (size + (kEntryAlignment - 1)) & ~(kEntryAlignment - 1);
}

}  // namespace

PooledHashTable::PooledHashTable(uint32_t blockSize) : blockSize_(blockSize) {}

PooledHashTable::~PooledHashTable() {
    FreeBuckets();
    for (Block* block = firstBlock_; block != nullptr;) {
        Block* next = block->next;
        FreeMemory(block);
        block = next;
    }
}

int32_t PooledHashTable::Init(int32_t n) {
    if (n < 1) return kFailGeneral;
    // A power of two lets the mask stand in for a modulo: n = 5 gives 8 buckets and mask 7, so
    // hash 13 lands in bucket 5.
    const uint32_t count = std::bit_ceil(static_cast<uint32_t>(n));
    FreeBuckets();
    void* array = nullptr;
    if (CatchFailure([&] { array = AllocateClearedArray(count, sizeof(PooledRecord*)); }) ||
        array == nullptr)
        return kFailGeneral;
    buckets_ = static_cast<PooledRecord**>(array);
    bucketCount_ = count;
    mask_ = count - 1;
    bucketEnd_ = buckets_ + count;
    inserted_ = 0;
    found_ = 0;
    return 0;
}

void PooledHashTable::FreeBuckets() {
    FreeMemory(buckets_);
    buckets_ = nullptr;
    bucketCount_ = 0;
    mask_ = 0;
    bucketEnd_ = nullptr;
    cursorEntry_ = nullptr;
    cursorBucket_ = nullptr;
}

PooledRecord* PooledHashTable::FindOrAdd(const PooledRecord* key) {
    if (buckets_ == nullptr) return nullptr;
    // slot is the address of the pointer that leads to an entry: first the bucket, then each link.
    // At the end of the chain it is where the new entry hangs, so an empty bucket needs no special
    // case.
    PooledRecord** slot = &buckets_[key->Hash() & mask_];
    for (; *slot != nullptr; slot = &(*slot)->link) {
        if ((*slot)->Equals(key) != 0) {
            ++found_;
            return *slot;
        }
    }
    const uint32_t size = key->Size();
    void* place = Place(size);
    if (place == nullptr) return nullptr;
    std::memcpy(place, key, size);
    auto* entry = static_cast<PooledRecord*>(place);
    // The copied bytes include the key's own link, which would run the chain into foreign records.
    entry->link = nullptr;
    *slot = entry;
    ++inserted_;
    return entry;
}

// Room for a record of `size` bytes at the free pointer, or at the start of a new block
// when the last block has no room strictly beyond it.
void* PooledHashTable::Place(uint32_t size) {
    const uint64_t taken = RoundUpToEntry(size);
    if (size < sizeof(PooledRecord) || blockSize_ < sizeof(Block) ||
        taken > blockSize_ - sizeof(Block)) {
        RaiseFailure(kFailGeneral);
        return nullptr;
    }
    // With 64-byte blocks, an 8-byte header and 24-byte records, the second record ends at 56 and
    // the third opens a new block.
    if (lastBlock_ == nullptr || used_ + taken >= blockSize_) {
        auto* block = static_cast<Block*>(AllocateZeroed(blockSize_));
        if (block == nullptr) return nullptr;
        block->next = nullptr;
        (lastBlock_ != nullptr ? lastBlock_->next : firstBlock_) = block;
        lastBlock_ = block;
        free_ = reinterpret_cast<uint8_t*>(block + 1);
        used_ = sizeof(Block);
    }
    void* place = free_;
    free_ += taken;
    used_ += static_cast<uint32_t>(taken);
    return place;
}

PooledRecord* PooledHashTable::First() {
    if (buckets_ == nullptr) return nullptr;
    return HeadFrom(buckets_);
}

PooledRecord* PooledHashTable::Next() {
    if (cursorEntry_ == nullptr) return nullptr;
    if (cursorEntry_->link != nullptr) return cursorEntry_ = cursorEntry_->link;
    return HeadFrom(cursorBucket_ + 1);
}

// The head of the first non-empty bucket from `bucket` on, which becomes the cursor.
PooledRecord* PooledHashTable::HeadFrom(PooledRecord** bucket) {
    while (bucket < bucketEnd_ && *bucket == nullptr) ++bucket;
    cursorBucket_ = bucket;
    cursorEntry_ = bucket < bucketEnd_ ? *bucket : nullptr;
    return cursorEntry_;
}
