#pragma once
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "foundation/memory/PooledObject.h"
#include "hostapi/ExtensionEntries.h"

class ExtensionModule;

// Raises 1637: what every entry that was never bound, and every unknown host entry,
// answers with. Safe to call from extension code.
extern "C" void MissingEntryStub();

// The entry points of an extension component (or the host's own entry list), found by
// name. Names are matched byte for byte; a name registered again wins over the earlier
// registration. Each node keeps its own copy of the name, so the list stays valid after
// the library that registered it has been freed.
class TEntryTable : public PooledObject {
public:
    explicit TEntryTable(ExtensionModule* module) : module_(module) {}
    virtual ~TEntryTable();
    TEntryTable(const TEntryTable&) = delete;
    TEntryTable& operator=(const TEntryTable&) = delete;

    // 0, or -108 when no node could be allocated.
    int16_t AddEntry(KVEntry function, const char* name);
    KVEntry FindEntry(const char* name) const;
    void ReleaseEntry(KVEntry) {}

    virtual void BindEntries();
    virtual void UnbindEntries();

    // Loads the module (running its main entry on the first load) and binds the entries.
    void Load();
    void Unload();

    ExtensionModule* GetModule() const { return module_; }
    bool IsBound() const { return bound_ != 0; }

    KVEntry initialize = MissingEntryStub;
    KVEntry terminate = MissingEntryStub;

protected:
    // The function registered under the name, or MissingEntryStub.
    KVEntry Bind(const char* name) const { return FindEntry(name); }

private:
    struct EntryNode {
        EntryNode* next;
        KVEntry function;
        char name[];
    };

    ExtensionModule* module_;
    EntryNode* head_ = nullptr;
    std::unordered_map<std::string_view, KVEntry> index_;
    uint8_t bound_ = 0;
};

// Every family's entry table for components of C extensions starts with these.
class TExternComponentEntries : public TEntryTable {
public:
    using TEntryTable::TEntryTable;
    void BindEntries() override;
    void UnbindEntries() override;

    KVEntry externComponentNew = MissingEntryStub;
    KVEntry externComponentClone = MissingEntryStub;
    KVEntry externComponentDelete = MissingEntryStub;
};

// Components with parameters and a user interface.
class TXCodeEntries : public TExternComponentEntries {
public:
    using TExternComponentEntries::TExternComponentEntries;
    void BindEntries() override;
    void UnbindEntries() override;

    KVEntry xCodeGetResID = MissingEntryStub;
    KVEntry xCodeGetParamsBuffer = MissingEntryStub;
    KVEntry xCodeInval = MissingEntryStub;
    KVEntry xCodeHandleEvent = MissingEntryStub;
    KVEntry xCodeSetTimeBased = MissingEntryStub;
};

inline bool IsBoundEntry(KVEntry entry) {
    return entry != MissingEntryStub;
}
