/*
 * Manages the data an extension keeps for an instance, and the resource context around calls into
 * that extension. The entry table decides how data is handled: with a table, data_ belongs to the
 * table's functions; without one, it is a COM object. Releasing and copying both follow that
 * split, and their calls run through CallExtension, whose guard covers the length of the call.
 */
#include "components/ComponentInstance.h"

#include "components/ComponentCodes.h"
#include "components/EntryTable.h"
#include "components/ExtensionModule.h"
#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"

TComponentInstance::~TComponentInstance() {
    // A destructor cannot pass a failure on; the extension's own failure while giving
    // back its data leaves nothing of ours behind.
    CatchFailure([&] { ReleaseData(); });
}

void TComponentInstance::ReleaseData() {
    void* data = data_;
    // Cleared before the extension is called, so that a failure in there cannot lead to a second
    // release of the same data.
    data_ = nullptr;
    if (data == nullptr) return;
    if (entries_ == nullptr) {
        auto* object = static_cast<KVComponentObject*>(data);
        CallExtension(this, [&] { object->lpVtbl->Release(object); });
    } else if (IsBoundEntry(entries_->externComponentDelete)) {
        auto remove = reinterpret_cast<ExternComponentDeleteProc>(entries_->externComponentDelete);
        CallExtension(this, [&] { remove(data); });
    } else {
        // A table without a delete function leaves the freeing to the host, so its data must be a
        // block that FreeMemory accepts.
        FreeMemory(data);
    }
}

// Does not release data held before; an instance that still has some needs ReleaseData first.
void TComponentInstance::SetEntries(TExternComponentEntries* entries, void* data) {
    entries_ = entries;
    data_ = data;
}

TComponentInstance* TComponentInstance::Clone() {
    TComponentInstance* copy = new TComponentInstance;
    std::optional<CaughtFailure> failure = CatchFailure([&] { CopyFrom(this, copy, true); });
    if (failure) {
        // Also gives back whatever data the copy had already received.
        delete copy;
        RaiseFailure(failure->code, failure->message);
    }
    return copy;
}

// With cloning the target gets a copy of the source's data; without it, fresh data of the same
// component, not the source's values.
void TComponentInstance::CopyFrom(TComponentInstance* source, TComponentInstance* target,
                                  bool cloning) {
    if (source == target) return;
    if (source->entries_ != nullptr) {
        // Must come before entries_ changes, because ReleaseData chooses how to release by the
        // table the old data belongs to.
        target->ReleaseData();
        target->entries_ = source->entries_;
        target->record_ = source->record_;
        TExternComponentEntries* entries = source->entries_;
        void* data = nullptr;
        if (cloning && IsBoundEntry(entries->externComponentClone)) {
            auto clone = reinterpret_cast<ExternComponentCloneProc>(entries->externComponentClone);
            CallExtension(target, [&] { data = clone(source->data_); });
        } else {
            auto make = reinterpret_cast<ExternComponentNewProc>(entries->externComponentNew);
            CallExtension(target, [&] { data = make(); });
        }
        // Stored only after the call has succeeded; if it fails, data_ is still null and deleting
        // the target releases nothing.
        target->data_ = data;
        return;
    }
    KVComponentObject* object = source->GetCOMObject();
    // A source with neither table nor object leaves the target untouched.
    if (object == nullptr) return;
    target->ReleaseData();
    target->entries_ = nullptr;
    target->record_ = source->record_;
    KVComponentObject* copy = nullptr;
    if (cloning) CallExtension(target, [&] { copy = object->lpVtbl->Clone(object); });
    auto* record = dynamic_cast<TCOMComponentRecord*>(target->record_);
    // Reached without cloning, or when Clone answered no object. If the record is not a COM record
    // either, the target ends up without data.
    if (copy == nullptr && record != nullptr) copy = record->CreateCOMObject();
    target->data_ = copy;
}

uint32_t TComponentInstance::GetComponentID() const {
    return record_ != nullptr ? record_->GetComponentID() : 0;
}

void TComponentInstance::GetComponentName(RString& name) const {
    name.AssignNulTerminated(record_ != nullptr ? record_->GetName() : "");
}

TComponentRecord* ResourceContextGuard::RecordOf(TComponentInstance* instance) {
    if (instance != nullptr) return instance->GetRecord();
    RaiseFailure(kFailNoInstance, 0);
    return nullptr;
}

void ResourceContextGuard::SetUp(ExtensionModule* module) {
    // Remembered only when the set-up answered true, so that RestoreChain ends no call that was
    // not set up.
    if (module->SetupResourcesForCall()) linked_ = module;
}

void CallExtension(TComponentInstance* instance, void (*call)(void* data), void* data) {
    // Built before the call and alive until it has ended, so the extension runs with its module's
    // resources in place.
    ResourceContextGuard guard(instance);
    CallIntoExtension(call, data);
}

// Puts back the resource chain saved before the call. If the module's kept companion is still
// current and linked directly to the saved head, making that head current is enough; otherwise a
// file left open is closed and the whole saved context restored.
void ResourceContextGuard::RestoreChain() {
    if (linked_ != nullptr) {
        linked_->EndCall();
        RResourceFile* kept = linked_->GetKeptCompanion();
        // Cleared so that a second run does not end the same call twice.
        linked_ = nullptr;
        if (kept != nullptr && GetCurrentResourceFile() == kept) {
            // Still linked to the saved head: that one is open, since a closing file is
            // unlinked from every file in front of it.
            if (kept->GetNextFile() == saved_.head) {
                SetCurrentResourceFile(saved_.head);
                gCurrentModuleInstance = saved_.moduleInstance;
                return;
            }
            // Else the kept opening leaves the head as a closed one would.
            SetCurrentResourceFile(nullptr);
        }
    }
    ExtensionModule::CloseLeftOpening(saved_.head);
    RestoreResourceContext(saved_);
}
