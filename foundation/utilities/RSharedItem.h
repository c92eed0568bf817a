#pragma once

#include "foundation/containers/PointerList.h"

class RObject;

// The part of an object that several users share (a texture, a movie reference) while it
// is registered in the scene model's file-reference table. The sharing object supplies
// its copy, itself, its registration key and its deletion; the mix-in keeps the users.
// Releasing the last user deletes the owner, and with it this mix-in.
class RSharedItem {
public:
    RSharedItem() = default;
    RSharedItem(const RSharedItem&) = delete;
    RSharedItem& operator=(const RSharedItem&) = delete;
    virtual ~RSharedItem() = default;

    // A private copy of the item for one user.
    virtual RObject* Clone() = 0;
    // The object that contains this mix-in.
    virtual RObject* GetOwner() = 0;
    // The key under which the item is registered in the file-reference table.
    virtual void* GetRegistrationKey() = 0;
    virtual void DeleteOwner() = 0;

    int32_t GetUserCount() const { return users_.Count(); }
    bool HasUser(const void* user) const { return users_.IndexOf(user) != 0; }

    // Adds the user unless it is one already.
    void AddUser(void* user);
    void RemoveUser(void* user);
    // Removes the user; when none is left, unregisters the item and deletes its owner.
    void ReleaseUser(void* user);
    // What a user may change: a clone while others share the item, else the owner itself,
    // no longer registered.
    RObject* GetForChange();

private:
    PointerList users_;
};
