/*
 * Keeps a scene's masters in an owning list, with order and name settled at insertion. Other code
 * raises and lowers a master's usage count, and that count decides whether Remove or PurgeUnused
 * may take it out. Insert and Remove tell the notifier only after the list has changed.
 */
#include "scene/masters/SceneMasterList.h"

#include <cstring>

#include "foundation/strings/FixedStrings.h"
#include "scene/masters/InstanciableBase.h"
#include "scene/masters/MasterNames.h"
#include "scene/masters/NotificationCodes.h"
#include "scene/masters/SceneFace.h"

namespace {

// The list holds untyped pointers, so the cast back is what lets the master's destructor run.
void DeleteMaster(void* master) { delete static_cast<TInstanciableBase*>(master); }

}  // namespace

TSceneMasterList::~TSceneMasterList() { masters_.DisposeAll(DeleteMaster); }

TInstanciableBase* TSceneMasterList::GetNamed(const RString& name) const {
    RString31 own;
    for (int32_t i = 1; i <= masters_.Count(); ++i) {
        GetInd(i)->GetName(own);
        if (own.GetByteLength() == name.GetByteLength() &&
            std::memcmp(own.GetBuffer(), name.GetBuffer(), own.GetByteLength()) == 0)
            return GetInd(i);
    }
    return nullptr;
}

void TSceneMasterList::Insert(TInstanciableBase* master) {
    RString31 name;
    InsertInNameOrder(masters_, master, name);
    master->SetName(name);
    master->SetUsageCount(0);
    Notify(kNoticeMasterInserted, master);
}

void TSceneMasterList::Remove(TInstanciableBase* master) {
    if (master == nullptr || master->GetUsageCount() != 0) return;
    const int32_t at = masters_.IndexOf(master);
    // Positions count from 1; 0 means the master is not in this list.
    if (at == 0) return;
    masters_.RemoveAt(at);
    Notify(kNoticeMasterRemoved, master);
}

void TSceneMasterList::PurgeUnused() {
    // Runs downwards because a deletion shifts only positions already checked.
    for (int32_t i = masters_.Count(); i >= 1; --i)
        if (GetInd(i)->GetUsageCount() == 0) masters_.DisposeAt(DeleteMaster, i);
}

void TSceneMasterList::Notify(uint32_t code, TInstanciableBase* master) {
    scene_->GetNotifier()->Notify(scene_, code, master);
}
