#include "foundation/utilities/RSharedItem.h"

#include "foundation/scenehooks/FileRefTableHook.h"

void RSharedItem::AddUser(void* user) {
    if (!HasUser(user)) users_.Append(user);
}

void RSharedItem::RemoveUser(void* user) {
    users_.Remove(user);
}

void RSharedItem::ReleaseUser(void* user) {
    RemoveUser(user);
    if (users_.Count() > 0) return;
    UnregisterFromFileRefTable(GetRegistrationKey());
    DeleteOwner();  // this mix-in is gone from here on
}

RObject* RSharedItem::GetForChange() {
    if (users_.Count() > 1) return Clone();
    UnregisterFromFileRefTable(GetRegistrationKey());
    return GetOwner();
}
