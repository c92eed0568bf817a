/*
 * Routes calls on a scene's time manager to the entries that an extension component bound by name.
 * NewTimeManager picks the installed component or a bare instance; the functions of the
 * TimeManager namespace then look up their entry through BoundEntry at every call and run it on
 * the instance's data inside CallExtension. An instance without the entry gets a quiet default
 * instead of a failure.
 */
#include "scene/animation/TimeManager.h"

#include "components/AnimationModule.h"
#include "components/ComponentInstance.h"
#include "components/ComponentRegistry.h"
#include "foundation/text/TaggedText.h"
#include "hostapi/TimeManagerEntries.h"

void TTimeManagerEntries::BindEntries() {
    TExternComponentEntries::BindEntries();
    setTime = Bind("SetTime");
    getTime = Bind("GetTime");
    read = Bind("Read");
    write = Bind("Write");
    enableEventCreater = Bind("EnableEventCreater");
}

void TTimeManagerEntries::UnbindEntries() {
    // Each entry goes back to the stub it started with, so a released entry is not left in the
    // table for BoundEntry to find. The base entries go last, the reverse of BindEntries.
    for (KVEntry* entry : {&setTime, &getTime, &read, &write, &enableEventCreater}) {
        ReleaseEntry(*entry);
        *entry = MissingEntryStub;
    }
    TExternComponentEntries::UnbindEntries();
}

TExternComponentEntries* NewTimeManagerEntries(ExtensionModule* module) {
    return new TTimeManagerEntries(module);
}

TComponentInstance* NewBareTimeManager() {
    return new TComponentInstance;
}

void RegisterTimeManagerFamily(TComponentRegistry& registry, const char* displayName) {
    registry.RegisterFamily(displayName, kTimeManagerFamily, NewTimeManagerEntries,
                            NewBareTimeManager, kNoDefaultComponent, nullptr);
}

TComponentInstance* NewTimeManager() {
    // A missing module, registry, record or instance each leaves null for the next step, so the
    // one test at the end covers them all and the caller gets an instance in every case.
    TComponentRegistry* registry = IsAnimModulePresent() ? GetComponentRegistry() : nullptr;
    TComponentRecord* record =
        registry != nullptr ? registry->FindComponent(kTimeManagerFamily, kTimeManagerComponent)
                            : nullptr;
    TComponentInstance* manager = record != nullptr ? record->CreateInstance() : nullptr;
    return manager != nullptr ? manager : NewBareTimeManager();
}

namespace {

// The entry when the manager's component bound it, else null.
template <typename Proc>
Proc BoundEntry(TComponentInstance* manager, KVEntry TTimeManagerEntries::*entry) {
    if (manager == nullptr) return nullptr;
    auto* entries = dynamic_cast<TTimeManagerEntries*>(manager->GetEntries());
    if (entries == nullptr || !IsBoundEntry(entries->*entry)) return nullptr;
    // Nothing checks Proc against the field: each caller must name the procedure type that belongs
    // to its entry.
    return reinterpret_cast<Proc>(entries->*entry);
}

}  // namespace

namespace TimeManager {

void SetTime(TComponentInstance* manager, int32_t time) {
    auto call = BoundEntry<TimeManagerSetTimeProc>(manager, &TTimeManagerEntries::setTime);
    if (call != nullptr) CallExtension(manager, [&] { call(manager->GetData(), time); });
}

int32_t GetTime(TComponentInstance* manager) {
    auto call = BoundEntry<TimeManagerGetTimeProc>(manager, &TTimeManagerEntries::getTime);
    int32_t time = 0;
    if (call != nullptr) CallExtension(manager, [&] { time = call(manager->GetData()); });
    return time;
}

void Read(TComponentInstance* manager, RStream& stream) {
    auto call = BoundEntry<TimeManagerReadProc>(manager, &TTimeManagerEntries::read);
    // The value has to be consumed even when no entry reads it, or the stream would stay in front
    // of it.
    if (call == nullptr) return TaggedText::SkipValue(stream);
    CallExtension(manager, [&] { call(manager->GetData(), &stream); });
}

void Write(TComponentInstance* manager, RStream& stream, uint32_t tag) {
    // The block is opened and closed here, around the entry, so Read finds a value after the tag
    // even when nothing was written into it.
    TaggedText::PutTokenAndBegin(stream, tag, false);
    auto call = BoundEntry<TimeManagerWriteProc>(manager, &TTimeManagerEntries::write);
    if (call != nullptr) CallExtension(manager, [&] { call(manager->GetData(), &stream); });
    TaggedText::PutEnd(stream);
}

void EnableEventCreater(TComponentInstance* manager, bool enable) {
    auto call = BoundEntry<TimeManagerEnableEventCreaterProc>(
        manager, &TTimeManagerEntries::enableEventCreater);
    if (call != nullptr) CallExtension(manager, [&] { call(manager->GetData(), enable ? 1 : 0); });
}

}  // namespace TimeManager
