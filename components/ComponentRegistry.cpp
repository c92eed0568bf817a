/*
 * Keeps the component families and finds, fills and creates from them, with one global pointer to
 * the registry. Families must be registered first, since adding a component to an unknown family
 * yields nothing. Added records pass through Append, which stamps the program's version text on
 * them and hands them to their family. Creation looks up the family, then the component, and turns
 * to the missing-component policy only when the family is known but the component is not. Lookups
 * walk the lists in registration order and give the first match.
 */
#include "components/ComponentRegistry.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "components/COMHost.h"
#include "components/ComponentHooks.h"
#include "components/ComponentInstance.h"
#include "components/EntryTable.h"
#include "components/ExtensionModule.h"
#include "components/HostEntries.h"
#include "components/MissingComponentDialog.h"
#include "components/ModuleComponent.h"
#include "foundation/failure/Failure.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceHandle.h"

namespace {

constexpr uint32_t kVersionType = 0x76657273;  // 'vers'
constexpr int16_t kFailAbortMissing = 1028;
// The version text follows a 32-bit and a 16-bit value.
constexpr int32_t kVersionTextOffset = 6;

// Set by the constructor and cleared by the destructor. The export table finder and
// TComponentIterator reach the registry through it and treat null as an empty one.
TComponentRegistry* gRegistry = nullptr;

// A failed lookup, or a record of another sort such as a built-in or COM one, comes out of the
// cast as null. The record still owns the table, so the result is good only until that record
// unloads.
TEntryTable* FindExportTable(uint32_t familyCode, uint32_t component) {
    auto* record = dynamic_cast<TExternalComponentRecord*>(
        gRegistry != nullptr ? gRegistry->FindComponent(familyCode, component) : nullptr);
    return record != nullptr ? record->GetEntries() : nullptr;
}

// The length-prefixed text of 'vers' 1, cut to the field; -39 when the text would run past
// the resource's end.
void ReadVersionText(char (&text)[32]) {
    std::unique_ptr<RResourceHandle> version(GetResource(kVersionType, 1));
    // Without the resource the text is left untouched, which for the constructor means the empty
    // text the field starts with.
    if (version == nullptr) return;
    // The length byte sits at offset 6, so at most size - 7 bytes of text can follow: in a 12-byte
    // resource a length of 5 passes and 6 raises. The size is tested first, so that the length
    // byte is there to be read.
    if (version->size <= kVersionTextOffset ||
        version->data[kVersionTextOffset] > version->size - kVersionTextOffset - 1)
        RaiseFailure(kFailEndOfFile, 0);
    // A 40-character text is cut to 31, which leaves the last byte for the terminator.
    int32_t length = std::min<int32_t>(version->data[kVersionTextOffset], sizeof text - 1);
    std::memcpy(text, version->data + kVersionTextOffset + 1, length);
    text[length] = 0;
}

}  // namespace

// Registration does not refuse a repeated identifier. The earliest record wins here, and later
// ones are reached only by position or through an iterator.
TComponentRecord* ComponentFamily::FindComponent(uint32_t component) const {
    for (const auto& record : components)
        if (record->GetComponentID() == component) return record.get();
    return nullptr;
}

TComponentRecord* ComponentFamily::GetComponentAt(int32_t index) const {
    if (index < 1 || static_cast<size_t>(index) > components.size()) return nullptr;
    return components[index - 1].get();
}

// Looks only in the family's own list and does not apply the missing-component policy, so a
// default that is not registered gives null instead of another question.
TComponentInstance* ComponentFamily::CreateDefault() const {
    if (defaultComponent == kNoDefaultComponent) return nullptr;
    TComponentRecord* record = FindComponent(defaultComponent);
    return record != nullptr ? record->CreateInstance() : nullptr;
}

TComponentRegistry::TComponentRegistry() {
    // Comes first, so that a malformed 'vers' raises before the global pointer, the COM host or
    // the finder has been set.
    ReadVersionText(defaultVersion_);
    gRegistry = this;
    StartCOMHost();
    SetExportTableFinder(FindExportTable);
}

