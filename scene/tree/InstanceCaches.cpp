/*
 * Keeps two sets of cache records on an instance: a table of records found by key, and a list with
 * one slot per UV space of the effective master. In the table a null key marks a free slot; the
 * list is filled with nulls on first use. Setting a record over an existing one raises a failure,
 * and setting null forgets the old record without disposing it, so replacing takes two calls.
 */
#include <algorithm>
#include <cstring>

#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"
#include "scene/SceneModelContext.h"
#include "scene/SceneModelHooks.h"
#include "scene/masters/InstanciableBase.h"
#include "scene/tree/Instance.h"

namespace {

constexpr int32_t kFirstPairCapacity = 4;

void Dispose(KVExtensionCacheRecord* record) {
    if (record != nullptr && record->dispose != nullptr) record->dispose(record);
}

void FailUnlessKey(const void* key) {
    if (key == nullptr) RaiseFailure(kFailGeneral, 0);
}

// Holds the switch that keeps released render caches alive, restoring it on the way out.
class KeepReleasedRenderCaches {
public:
    explicit KeepReleasedRenderCaches(bool keep)
        : saved_(GetSceneModelContext().keepReleasedRenderCaches) {
        GetSceneModelContext().keepReleasedRenderCaches = keep ? 1 : 0;
    }
    ~KeepReleasedRenderCaches() { GetSceneModelContext().keepReleasedRenderCaches = saved_; }
    KeepReleasedRenderCaches(const KeepReleasedRenderCaches&) = delete;
    KeepReleasedRenderCaches& operator=(const KeepReleasedRenderCaches&) = delete;

private:
    uint8_t saved_;
};

}  // namespace

KVExtensionCacheRecord* TInstance::GetFCache(const void* key) {
    FailUnlessKey(key);
    for (int32_t i = 0; i < pairCapacity_; ++i)
        if (pairs_[i].key == key) return pairs_[i].record;
    return nullptr;
}

void TInstance::SetFCache(const void* key, KVExtensionCacheRecord* record) {
    FailUnlessKey(key);
    CachePair* empty = nullptr;
    for (int32_t i = 0; i < pairCapacity_; ++i) {
        if (pairs_[i].key == key) {
            if (record != nullptr) RaiseFailure(kFailGeneral, 0);
            pairs_[i] = {nullptr, nullptr};
            return;
        }
        if (empty == nullptr && pairs_[i].key == nullptr) empty = &pairs_[i];
    }
    if (record == nullptr) return;
    if (empty == nullptr) {
        // Grows from 0 to 4, then 8, then 16. The added part is cleared, so its keys read as free,
        // and the first new slot, at the old capacity, takes the pair.
        const int32_t capacity = std::max(kFirstPairCapacity, 2 * pairCapacity_);
        auto* pairs = static_cast<CachePair*>(
            AllocateClearedArray(static_cast<size_t>(capacity), sizeof(CachePair)));
        if (pairCapacity_ != 0)
            std::memcpy(pairs, pairs_, static_cast<size_t>(pairCapacity_) * sizeof(CachePair));
        FreeMemory(pairs_);
        empty = &pairs[pairCapacity_];
        pairs_ = pairs;
        pairCapacity_ = capacity;
    }
    *empty = {key, record};
}

void TInstance::DisposeFCaches() {
    for (int32_t i = 0; i < pairCapacity_; ++i) {
        KVExtensionCacheRecord* record = pairs_[i].record;
        // The slot is emptied first, so that a callback asking for this key no longer finds the
        // record being disposed.
        pairs_[i] = {nullptr, nullptr};
        Dispose(record);
    }
    FreeMemory(pairs_);
    pairs_ = nullptr;
    pairCapacity_ = 0;
}

void TInstance::FillIRCaches() {
    if (irCachesFilled_ != 0) return;
    TInstanciableBase* master = GetEffectiveMaster();
    // Without a master or UV spaces there is still one slot, which GetIRCache falls back on. The
    // count is taken once, on first use.
    const int32_t count = std::max(1, master != nullptr ? master->GetNbrUVSpace() : 0);
    for (int32_t i = 0; i < count; ++i) irCaches_.Append(nullptr);
    irCachesFilled_ = 1;
}

KVExtensionCacheRecord* TInstance::GetIRCache(const void*, int32_t index) {
    FillIRCaches();
    // An index outside the list reads slot 0: with two slots, 5 and -1 both give the first.
    if (index < 0 || index >= irCaches_.Count()) index = 0;
    return static_cast<KVExtensionCacheRecord*>(irCaches_.At(index + 1));
}

void TInstance::SetIRCache(const void* key, int32_t index, KVExtensionCacheRecord* record) {
    FailUnlessKey(key);
    FillIRCaches();
    index = std::max(index, 0);
    if (index >= irCaches_.Count()) return;
    if (record != nullptr && irCaches_.At(index + 1) != nullptr) RaiseFailure(kFailGeneral, 0);
    irCaches_.SetAt(index + 1, record);
}

void TInstance::DisposeIRCaches(int32_t index) {
    // -1 stands for all slots. The list is not filled here, so with caches never used the count is
    // 0 and the loop does nothing.
    const int32_t first = index == -1 ? 0 : index;
    const int32_t last = index == -1 ? irCaches_.Count() - 1 : index;
    for (int32_t i = first; i <= last && i < irCaches_.Count(); ++i) {
        auto* record = static_cast<KVExtensionCacheRecord*>(irCaches_.At(i + 1));
        irCaches_.SetAt(i + 1, nullptr);
        Dispose(record);
    }
}

void TInstance::FreeIRCaches(int32_t index, bool restart) {
    index = std::max(index, -1);
    // Stays in force until the method returns, covering the disposal and, on a restart, both
    // hooks.
    KeepReleasedRenderCaches keep(restart);
    DisposeIRCaches(index);
    if (!restart) return;
    SceneModelHooks& hooks = GetSceneModelHooks();
    hooks.cancelBakes(this);
    hooks.restartRenderCaches(this, index);
}
