#pragma once
#include <cstdint>
#include <utility>

#include "components/ComponentInstance.h"
#include "components/EntryTable.h"
#include "foundation/strings/FixedStrings.h"

class TComponentRegistry;

inline constexpr uint32_t kAnimModuleFamily = 0x616E696D;  // 'anim'
inline constexpr uint32_t kAnimModuleComponent = 0x76657231;  // 'ver1'

// The entry table of the animation module: the 24 functions of
// hostapi/AnimationModuleEntries.h after the base entries, bound by name. Unbinding sets
// every one back to the missing-entry stub.
class TAnimModuleEntries : public TExternComponentEntries {
public:
    using TExternComponentEntries::TExternComponentEntries;
    void BindEntries() override;
    void UnbindEntries() override;

    KVEntry writeWithKeyword = MissingEntryStub;
    KVEntry read = MissingEntryStub;
    KVEntry copyData = MissingEntryStub;
    KVEntry setTimeManager = MissingEntryStub;
    KVEntry checkParamForRead = MissingEntryStub;
    KVEntry setParam = MissingEntryStub;
    KVEntry setParamGroup = MissingEntryStub;
    KVEntry setType = MissingEntryStub;
    KVEntry clearParams = MissingEntryStub;
    KVEntry changeParamGroup = MissingEntryStub;
    KVEntry enableParam = MissingEntryStub;
    KVEntry getNbrSons = MissingEntryStub;
    KVEntry getSonInd = MissingEntryStub;
    KVEntry getFather = MissingEntryStub;
    KVEntry getType = MissingEntryStub;
    KVEntry markModified = MissingEntryStub;
    KVEntry setXTimeBased = MissingEntryStub;
    KVEntry newData = MissingEntryStub;
    KVEntry deleteData = MissingEntryStub;
    KVEntry readAnimDataArray = MissingEntryStub;
    KVEntry readKeyTimePosArray = MissingEntryStub;
    KVEntry calculateParam = MissingEntryStub;
    KVEntry getTweener = MissingEntryStub;
    KVEntry setTweener = MissingEntryStub;
};

// The entry-table maker of the family 'anim'.
TExternComponentEntries* NewAnimModuleEntries(ExtensionModule* module);

// The animation module is looked for once: the first call with a registry in place
// creates the component 'anim' 'ver1', which loads the extension and binds its entries,
// and keeps the instance for the rest of the run. The answer is cached from then on;
// before a registry exists it is false (and not cached).
bool IsAnimModulePresent();

// The module's entry table once it is present, else null. Nothing looks the module up
// implicitly: a program without it never loads an extension for it.
const TAnimModuleEntries* GetAnimModuleEntries();

// Runs a call into the module with its resources current and behind the extension
// boundary. Only for a present module.
template <typename Call>
void CallAnimModule(Call&& call);

// Set whenever a stored animation value is read; the scene reader clears it before a
// file and the scene document tests it afterwards.
bool WasAnimationDataRead();
void SetAnimationDataRead(bool read);

// Item n + 1 of 'STR#' 9361, read once on first use; "No Name" outside the list.
RString255 GetParamName(int32_t n);

// Gives back the module's instance and forgets the cached answer, the read flag and the
// name table; the component layer calls it at quit before the registry goes, and tests
// between cases.
void ResetAnimationContext();

// Details of CallAnimModule.
TComponentInstance* GetAnimModuleInstance();

template <typename Call>
void CallAnimModule(Call&& call) {
    CallExtension(GetAnimModuleInstance(), std::forward<Call>(call));
}
