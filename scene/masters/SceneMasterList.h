#pragma once
#include <cstdint>

#include "foundation/containers/PointerList.h"

class RString;
class TInstanciableBase;
class TSceneFace;

// The masters a scene's instances use, which the scene owns: sorted by name ignoring
// case, no two names equal. The scene's notifier hears of each master that comes and goes.
class TSceneMasterList {
public:
    explicit TSceneMasterList(TSceneFace* scene) : scene_(scene) {}
    TSceneMasterList(const TSceneMasterList&) = delete;
    TSceneMasterList& operator=(const TSceneMasterList&) = delete;
    // Deletes every master still in the list.
    ~TSceneMasterList();

    // Index from 1.
    TInstanciableBase* GetInd(int32_t index) const {
        return static_cast<TInstanciableBase*>(masters_.At(index));
    }
    int32_t GetCount() const { return masters_.Count(); }
    // The first master whose name equals the name case-sensitively, or none.
    TInstanciableBase* GetNamed(const RString& name) const;

    // In name order under a unique name, given through SetName; its usage count starts at 0.
    void Insert(TInstanciableBase* master);
    // Out of the list, not deleted, only while no instance uses it.
    void Remove(TInstanciableBase* master);
    // Removes and deletes every master no instance uses.
    void PurgeUnused();
    // Empties the list; the masters are the caller's.
    void Release() { masters_.Clear(); }

private:
    void Notify(uint32_t code, TInstanciableBase* master);

    TSceneFace* scene_;
    PointerList masters_;
};
