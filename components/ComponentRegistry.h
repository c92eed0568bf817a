#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "components/ComponentRecord.h"

class ExtensionModule;
class TExternComponentEntries;

using EntryTableMaker = TExternComponentEntries* (*)(ExtensionModule* module);
// Wraps a raw instance into the family's outer object.
using WrapFunction = void* (*)(TComponentInstance* instance);

inline constexpr uint32_t kNoDefaultComponent = 0x766F6964;  // 'void'

// What happens when a stored document names a component that is not installed.
enum MissingComponentPolicy : int16_t {
    kMissingCreateNothing = 0,
    kMissingSkipThis = 1,
    kMissingSkipAll = 2,
    kMissingAsk = 3,
    kMissingDefaultForAll = 4,
    kMissingAbort = 5,
};

// One kind of component; it owns its records, in registration order.
struct ComponentFamily {
    uint32_t familyCode = 0;
    // Supplied by the family's first COM component; all its COM components use it.
    std::unique_ptr<GUID> interfaceID;
    char name[64] = {};
    EntryTableMaker entryTableMaker = nullptr;
    InstanceCreator instanceCreator = nullptr;
    WrapFunction wrapFunction = nullptr;
    std::vector<std::unique_ptr<TComponentRecord>> components;
    uint32_t defaultComponent = kNoDefaultComponent;

    TComponentRecord* FindComponent(uint32_t component) const;
    // 1-based; null outside the list.
    TComponentRecord* GetComponentAt(int32_t index) const;
    TComponentInstance* CreateDefault() const;
};

// The one registry of component families, made at start-up (after the host entry list)
// and destroyed at quit. Families are never moved once registered.
class TComponentRegistry : public PooledObject {
public:
    // Starts the COM host and takes the program's version text from 'vers' 1.
    TComponentRegistry();
    // Stops the COM host, then destroys every family with its records, then the modules;
    // the module components waiting for the shell are forgotten.
    ~TComponentRegistry();
    TComponentRegistry(const TComponentRegistry&) = delete;
    TComponentRegistry& operator=(const TComponentRegistry&) = delete;

    ComponentFamily* RegisterFamily(const char* name, uint32_t familyCode, EntryTableMaker maker,
                                    InstanceCreator creator, uint32_t defaultComponent,
                                    WrapFunction wrap);
    ComponentFamily* FindFamily(uint32_t familyCode) const;
    // The families in registration order, from 1; null outside the list.
    int32_t CountFamilies() const { return static_cast<int32_t>(families_.size()); }
    ComponentFamily* GetFamilyAt(int32_t index) const;

    // The record's 1-based position in its family, or 0 when the family is unknown.
    int32_t RegisterBuiltInComponent(uint32_t familyCode, const char* name, uint32_t component,
                                     InstanceCreator creator, const char* secondName,
                                     const void* privateData, int32_t privateSize);
    // A COM record when a class identifier is given, else a C record; null for an unknown
    // family. The record keeps a copy of the private data.
    TComponentRecord* AddExternalComponent(uint32_t familyCode, const char* name,
                                           uint32_t component, ExtensionModule* module,
                                           const GUID* interfaceID, const GUID* classID,
                                           const char* secondName, const void* privateData,
                                           int32_t privateSize);

    // Module descriptors from 'Modu' resources of the current resource chain: the
    // program's own with the creator given, an extension's with its family's creator and
    // entry table. Null when the family named in the resource is unknown.
    TComponentRecord* RegisterModuleComponent(InstanceCreator creator, int16_t moduId);
    TComponentRecord* RegisterModuleComponentFromResource(ExtensionModule* module, int16_t moduId);

    TComponentRecord* FindComponent(uint32_t familyCode, uint32_t component) const;
    // Applies the missing-component policy when the family has no such component, asking
    // with AskMissingComponent; raises 1028 when the user chose to abort.
    TComponentInstance* CreateInstance(uint32_t familyCode, uint32_t component);
    void* MakeWrapper(uint32_t familyCode, TComponentInstance* instance) const;

    // Keeps the module of an extension file alive until the registry has destroyed its
    // families.
    ExtensionModule* AdoptModule(std::unique_ptr<ExtensionModule> module);

    void SetMissingPolicyDefault() { missingPolicy_ = kMissingAsk; }
    void SetMissingPolicyAsk() { missingPolicy_ = kMissingCreateNothing; }
    int16_t GetMissingPolicy() const { return missingPolicy_; }
    // Puts back a policy taken with GetMissingPolicy.
    void RestoreMissingPolicy(int16_t policy) { missingPolicy_ = policy; }

private:
    TComponentRecord* Append(ComponentFamily& family, std::unique_ptr<TComponentRecord> record);
    TComponentRecord* AppendModule(ExtensionModule* module, InstanceCreator creator,
                                   int16_t moduId);

    // Declared first, so that the modules outlive the records that share them.
    std::vector<std::unique_ptr<ExtensionModule>> modules_;
    std::deque<ComponentFamily> families_;
    int16_t missingPolicy_ = kMissingCreateNothing;
    char defaultVersion_[32] = {};
};

TComponentRegistry* GetComponentRegistry();

// The records of a family, in registration order or by name ignoring case (equal names
// keep their order), over a copy of the list taken at construction.
class TComponentIterator {
public:
    TComponentIterator(uint32_t familyCode, bool sorted);
    // Null after the last.
    TComponentRecord* Next();

private:
    std::vector<TComponentRecord*> records_;
    size_t next_ = 0;
};
