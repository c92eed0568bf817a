/*
 * Tracks the users of a shared object and ends its registration when the last one leaves or a sole
 * user wants to change it.
 */
#include "foundation/utilities/RSharedItem.h"

#include "foundation/hooks/FoundationHooks.h"

void RSharedItem::AddUser(void* user) {
    if (!HasUser(user)) users_.Append(user);
}

void RSharedItem::RemoveUser(void* user) {
    users_.Remove(user);
}

void RSharedItem::ReleaseUser(void* user) {
    RemoveUser(user);
    if (users_.Count() > 0) return;
    // Must precede the deletion, since the key is asked of the object itself.
    GetFoundationHooks().scene.unregisterFileRef(GetRegistrationKey());
    DeleteOwner();  // this mix-in is gone from here on
}

RObject* RSharedItem::GetForChange() {
    if (users_.Count() > 1) return Clone();
    GetFoundationHooks().scene.unregisterFileRef(GetRegistrationKey());
    return GetOwner();
}
