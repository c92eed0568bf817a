/*
 * Checks a hash table that copies variable-sized records into memory blocks and chains them by
 * bucket. Test records supply their own hash, equality and size through a class table, so a test
 * can pick the bucket and the space an entry takes. Init must succeed before FindOrAdd can store
 * anything, and First and Next then walk the buckets with a cursor kept in the table. The later
 * tests cover block limits, failed allocations and a repeated Init.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include "foundation/memory/Memory.h"
#include "scene/tree/PooledHashTable.h"
#include "tests/support/foundation/FailureTestHelpers.h"

namespace {

// A record whose hash is given, so that a test chooses its bucket. Equals counts on the
// entry the keys it accepted.
struct KeyRecord : PooledRecord {
    uint32_t hash;
    int32_t key;
    int32_t accepted;
    int32_t payload;
};

// The table is built without these functions and reaches them through the record's classTable.
// Equality compares keys and ignores the hash; the count rises on the stored entry, not on the key
// passed in.
const PooledRecordClass kKeyClass = {
    [](const PooledRecord* record) { return static_cast<const KeyRecord*>(record)->hash; },
    [](PooledRecord* entry, const PooledRecord* key) -> int32_t {
        auto* stored = static_cast<KeyRecord*>(entry);
        if (stored->key != static_cast<const KeyRecord*>(key)->key) return 0;
        ++stored->accepted;
        return 1;
    },
    RecordTypeSize<KeyRecord>,
};

KeyRecord Key(int32_t key, uint32_t hash, int32_t payload = 0) {
    KeyRecord record{};
    record.classTable = &kKeyClass;
    record.hash = hash;
    record.key = key;
    record.payload = payload;
    return record;
}

const KeyRecord* Added(PooledHashTable& table, const KeyRecord& key) {
    return static_cast<const KeyRecord*>(table.FindOrAdd(&key));
}

std::vector<int32_t> KeysInOrder(PooledHashTable& table) {
    std::vector<int32_t> keys;
    for (PooledRecord* entry = table.First(); entry != nullptr; entry = table.Next())
        keys.push_back(static_cast<const KeyRecord*>(entry)->key);
    return keys;
}

// A record that says its own size: the table copies that many bytes of it.
struct SizedRecord : PooledRecord {
    int32_t key;
    uint32_t size;
    uint8_t rest[512];
};

const PooledRecordClass kSizedClass = {
    [](const PooledRecord* record) {
        return static_cast<uint32_t>(static_cast<const SizedRecord*>(record)->key);
    },
    [](PooledRecord* entry, const PooledRecord* key) -> int32_t {
        return static_cast<SizedRecord*>(entry)->key == static_cast<const SizedRecord*>(key)->key;
    },
    [](const PooledRecord* record) { return static_cast<const SizedRecord*>(record)->size; },
};

const uint8_t* AddSized(PooledHashTable& table, int32_t key, uint32_t size) {
    // The size is what the record claims, not what it has. A claim larger than this local must be
    // refused before copying, or bytes beyond it would be read.
    SizedRecord record{};
    record.classTable = &kSizedClass;
    record.key = key;
    record.size = size;
    return reinterpret_cast<const uint8_t*>(table.FindOrAdd(&record));
}

class InjectedAllocationFailures {
public:
    explicit InjectedAllocationFailures(int32_t count) { SetPlatformAllocationFailures(count); }
    // Runs at the end of the scope, also when an ASSERT returns early, so later allocations are
    // not affected.
    ~InjectedAllocationFailures() { SetPlatformAllocationFailures(0); }
};

TEST(PooledHashTable, BucketCountIsTheSmallestPowerOfTwoNotBelowN) {
    struct Case {
        int32_t n;
        uint32_t buckets;
    };
    for (const Case& c : {Case{1, 1}, Case{2, 2}, Case{5, 8}, Case{8, 8}, Case{9, 16},
                          Case{1000, 1024}, Case{65537, 131072}}) {
        PooledHashTable table(4096);
        ASSERT_EQ(table.Init(c.n), 0) << c.n;
        EXPECT_EQ(table.GetBucketCount(), c.buckets) << c.n;
        // Hashes one bucket count apart share a chain; the last bucket is in use.
        Added(table, Key(1, c.buckets - 1));
        Added(table, Key(2, 0));
        Added(table, Key(3, c.buckets));
        Added(table, Key(4, 2 * c.buckets - 1));
        // For n = 5 there are 8 buckets: keys 2 and 3 (hashes 0 and 8) share bucket 0, keys 1 and
        // 4 (hashes 7 and 15) share bucket 7, hence 2, 3, 1, 4. A single bucket keeps the order of
        // adding.
        const std::vector<int32_t> expected =
            c.buckets == 1 ? std::vector<int32_t>{1, 2, 3, 4} : std::vector<int32_t>{2, 3, 1, 4};
        EXPECT_EQ(KeysInOrder(table), expected) << c.n;
    }
}

TEST(PooledHashTable, WithoutBucketsNothingIsFoundOrStored) {
    PooledHashTable table(4096);
    const KeyRecord key = Key(1, 1);
    EXPECT_EQ(table.FindOrAdd(&key), nullptr);
    EXPECT_EQ(table.First(), nullptr);
    EXPECT_EQ(table.Next(), nullptr);
    EXPECT_EQ(table.GetInsertedCount(), 0u);
}

TEST(PooledHashTable, CountsBelowOneAreRefusedAndChangeNothing) {
    PooledHashTable table(4096);
    ASSERT_EQ(table.Init(4), 0);
    const KeyRecord* entry = Added(table, Key(7, 3));
    for (int32_t n : {0, -1, std::numeric_limits<int32_t>::min()}) {
        EXPECT_EQ(table.Init(n), -1) << n;
        EXPECT_EQ(table.GetBucketCount(), 4u) << n;
        EXPECT_EQ(Added(table, Key(7, 3)), entry) << n;
    }
    PooledHashTable fresh(4096);
    EXPECT_EQ(fresh.Init(0), -1);
    EXPECT_EQ(fresh.GetBucketCount(), 0u);
}

TEST(PooledHashTable, ABucketArrayThatCannotBeHadLeavesNoBuckets) {
    PooledHashTable table(4096);
    ASSERT_EQ(table.Init(4), 0);
    Added(table, Key(1, 0));
    Added(table, Key(2, 0));
    // Puts the cursor on key 1 with key 2 next in the chain, so a cursor that outlived the buckets
    // would return an entry below.
    ASSERT_NE(table.First(), nullptr);
    {
        InjectedAllocationFailures failures(-1);
        EXPECT_EQ(table.Init(1024), -1);  // a bucket array too large for the pools
    }
    // Unlike a refused count, a failed allocation costs the old buckets too, and the table stores
    // nothing until an Init succeeds.
    EXPECT_EQ(table.GetBucketCount(), 0u);
    EXPECT_EQ(table.Next(), nullptr);  // the cursor went with the old buckets
    const KeyRecord key = Key(1, 0);
    EXPECT_EQ(table.FindOrAdd(&key), nullptr);
    ASSERT_EQ(table.Init(2), 0);
    EXPECT_NE(table.FindOrAdd(&key), nullptr);
}

TEST(PooledHashTable, AnEqualKeyFindsTheFirstEntryAndStoresNothing) {
    PooledHashTable table(4096);
    ASSERT_EQ(table.Init(8), 0);
    KeyRecord first = Key(7, 5, 100);
    const KeyRecord* entry = Added(table, first);
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(entry, &first);
    EXPECT_EQ(entry->payload, 100);
    first.payload = 1;  // the entry is a copy, not the key
    EXPECT_EQ(entry->payload, 100);

    EXPECT_EQ(Added(table, Key(7, 5, 200)), entry);
    EXPECT_EQ(entry->payload, 100);
    EXPECT_EQ(entry->accepted, 1);
    EXPECT_EQ(table.GetFoundCount(), 1u);
    EXPECT_EQ(table.GetInsertedCount(), 1u);
    EXPECT_EQ(KeysInOrder(table), std::vector<int32_t>{7});
}

TEST(PooledHashTable, AKeysLinkIsNeverFollowed) {
    PooledHashTable table(4096);
    ASSERT_EQ(table.Init(1), 0);
    KeyRecord stray = Key(9, 0);
    KeyRecord key = Key(1, 0);
    // Were the link copied with the record, key 9 would turn up in the chain. The entry starts
    // with a null link instead, and key 2 is appended behind it.
    key.link = &stray;
    const KeyRecord* entry = Added(table, key);
    EXPECT_EQ(entry->link, nullptr);
    EXPECT_EQ(KeysInOrder(table), std::vector<int32_t>{1});
    Added(table, Key(2, 0));
    EXPECT_EQ(KeysInOrder(table), (std::vector<int32_t>{1, 2}));
}

TEST(PooledHashTable, IterationGoesBucketByBucketEachChainInInsertionOrder) {
    struct Case {
        int32_t n;
        std::vector<KeyRecord> added;
        std::vector<int32_t> visited;
    };
    // With 4 buckets the hashes 3, 1, 7, 0, 1, 11 go to buckets 3, 1, 3, 0, 1, 3. Bucket 0 yields
    // key 4, bucket 1 keys 2 and 5, empty bucket 2 is passed over, and bucket 3 yields 1, 3 and 6.
    const std::vector<Case> cases = {
        {1, {Key(5, 5), Key(1, 0), Key(9, 9), Key(3, 3)}, {5, 1, 9, 3}},
        {4,
         {Key(1, 3), Key(2, 1), Key(3, 7), Key(4, 0), Key(5, 1), Key(6, 11)},
         {4, 2, 5, 1, 3, 6}},
        {8, {}, {}},
        {8, {Key(1, 7)}, {1}},
    };
    for (const Case& c : cases) {
        PooledHashTable table(4096);
        ASSERT_EQ(table.Init(c.n), 0);
        for (const KeyRecord& key : c.added) Added(table, key);
        EXPECT_EQ(KeysInOrder(table), c.visited) << c.n;
        EXPECT_EQ(table.Next(), nullptr) << "past the end";
        EXPECT_EQ(KeysInOrder(table), c.visited) << "First starts again";
    }
}

TEST(PooledHashTable, EntriesFollowEachOtherUntilABlockHasNoRoomStrictlyBeyond) {
    constexpr uint32_t kBlock = 256;  // 8 bytes of it are the block's header
    struct Case {
        uint32_t firstSize;
        uint32_t secondSize;
        bool secondFollows;  // else the second starts a new block
    };
    // A block has 248 bytes for entries. 24 + 216 = 240 stays below that and follows; 24 + 224 =
    // 248 would fill the block exactly and starts a new one. A single entry may still fill a fresh
    // block, as the 248-byte ones do.
    for (const Case& c : {Case{24, 24, true}, Case{20, 24, true}, Case{24, 216, true},
                          Case{24, 224, false}, Case{24, 248, false}, Case{248, 16, false}}) {
        PooledHashTable table(kBlock);
        ASSERT_EQ(table.Init(16), 0);
        const uint8_t* first = AddSized(table, 1, c.firstSize);
        const uint8_t* second = AddSized(table, 2, c.secondSize);
        ASSERT_NE(second, nullptr);
        // Sizes round up to a multiple of 8 to keep the next entry aligned: 20 takes (20 + 7) / 8
        // * 8 = 24 bytes.
        const uint32_t firstTakes = (c.firstSize + 7) / 8 * 8;
        EXPECT_EQ(second == first + firstTakes, c.secondFollows)
            << c.firstSize << " then " << c.secondSize;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(second) % alignof(PooledRecord), 0u);
    }
}

TEST(PooledHashTable, RecordsThatNoBlockCanHoldAreRefused) {
    PooledHashTable table(256);
    ASSERT_EQ(table.Init(16), 0);
    // 249 rounds up to 256, more than the 248 a block offers. 0xFFFFFFFC plus 7 wraps to 3 in 32
    // bits and rounds to 0, so a check of the rounded size alone would miss it. With 8-byte
    // pointers, 15 and 0 cannot hold the base record's link and class pointers.
    for (uint32_t size : {249u, 256u, 100000u, 0xFFFFFFFCu, 15u, 0u}) {
        EXPECT_EQ(RaisedCode([&] { AddSized(table, 1, size); }), -1) << size;
        EXPECT_EQ(AddSized(table, 1, size), nullptr) << "no frame to take the failure";
    }
    EXPECT_EQ(table.GetInsertedCount(), 0u);
    EXPECT_EQ(table.First(), nullptr);

    PooledHashTable tiny(4);  // smaller than a block's header
    ASSERT_EQ(tiny.Init(1), 0);
    EXPECT_EQ(RaisedCode([&] { AddSized(tiny, 1, 16); }), -1);
}

TEST(PooledHashTable, ABlockThatCannotBeHadRaisesAndStoresNothing) {
    PooledHashTable table(50000);
    ASSERT_EQ(table.Init(4), 0);
    const KeyRecord key = Key(1, 2);
    {
        // Init already has its bucket array, so the failure hits the block for the first entry. It
        // raises -108, against -1 for a record too large for its block.
        InjectedAllocationFailures failures(1);
        EXPECT_EQ(RaisedCode([&] { table.FindOrAdd(&key); }), -108);
    }
    EXPECT_EQ(table.GetInsertedCount(), 0u);
    EXPECT_EQ(table.First(), nullptr);
    EXPECT_NE(table.FindOrAdd(&key), nullptr);
    EXPECT_EQ(KeysInOrder(table), std::vector<int32_t>{1});
}

TEST(PooledHashTable, ManyEntriesOverManyBlocksAreEachKeptOnce) {
    constexpr int32_t kCount = 5000;
    PooledHashTable table(1000);
    ASSERT_EQ(table.Init(512), 0);
    std::vector<const KeyRecord*> entries;
    // An odd multiplier modulo 2^32 gives each i its own hash; 5000 entries in 512 buckets make
    // chains of about ten.
    for (int32_t i = 0; i < kCount; ++i)
        entries.push_back(Added(table, Key(i, static_cast<uint32_t>(i) * 2654435761u, i * 3)));
    // Looking up after the last insertion shows that entries keep their address while blocks are
    // added. The payload passed here is 0, so the check for key * 3 below also proves that a find
    // overwrites nothing.
    for (int32_t i = kCount - 1; i >= 0; --i)
        ASSERT_EQ(Added(table, Key(i, static_cast<uint32_t>(i) * 2654435761u)), entries[i]);
    EXPECT_EQ(table.GetInsertedCount(), static_cast<uint32_t>(kCount));
    EXPECT_EQ(table.GetFoundCount(), static_cast<uint32_t>(kCount));

    std::set<int32_t> seen;
    for (PooledRecord* entry = table.First(); entry != nullptr; entry = table.Next()) {
        const auto* record = static_cast<const KeyRecord*>(entry);
        EXPECT_EQ(record->payload, record->key * 3);
        EXPECT_TRUE(seen.insert(record->key).second) << record->key;
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(kCount));
}

TEST(PooledHashTable, InitAgainEmptiesTheBucketsAndKeepsTheEntries) {
    PooledHashTable table(4096);
    ASSERT_EQ(table.Init(4), 0);
    const KeyRecord* old = Added(table, Key(1, 1, 11));
    // A find, so that the found count has a value to lose when Init resets it.
    Added(table, Key(1, 1));
    ASSERT_EQ(table.Init(2), 0);
    EXPECT_EQ(table.First(), nullptr);
    EXPECT_EQ(table.GetInsertedCount(), 0u);
    EXPECT_EQ(table.GetFoundCount(), 0u);
    // The old entry stays readable after the second Init, but the table no longer finds it, so the
    // same key gets a new copy.
    EXPECT_EQ(old->payload, 11);
    const KeyRecord* fresh = Added(table, Key(1, 1, 22));
    EXPECT_NE(fresh, old);
    EXPECT_EQ(old->payload, 11);
    EXPECT_EQ(fresh->payload, 22);
}

}  // namespace
