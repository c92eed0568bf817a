#pragma once
#include <cstdint>

#include "foundation/containers/PointerList.h"
#include "foundation/memory/PooledObject.h"
#include "foundation/strings/FixedStrings.h"

class RFileSpec;

// A file chosen in a dialog: its display name and its file specification, which it owns.
class RNamedFileItem : public PooledObject {
public:
    RNamedFileItem(const char* name, RFileSpec* file);
    virtual ~RNamedFileItem();

    // Whether the file specification's path equals the text, ignoring case.
    virtual bool MatchesPath(const char* path) const;

    const RString255& GetName() const { return name_; }
    RFileSpec* GetFileSpec() const { return file_; }

private:
    RString255 name_;
    RFileSpec* file_;
};

// The result of choosing several files. The chosen list is the given list (not owned)
// when the caller asks for that, else a list of its own; items are deleted only by
// DeleteAllItems and the removals.
class RFileSelection : public PooledObject {
public:
    // Makes the item for a chosen file, which then owns the file, or answers null to
    // refuse it; plainChoice is false while the option key is held. A maker that fails
    // or refuses keeps nothing of the file.
    using ItemMaker = RNamedFileItem* (*)(RFileSpec* file, bool plainChoice, void* userData);

    RFileSelection(PointerList* givenList, void* userData, ItemMaker maker, bool useGivenList);
    virtual ~RFileSelection();

    virtual void Run() = 0;
    virtual void Cancel() = 0;
    virtual bool IsFinished() const { return finished_ != 0; }
    virtual void DeleteAllItems();
    virtual int16_t GetValue1() const { return value1_; }
    virtual int16_t GetValue2() const { return value2_; }
    virtual PointerList* GetItems() const { return chosen_; }
    // 1-based; false outside 1 to the count.
    virtual bool RemoveItemAt(int32_t index);
    virtual bool RemoveMatching(const char* path);
    virtual bool ContainsPath(const char* path) const;

    // A new item for the path, appended to the chosen list; null when it is already
    // chosen (and duplicates are not allowed), when the maker refuses it or fails (the
    // failure is reported to the user).
    RNamedFileItem* AddFile(const char* path);
    void SetAllowDuplicates(bool allow) { allowDuplicates_ = allow ? 1 : 0; }

protected:
    PointerList* given_;
    PointerList* chosen_;
    void* userData_;
    ItemMaker maker_;
    int16_t value1_ = 0;
    int16_t value2_ = 0;
    uint8_t finished_ = 0;
    uint8_t allowDuplicates_ = 0;
};
