/*
 * Gives C extensions a table of host functions to look up by name, and takes in the functions they
 * export. BuildHostEntryTable fills the shared HostEntryTable, GetHostEntry searches it, and
 * HostExport files an extension's function in whichever table the installed finder returns. The
 * two resource entries work as a pair: setup hands out the resource file that was current, and
 * restore makes that file current again.
 */
#include "components/HostEntries.h"

#include <cstring>

#include "components/EntryTable.h"
#include "components/ExtensionModule.h"
#include "foundation/failure/ExtensionBoundary.h"
#include "foundation/failure/Failure.h"
#include "foundation/failure/JumpFrames.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/timers/Ticks.h"

TEntryTable* HostEntryTable = nullptr;

namespace {

constexpr size_t kCodesLength = 10;
constexpr int32_t kExtensionStackSpace = 4096;

ExportTableFinder gExportTableFinder = nullptr;

// Packs four characters with the first in the top byte, so "ABCD" gives 0x41424344. The cast to
// uint8_t keeps a character above 127 from sign-extending over the bytes already packed.
uint32_t ReadCode(const char* text) {
    uint32_t code = 0;
    for (int i = 0; i < 4; ++i) code = code << 8 | static_cast<uint8_t>(text[i]);
    return code;
}

extern "C" uint32_t HostTickCount() {
    return CurrentTick();
}

extern "C" int32_t HostStackSpace() {
    return kExtensionStackSpace;
}

template <typename Function>
KVEntry AsEntry(Function* function) {
    return reinterpret_cast<KVEntry>(function);
}

}  // namespace

extern "C" void HostSetupResource(void* module, void** savedFile) {
    RunHostEntry([&] {
        // Recorded before SetupResources runs, so the matching restore gets the file that was
        // current on entry.
        if (savedFile != nullptr) *savedFile = GetCurrentResourceFile();
        // A handle that names no module of ours is ignored rather than followed.
        if (ExtensionModule* owner = ExtensionModule::FromHandle(module)) owner->SetupResources();
    });
}

extern "C" void HostRestoreResource(void*, void** savedFile) {
    RunHostEntry([&] {
        if (savedFile == nullptr) return;
        auto* saved = static_cast<RResourceFile*>(*savedFile);
        ExtensionModule::CloseLeftOpening(saved);
        SetCurrentResourceFile(saved);
    });
}

void SetExportTableFinder(ExportTableFinder finder) {
    gExportTableFinder = finder;
}

extern "C" int16_t HostExport(KVEntry function, const char* name) {
    RunHostEntry([&] {
        // The length is tested first, so name[4] and name[9] lie inside the text. It must exceed
        // 10 to leave at least one character of entry name: "ABCD$EFGH$Run" has codes at 0 and 5
        // and its name at 10.
        if (name == nullptr || std::strlen(name) <= kCodesLength || name[4] != '$' ||
            name[9] != '$')
            RaiseFailure(kFailBadIndex, 0);
        TEntryTable* table = gExportTableFinder != nullptr
                                 ? gExportTableFinder(ReadCode(name), ReadCode(name + 5))
                                 : nullptr;
        if (table != nullptr) FailIfError(table->AddEntry(function, name + kCodesLength));
    });
    return 0;
}

extern "C" KVEntry GetHostEntry(const HostEntryRequest* request) {
    if (HostEntryTable == nullptr || request == nullptr) return MissingEntryStub;
    return HostEntryTable->FindEntry(request->name);
}

void BuildHostEntryTable() {
    // Dropping an earlier list first means a rebuild starts empty and loses entries that other
    // groups had added.
    DestroyHostEntryTable();
    HostEntryTable = new TEntryTable(nullptr);
    const struct {
        KVEntry function;
        const char* name;
    } entries[] = {
        {AsEntry(HostExport), "KVDLLExport"},
        {AsEntry(KVDLLsetjmp), "KVDLLsetjmp"},
        {AsEntry(KVDLLlongjmp), "KVDLLlongjmp"},
        {AsEntry(GetGTopHandler), "GetGTopHandler"},
        {AsEntry(KVDLLFailure), "KVDLLFailure"},
        {AsEntry(HostTickCount), "KVDLLTickCount"},
        {AsEntry(HostStackSpace), "KVDLLStackSpace"},
        {AsEntry(HostSetupResource), "KVDLLxSetupResource"},
        {AsEntry(HostRestoreResource), "KVDLLxRestoreResource"},
    };
    for (const auto& entry : entries)
        FailIfError(HostEntryTable->AddEntry(entry.function, entry.name));
}

void DestroyHostEntryTable() {
    delete HostEntryTable;
    HostEntryTable = nullptr;
}
