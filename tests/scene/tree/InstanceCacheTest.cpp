/*
 * Checks the cache records an instance keeps for outside keys, with and without a UV space index,
 * and the hooks it calls for render caches. The test records write their id to a shared list when
 * they are disposed of, so a test can tell a record that was merely taken out from one the
 * instance got rid of. Setting an entry to null takes the record out untouched, while freeing the
 * caches or destroying the instance disposes of it.
 */
#include <vector>

#include "scene/SceneModelContext.h"
#include "scene/SceneModelHooks.h"
#include "tests/scene/tree/InstanceTestSupport.h"

namespace {

using namespace instance_test;

// A record that notes its disposal in a shared log.
struct LoggedRecord {
    // Has to stay the first member: the instance only knows the head, and DisposeLogged casts its
    // address back to the whole record.
    KVExtensionCacheRecord head;
    int id;
    std::vector<int>* disposed;
};

void DisposeLogged(KVExtensionCacheRecord* record) {
    auto* logged = reinterpret_cast<LoggedRecord*>(record);
    logged->disposed->push_back(logged->id);
}

class InstanceCacheTest : public InstanceTest {
protected:
    KVExtensionCacheRecord* Record(int id) {
        records_.push_back(LoggedRecord{{nullptr, DisposeLogged}, id, &disposed_});
        return &records_.back().head;
    }
    void SetUp() override {
        InstanceTest::SetUp();
        // The instance keeps pointers into this vector, so it must not reallocate. A test can make
        // up to 32 records before earlier ones would move.
        records_.reserve(32);
    }

