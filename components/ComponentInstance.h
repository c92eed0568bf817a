#pragma once
#include <cstdint>
#include <type_traits>
#include <utility>

#include "components/ComponentRecord.h"
#include "components/ExtensionModule.h"
#include "foundation/failure/ExtensionBoundary.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceContext.h"

// A live instance of a component: either a C entry table with the extension's instance
// data, or a COM object (no entry table). Destroying it gives the data back through the
// extension's "ExternComponentDelete", or frees it with the program's allocator when the
// extension has none, and releases a COM object.
class TComponentInstance : public PooledObject {
public:
    TComponentInstance() = default;
    virtual ~TComponentInstance();
    TComponentInstance(const TComponentInstance&) = delete;
    TComponentInstance& operator=(const TComponentInstance&) = delete;

    virtual void SetEntries(TExternComponentEntries* entries, void* data);
    virtual TComponentInstance* Clone();

    // The target takes the source's record and entries, and new data: a clone of the
    // source's when cloning and the extension can clone, else a new one.
    static void CopyFrom(TComponentInstance* source, TComponentInstance* target, bool cloning);

    uint32_t GetComponentID() const;
    void GetComponentName(RString& name) const;

    void SetRecord(TComponentRecord* record) { record_ = record; }
    TComponentRecord* GetRecord() const { return record_; }
    TExternComponentEntries* GetEntries() const { return entries_; }
    void* GetData() const { return data_; }
    KVComponentObject* GetCOMObject() const {
        return entries_ == nullptr ? static_cast<KVComponentObject*>(data_) : nullptr;
    }
    void SetCOMObject(KVComponentObject* object) { data_ = object; }

private:
    void ReleaseData();

    TExternComponentEntries* entries_ = nullptr;
    void* data_ = nullptr;
    TComponentRecord* record_ = nullptr;
};

// Makes a component's resources current for the life of the guard, then puts back the
// resource chain and the current module instance as they were, closing whatever file the
// call left in front of the chain (never a library's kept opening). When the component's
// resources are current already (a guard of the same component encloses this one),
// nothing changes.
class ResourceContextGuard {
public:
    // Raises 35527 without an instance.
    explicit ResourceContextGuard(TComponentInstance* instance)
        : ResourceContextGuard(RecordOf(instance)) {}
    explicit ResourceContextGuard(TComponentRecord* record) : saved_(SaveResourceContext()) {
        ExtensionModule* module = record != nullptr ? record->GetModule() : nullptr;
        if (module != nullptr && !module->ResourcesCurrent()) SetUp(module);
    }
    ~ResourceContextGuard() { Restore(); }
    ResourceContextGuard(const ResourceContextGuard&) = delete;
    ResourceContextGuard& operator=(const ResourceContextGuard&) = delete;

    void Restore() {
        // Calls that found the resources current change nothing: the common case.
        if (linked_ == nullptr && GetCurrentResourceFile() == saved_.head)
            gCurrentModuleInstance = saved_.moduleInstance;
        else
            RestoreChain();
    }

private:
    static TComponentRecord* RecordOf(TComponentInstance* instance);
    void SetUp(ExtensionModule* module);
    void RestoreChain();

    ResourceContext saved_;
    // The module whose kept companion this guard linked.
    ExtensionModule* linked_ = nullptr;
};

// Every call from the program into an extension: the instance's resources current, the
// extension boundary around the call; a failure inside is raised on once the resources
// are restored.
void CallExtension(TComponentInstance* instance, void (*call)(void* data), void* data);

// The same for one entry of the extension, its arguments passed straight on.
template <typename Result, typename... Params, typename... Args>
Result CallExtensionEntry(TComponentInstance* instance, Result (*entry)(Params...),
                          Args&&... args) {
    ResourceContextGuard guard(instance);
    return CallEntryIntoExtension<Result, Params...>(entry, std::forward<Args>(args)...);
}

template <typename Call>
void CallExtension(TComponentInstance* instance, Call&& call) {
    CallExtension(instance, kCallThunk<std::remove_reference_t<Call>>, &call);
}