TComponentRegistry::~TComponentRegistry() {
    StopCOMHost();
    ForgetWaitingModules();
    // Cleared while the modules are still alive: a COM record's destructor releases its module
    // once for each object it made, and a C record unloads its entry table.
    families_.clear();
    SetExportTableFinder(nullptr);
    // Leaves the pointer alone when another registry has taken it over.
    if (gRegistry == this) gRegistry = nullptr;
}

TComponentRegistry* GetComponentRegistry() {
    return gRegistry;
}

ComponentFamily* TComponentRegistry::RegisterFamily(const char* name, uint32_t familyCode,
                                                    EntryTableMaker maker, InstanceCreator creator,
                                                    uint32_t defaultComponent, WrapFunction wrap) {
    // Adding at the end of a deque leaves the existing elements in place, so family pointers given
    // out earlier stay good. A code registered twice makes a second family that FindFamily does
    // not reach.
    ComponentFamily& family = families_.emplace_back();
    family.familyCode = familyCode;
    // Copies at most 63 bytes; the field starts zeroed, so its last byte ends the text.
    std::strncpy(family.name, name != nullptr ? name : "", sizeof family.name - 1);
    family.entryTableMaker = maker;
    family.instanceCreator = creator;
    family.defaultComponent = defaultComponent;
    family.wrapFunction = wrap;
    return &family;
}

ComponentFamily* TComponentRegistry::FindFamily(uint32_t familyCode) const {
    for (const ComponentFamily& family : families_)
        if (family.familyCode == familyCode) return const_cast<ComponentFamily*>(&family);
    return nullptr;
}

ComponentFamily* TComponentRegistry::GetFamilyAt(int32_t index) const {
    if (index < 1 || index > CountFamilies()) return nullptr;
    return const_cast<ComponentFamily*>(&families_[static_cast<size_t>(index) - 1]);
}

// Overwrites whatever version the record has, so a version of its own has to be set after this
// call. The returned pointer stays good as the list grows, because only the owning pointers move.
TComponentRecord* TComponentRegistry::Append(ComponentFamily& family,
                                             std::unique_ptr<TComponentRecord> record) {
    record->SetVersion(defaultVersion_);
    family.components.push_back(std::move(record));
    return family.components.back().get();
}

int32_t TComponentRegistry::RegisterBuiltInComponent(uint32_t familyCode, const char* name,
                                                     uint32_t component, InstanceCreator creator,
                                                     const char* secondName,
                                                     const void* privateData, int32_t privateSize) {
    ComponentFamily* family = FindFamily(familyCode);
    if (family == nullptr) return 0;
    auto record = std::make_unique<TBuiltInComponentRecord>(familyCode, component, name, creator);
    record->SetSecondName(secondName);
    record->SetPrivateData(privateData, privateSize);
    Append(*family, std::move(record));
    // The count after appending is the new record's position: the third component gives 3, which
    // GetComponentAt turns into components[2].
    return static_cast<int32_t>(family->components.size());
}

TComponentRecord* TComponentRegistry::AddExternalComponent(
    uint32_t familyCode, const char* name, uint32_t component, ExtensionModule* module,
    const GUID* interfaceID, const GUID* classID, const char* secondName, const void* privateData,
    int32_t privateSize) {
    ComponentFamily* family = FindFamily(familyCode);
    if (family == nullptr) return nullptr;
    // Done before the record is made, because a COM record copies the family's identifier. One
    // supplied later is ignored, even if it differs.
    if (interfaceID != nullptr && family->interfaceID == nullptr)
        family->interfaceID = std::make_unique<GUID>(*interfaceID);
    std::unique_ptr<TComponentRecord> record;
    if (classID != nullptr) {
        GUID familyInterface = family->interfaceID != nullptr ? *family->interfaceID : GUID{};
        record = std::make_unique<TCOMComponentRecord>(familyCode, component, name,
                                                       family->instanceCreator, familyInterface,
                                                       *classID, module);
    } else {
        // Without a maker the record gets no table and hence no module, and its instances carry
        // neither entries nor data.
        TExternComponentEntries* entries =
            family->entryTableMaker != nullptr ? family->entryTableMaker(module) : nullptr;
        record = std::make_unique<TExternalComponentRecord>(familyCode, component, name,
                                                            family->instanceCreator, entries);
    }
    record->SetSecondName(secondName);
    record->CopyPrivateData(privateData, privateSize);
    return Append(*family, std::move(record));
}

