#pragma once
#include <cstdint>

#include "components/EntryTable.h"
#include "foundation/utilities/ValueRecords.h"

class RStream;
class TComponentInstance;
class TComponentRegistry;

// The time manager keeps a scene's current time for the animation module. It is an
// outside component of family 'TMgr'; without the animation module the program makes a
// bare instance, with no entry table, on which every call does nothing, and whatever
// entry a component left unbound does nothing too.
inline constexpr uint32_t kTimeManagerFamily = FourCharCode("TMgr");
inline constexpr uint32_t kTimeManagerComponent = FourCharCode("ver1");

class TTimeManagerEntries : public TExternComponentEntries {
public:
    using TExternComponentEntries::TExternComponentEntries;
    void BindEntries() override;
    void UnbindEntries() override;

    KVEntry setTime = MissingEntryStub;
    KVEntry getTime = MissingEntryStub;
    KVEntry read = MissingEntryStub;
    KVEntry write = MissingEntryStub;
    KVEntry enableEventCreater = MissingEntryStub;
};

// The family's makers and its registration under the display name given.
TExternComponentEntries* NewTimeManagerEntries(ExtensionModule* module);
TComponentInstance* NewBareTimeManager();
void RegisterTimeManagerFamily(TComponentRegistry& registry, const char* displayName);

// With the animation module, its installed time manager; otherwise (or when none is
// installed) a bare instance. The caller owns it.
TComponentInstance* NewTimeManager();

namespace TimeManager {

// Ticks of 1/1800 second.
void SetTime(TComponentInstance* manager, int32_t time);
// 0 when the component does not tell.
int32_t GetTime(TComponentInstance* manager);
// The value after its tag in a scene file; skipped when nothing reads it.
void Read(TComponentInstance* manager, RStream& stream);
// The tag and a block, empty when nothing writes into it.
void Write(TComponentInstance* manager, RStream& stream, uint32_t tag);
// Whether the host's changes become keys.
void EnableEventCreater(TComponentInstance* manager, bool enable);

}  // namespace TimeManager
