/*
 * Keeps the run's link to the animation extension. One table pairs each entry field with its name
 * and drives both binding and unbinding, while one static context holds the module's instance, the
 * cached answer, the read flag and the parameter names. IsAnimModulePresent has to run first,
 * since it creates the instance that the entry table and calls into the module depend on.
 * ResetAnimationContext returns everything to the state before that first look.
 */
#include "components/AnimationModule.h"

#include <string>
#include <vector>

#include "components/ComponentRegistry.h"
#include "foundation/failure/Failure.h"
#include "foundation/utilities/ValueRecords.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceStrings.h"

namespace {

constexpr int16_t kParamNameList = 9361;
constexpr const char* kNoName = "No Name";

// Everything the animation binding remembers for the run, in one place so that it can
// be reset as a whole.
struct AnimationContext {
    // Set only once a registry exists, so a call made too early does not settle the answer.
    bool looked = false;
    bool present = false;
    TComponentInstance* instance = nullptr;
    bool dataRead = false;
    // Kept apart from names being empty, so that a missing list is not looked for again at each
    // call.
    bool namesRead = false;
    std::vector<std::string> names;
};

AnimationContext& Context() {
    static AnimationContext context;
    return context;
}

// The entry names in the order they are bound.
struct NamedEntry {
    // A pointer to member, so that the same constant table serves whichever entry-table object is
    // being bound.
    KVEntry TAnimModuleEntries::*field;
    const char* name;
};

constexpr NamedEntry kEntries[] = {
    {&TAnimModuleEntries::writeWithKeyword, "WriteWithKeyword"},
    {&TAnimModuleEntries::read, "Read"},
    {&TAnimModuleEntries::copyData, "CopyData"},
    {&TAnimModuleEntries::setTimeManager, "SetTimeManager"},
    {&TAnimModuleEntries::checkParamForRead, "CheckParamForRead"},
    {&TAnimModuleEntries::setParam, "SetParam"},
    {&TAnimModuleEntries::setParamGroup, "SetParamGroup"},
    {&TAnimModuleEntries::setType, "SetType"},
    {&TAnimModuleEntries::clearParams, "ClearParams"},
    {&TAnimModuleEntries::changeParamGroup, "ChangeParamGroup"},
    {&TAnimModuleEntries::enableParam, "EnableParam"},
    {&TAnimModuleEntries::getNbrSons, "GetNbrSons"},
    {&TAnimModuleEntries::getSonInd, "GetSonInd"},
    {&TAnimModuleEntries::getFather, "GetFather"},
    {&TAnimModuleEntries::getType, "GetType"},
    {&TAnimModuleEntries::markModified, "MarkModified"},
    {&TAnimModuleEntries::setXTimeBased, "SetXTimeBased"},
    {&TAnimModuleEntries::newData, "New"},
    {&TAnimModuleEntries::deleteData, "Delete"},
    {&TAnimModuleEntries::readAnimDataArray, "ReadAnimDataArray"},
    {&TAnimModuleEntries::readKeyTimePosArray, "ReadKeyTimePosArray"},
    {&TAnimModuleEntries::calculateParam, "CalculateParam"},
    {&TAnimModuleEntries::getTweener, "GetTweener"},
    {&TAnimModuleEntries::setTweener, "SetTweener"},
};
// The array takes its size from its initialisers, so a dropped or added line is caught here; a
// field paired with the wrong name is not.
static_assert(std::size(kEntries) == 24);

void ReadParamNames(AnimationContext& context) {
    context.namesRead = true;
    RResourceHandle* list = GetResource(FourCharCode("STR#"), kParamNameList);
    if (list == nullptr) return;
    RString255 text;
    // List items count from 1 and the vector from 0, so item 1 becomes names[0]. The loop ends at
    // the first index GetListItem refuses.
    for (int32_t index = 1; GetListItem(*list, index, text); ++index)
        context.names.emplace_back(text.GetBuffer(), text.GetByteLength());
}

}  // namespace

void TAnimModuleEntries::BindEntries() {
    TExternComponentEntries::BindEntries();
    for (const NamedEntry& entry : kEntries) this->*entry.field = Bind(entry.name);
}

// Undoes BindEntries in reverse: these entries first, the base entries last. Each field gets the
// stub back after its release, so no released function stays in the table.
void TAnimModuleEntries::UnbindEntries() {
    for (const NamedEntry& entry : kEntries) {
        ReleaseEntry(this->*entry.field);
        this->*entry.field = MissingEntryStub;
    }
    TExternComponentEntries::UnbindEntries();
}

TExternComponentEntries* NewAnimModuleEntries(ExtensionModule* module) {
    return new TAnimModuleEntries(module);
}

bool IsAnimModulePresent() {
    AnimationContext& context = Context();
    if (context.looked) return context.present;
    TComponentRegistry* registry = GetComponentRegistry();
    if (registry == nullptr) return false;
    context.looked = true;
    // Looked up first, so that a missing module never brings up the missing-component
    // question; a module that fails to load counts as missing.
    if (registry->FindComponent(kAnimModuleFamily, kAnimModuleComponent) == nullptr) return false;
    (void)CatchFailure([&] {
        // A failure here leaves instance null; as looked is already set, creation is not tried
        // again until the context is reset.
        context.instance = registry->CreateInstance(kAnimModuleFamily, kAnimModuleComponent);
    });
    context.present = context.instance != nullptr;
    return context.present;
}

const TAnimModuleEntries* GetAnimModuleEntries() {
    const AnimationContext& context = Context();
    if (!context.present) return nullptr;
    // The cast answers null when the instance carries a table of another type, so callers must
    // test the result even for a present module.
    return dynamic_cast<const TAnimModuleEntries*>(context.instance->GetEntries());
}

TComponentInstance* GetAnimModuleInstance() {
    return Context().instance;
}

bool WasAnimationDataRead() {
    return Context().dataRead;
}

void SetAnimationDataRead(bool read) {
    Context().dataRead = read;
}

RString255 GetParamName(int32_t n) {
    AnimationContext& context = Context();
    if (!context.namesRead) ReadParamNames(context);
    RString255 name;
    // The sign is tested before the cast, as a negative n would turn into a huge unsigned index.
    // With three names read, n = 2 gives the last one and n = 3 gives "No Name".
    bool inList = n >= 0 && static_cast<size_t>(n) < context.names.size();
    name.AssignNulTerminated(inList ? context.names[static_cast<size_t>(n)].c_str() : kNoName);
    return name;
}

void ResetAnimationContext() {
    AnimationContext& context = Context();
    // Deleted before the assignment below overwrites the context's pointer to it; when no instance
    // was made, deleting null does nothing.
    delete context.instance;
    context = AnimationContext{};
}