// Only the owning pointer moves when the list grows, so records can keep the address returned
// here.
ExtensionModule* TComponentRegistry::AdoptModule(std::unique_ptr<ExtensionModule> module) {
    modules_.push_back(std::move(module));
    return modules_.back().get();
}

TComponentRecord* TComponentRegistry::RegisterModuleComponent(InstanceCreator creator,
                                                              int16_t moduId) {
    return AppendModule(nullptr, creator, moduId);
}

TComponentRecord* TComponentRegistry::RegisterModuleComponentFromResource(ExtensionModule* module,
                                                                          int16_t moduId) {
    return AppendModule(module, nullptr, moduId);
}

// Both public forms end here. A null module marks one of the program's own components, which keeps
// the creator passed in and has no entry table; with a module, the family's creator takes its
// place.
TComponentRecord* TComponentRegistry::AppendModule(ExtensionModule* module, InstanceCreator creator,
                                                   int16_t moduId) {
    ModuleDescription description = ReadModuleDescription(moduId);
    ComponentFamily* family = FindFamily(description.family);
    if (family == nullptr) return nullptr;
    TExternComponentEntries* entries = nullptr;
    if (module != nullptr) {
        creator = family->instanceCreator;
        if (family->entryTableMaker != nullptr) entries = family->entryTableMaker(module);
    }
    auto record =
        std::make_unique<TModuleComponent>(description.family, description.component,
                                           description.name, creator, entries, description.fields);
    record->SetSecondName(description.secondName);
    TComponentRecord* appended = Append(*family, std::move(record));
    // Has to follow Append, which has just put the program's version text in this field.
    appended->SetVersion(description.version);
    appended->SetComment(description.comment);
    return appended;
}

TComponentRecord* TComponentRegistry::FindComponent(uint32_t familyCode, uint32_t component) const {
    ComponentFamily* family = FindFamily(familyCode);
    return family != nullptr ? family->FindComponent(component) : nullptr;
}

TComponentInstance* TComponentRegistry::CreateInstance(uint32_t familyCode, uint32_t component) {
    ComponentFamily* family = FindFamily(familyCode);
    if (family == nullptr) return nullptr;
    if (TComponentRecord* record = family->FindComponent(component))
        return record->CreateInstance();
    if (missingPolicy_ == kMissingCreateNothing) return nullptr;
    // Policies 2 and 4 are standing answers and skip the question; otherwise the answer replaces
    // the policy and outlasts this call. Starting from 3, an answer of 4 creates the default now
    // and for later missing components without asking, while an answer of 1 gives null and lets
    // the next one ask again. An answer of 0 ends the questions through the test above.
    if (missingPolicy_ != kMissingSkipAll && missingPolicy_ != kMissingDefaultForAll)
        missingPolicy_ = AskMissingComponent(family->name, component);
    switch (missingPolicy_) {
        case kMissingAsk:
        case kMissingDefaultForAll:
            return family->CreateDefault();
        case kMissingAbort:
            RaiseFailure(kFailAbortMissing, 0);
            return nullptr;
        default:
            return nullptr;
    }
}

// Without a wrap function the instance itself comes back, so the caller must cast the result to
// TComponentInstance and not to an outer type.
void* TComponentRegistry::MakeWrapper(uint32_t familyCode, TComponentInstance* instance) const {
    ComponentFamily* family = FindFamily(familyCode);
    if (family == nullptr) return nullptr;
    return family->wrapFunction != nullptr ? family->wrapFunction(instance) : instance;
}

TComponentIterator::TComponentIterator(uint32_t familyCode, bool sorted) {
    ComponentFamily* family = gRegistry != nullptr ? gRegistry->FindFamily(familyCode) : nullptr;
    if (family == nullptr) return;
    // Pointers are copied, not records: components registered during the walk do not disturb it
    // and are not seen, but the records must outlive the iterator.
    for (const auto& record : family->components) records_.push_back(record.get());
    if (sorted)
        std::stable_sort(records_.begin(), records_.end(), [](auto* a, auto* b) {
            return strcasecmp(a->GetName(), b->GetName()) < 0;
        });
}

// The position stops at the end, so further calls keep giving null.
TComponentRecord* TComponentIterator::Next() {
    return next_ < records_.size() ? records_[next_++] : nullptr;
}