    std::vector<LoggedRecord> records_;
    std::vector<int> disposed_;
    // Only the addresses of the elements matter, as eight distinct keys.
    const int keys_[8] = {};
};

TEST_F(InstanceCacheTest, KeyPairsAreReusedAndNeverShrink) {
    {
        // The inner scope ends the instance before the last check, which looks at what its
        // destruction disposed of.
        Owned<TPrimitiveInstance> instance = NewInstance();
        KVExtensionCacheRecord* first = Record(1);
        instance->SetFCache(&keys_[0], first);
        const int32_t capacity = instance->GetFCachePairCapacity();
        EXPECT_EQ(instance->GetFCache(&keys_[0]), first);
        EXPECT_EQ(instance->GetFCache(&keys_[1]), nullptr);
        // A key that is in use refuses a second record, and the first one stays in place.
        EXPECT_EQ(FailureOf([&] { instance->SetFCache(&keys_[0], Record(2)); }), kFailGeneral);
        EXPECT_EQ(instance->GetFCache(&keys_[0]), first);

        instance->SetFCache(&keys_[0], nullptr);
        EXPECT_EQ(instance->GetFCache(&keys_[0]), nullptr);
        EXPECT_TRUE(disposed_.empty());
        // The pair emptied by key 0 is taken over by key 1, so the capacity does not change.
        instance->SetFCache(&keys_[1], Record(3));
        EXPECT_EQ(instance->GetFCachePairCapacity(), capacity);

        for (int key = 2; key < 8; ++key) instance->SetFCache(&keys_[key], Record(10 + key));
        const int32_t grown = instance->GetFCachePairCapacity();
        // Key 1 and keys 2 to 7 are in use together, which takes at least seven pairs.
        EXPECT_GE(grown, 7);
        for (int key = 1; key < 8; ++key) {
            EXPECT_NE(instance->GetFCache(&keys_[key]), nullptr) << key;
            instance->SetFCache(&keys_[key], nullptr);
        }
        EXPECT_EQ(instance->GetFCachePairCapacity(), grown);
        // The one record still held when the scope ends, hence the single id 20 in the list.
        instance->SetFCache(&keys_[5], Record(20));

        EXPECT_EQ(FailureOf([&] { instance->GetFCache(nullptr); }), kFailGeneral);
        EXPECT_EQ(FailureOf([&] { instance->SetFCache(nullptr, Record(21)); }), kFailGeneral);
        EXPECT_TRUE(disposed_.empty());
    }
    // The instance disposes of what it still holds when it goes.
    EXPECT_EQ(disposed_, std::vector<int>{20});
}

TEST_F(InstanceCacheTest, UVSpaceEntriesFallBackToTheFirst) {
    auto master = NewMaster("M");
    // With two UV spaces the entries are 0 and 1. Reading with any other index in the table below
    // gives entry 0.
    master->uvSpaces = 2;
    Owned<TPrimitiveInstance> instance = NewInstance(master.get());
    const void* key = &keys_[0];
    KVExtensionCacheRecord* first = Record(1);
    KVExtensionCacheRecord* second = Record(2);
    // A negative index stores in entry 0, which is where the read with index 0 finds this record.
    instance->SetIRCache(key, -4, first);
    instance->SetIRCache(key, 1, second);
    // An index past the last space stores nothing: record 3 is not read back and is not among
    // those disposed of below.
    instance->SetIRCache(key, 2, Record(3));
    const struct {
        int32_t index;
        KVExtensionCacheRecord* expected;
    } reads[] = {{0, first}, {1, second}, {2, first}, {7, first}, {-1, first}};
    for (const auto& read : reads)
        EXPECT_EQ(instance->GetIRCache(key, read.index), read.expected) << read.index;

    EXPECT_EQ(FailureOf([&] { instance->SetIRCache(key, 1, Record(4)); }), kFailGeneral);
    EXPECT_EQ(FailureOf([&] { instance->SetIRCache(nullptr, 1, nullptr); }), kFailGeneral);
    // Taking the record out leaves it undisposed, so the same one can be stored again further
    // down.
    instance->SetIRCache(key, 1, nullptr);
    EXPECT_EQ(instance->GetIRCache(key, 1), nullptr);
    EXPECT_TRUE(disposed_.empty());

    instance->SetIRCache(key, 1, second);
    instance->FreeIRCaches(1, false);
    EXPECT_EQ(disposed_, std::vector<int>{2});
    EXPECT_EQ(instance->GetIRCache(key, 1), nullptr);
    instance->SetIRCache(key, 1, Record(5));
    // A negative index frees all UV spaces in order: record 1 from entry 0, then record 5 from
    // entry 1.
    instance->FreeIRCaches(-3, false);
    EXPECT_EQ(disposed_, (std::vector<int>{2, 1, 5}));
    EXPECT_EQ(instance->GetIRCache(key, 0), nullptr);

    // Without master there is one entry.
    Owned<TPrimitiveInstance> lone = NewInstance();
    // Index 1 lies past the single entry, so nothing is stored, and the read falls back to the
    // empty entry 0.
    lone->SetIRCache(key, 1, Record(6));
    EXPECT_EQ(lone->GetIRCache(key, 1), nullptr);
}

TEST_F(InstanceCacheTest, ARestartCancelsBakesAndRestartsTheRenderCaches) {
    struct Seen {
        const char* what;
        TTree* instance;
        int32_t index;
        uint8_t keeping;
        bool operator==(const Seen&) const = default;
    };
    // Static, so that the lambdas reach it without a capture. It outlives the test body and is
    // therefore cleared first.
    static std::vector<Seen> seen;
    seen.clear();
    SceneModelHooks& hooks = GetSceneModelHooks();
    hooks.cancelBakes = [](TTree* node) {
        seen.push_back({"cancel", node, 0, GetSceneModelContext().keepReleasedRenderCaches});
    };
    hooks.restartRenderCaches = [](TTree* node, int32_t index) {
        seen.push_back({"restart", node, index, GetSceneModelContext().keepReleasedRenderCaches});
    };
    hooks.releaseRenderCaches = [](TTree* node, int32_t index) {
        seen.push_back({"release", node, index, GetSceneModelContext().keepReleasedRenderCaches});
        // Fails after the call has been noted, so index 9 still appears in the list below.
        if (index == 9) RaiseFailure(-108, 0);
    };
    Owned<TPrimitiveInstance> instance = NewInstance();
    TTree* node = instance.get();
    // Without the restart argument no hook is called; both entries seen come from the next call,
    // where -2 is passed on as -1.
    instance->FreeIRCaches(0, false);
    instance->FreeIRCaches(-2, true);
    EXPECT_EQ(seen, (std::vector<Seen>{{"cancel", node, 0, 1}, {"restart", node, -1, 1}}));
    // The flag was 1 while the hooks ran and has to be back at 0 afterwards.
    EXPECT_EQ(GetSceneModelContext().keepReleasedRenderCaches, 0);

    seen.clear();
    hooks.restartRenderCaches = [](TTree*, int32_t) { RaiseFailure(-108, 0); };
    EXPECT_EQ(FailureOf([&] { instance->FreeIRCaches(0, true); }), -108);
    // The flag is put back even when a hook leaves by a failure.
    EXPECT_EQ(GetSceneModelContext().keepReleasedRenderCaches, 0);

    seen.clear();
    // Refused before the hook is reached, so -1 leaves no entry in the list.
    EXPECT_EQ(FailureOf([&] { instance->FreeRasterUVMaps(-1); }), kFailGeneral);
    EXPECT_EQ(FailureOf([&] { instance->FreeRasterUVMaps(9); }), -108);
    instance->FreeRasterUVMaps(2);
    EXPECT_EQ(seen, (std::vector<Seen>{{"release", node, 9, 0}, {"release", node, 2, 0}}));
    seen.clear();
    instance.reset();
    // Destruction cancels the bakes before it releases the caches of all UV spaces, with the flag
    // at 0.
    EXPECT_EQ(seen, (std::vector<Seen>{{"cancel", node, 0, 0}, {"release", node, -1, 0}}));
}

}  // namespace
