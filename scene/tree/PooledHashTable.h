#pragma once
#include <cstdint>
#include <type_traits>

struct PooledRecord;

// The operations of one kind of record, kept in a static table that each record of the
// kind points to.
struct PooledRecordClass {
    uint32_t (*Hash)(const PooledRecord* record);
    // Non-zero when `entry` has the key of `key`. The stored entry may be updated here
    // (a vertex adding up the normals of the facets that share it).
    int32_t (*Equals)(PooledRecord* entry, const PooledRecord* key);
    uint32_t (*Size)(const PooledRecord* record);
};

// The head of every record. A record is a trivially copyable struct that starts with this
// head and is stored as a byte copy, so it owns nothing that a copy would share or leak.
struct PooledRecord {
    uint32_t Hash() const { return classTable->Hash(this); }
    int32_t Equals(const PooledRecord* key) { return classTable->Equals(this, key); }
    uint32_t Size() const { return classTable->Size(this); }

    const PooledRecordClass* classTable;
    PooledRecord* link;  // the next entry of the bucket
};

// The Size operation of a record type whose records all have the type's size.
template <typename Record>
uint32_t RecordTypeSize(const PooledRecord*) {
    static_assert(std::is_base_of_v<PooledRecord, Record> && std::is_trivially_copyable_v<Record>);
    static_assert(alignof(Record) <= alignof(PooledRecord), "entries are pointer-aligned");
    return sizeof(Record);
}

// A hash set of records: buckets of a power-of-two count chaining their entries in
// insertion order, and entries copied into blocks of a size fixed at construction. Single
// entries are never removed; the blocks go as a whole with the table.
//
// Init sizes the buckets: the smallest power of two not below n, for n of at least 1;
// -1 for a smaller n (nothing changes) and when the array cannot be had (the table is
// left without buckets). Init again empties the buckets but keeps the blocks, so entries
// found before stay readable until the table goes.
//
// FindOrAdd answers the first entry of the key's bucket whose Equals accepts the key, or
// else a copy of the key; none without buckets. The copy's link is the table's own, so a
// key's link field is never followed. A record larger than a block less its header, or
// smaller than PooledRecord, raises -1 and nothing is stored; a block that cannot be had
// raises the allocator's -108. Entries stay where they were put: each one takes its size
// rounded up to a pointer, so every entry is pointer-aligned.
//
// First and Next visit the entries bucket by bucket, each chain in insertion order.
class PooledHashTable {
public:
    explicit PooledHashTable(uint32_t blockSize);
    ~PooledHashTable();
    PooledHashTable(const PooledHashTable&) = delete;
    PooledHashTable& operator=(const PooledHashTable&) = delete;

    int32_t Init(int32_t n);
    PooledRecord* FindOrAdd(const PooledRecord* key);
    PooledRecord* First();
    PooledRecord* Next();

    uint32_t GetBucketCount() const { return bucketCount_; }
    // Entries added, and insertions that found an equal entry, since Init.
    uint32_t GetInsertedCount() const { return inserted_; }
    uint32_t GetFoundCount() const { return found_; }

private:
    struct Block {
        Block* next;
    };

    void FreeBuckets();
    void* Place(uint32_t size);
    PooledRecord* HeadFrom(PooledRecord** bucket);

    PooledRecord** buckets_ = nullptr;
    uint32_t bucketCount_ = 0;
    uint32_t mask_ = 0;
    Block* firstBlock_ = nullptr;
    Block* lastBlock_ = nullptr;
    uint8_t* free_ = nullptr;
    uint32_t used_ = 0;  // bytes used in the last block, its header included
    uint32_t blockSize_;
    uint32_t inserted_ = 0;
    uint32_t found_ = 0;
    PooledRecord* cursorEntry_ = nullptr;
    PooledRecord** cursorBucket_ = nullptr;
    PooledRecord** bucketEnd_ = nullptr;
};
