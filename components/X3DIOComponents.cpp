/*
 * Carries the 3D importer and exporter operations from the program into an extension, which is
 * either a C module with named entries or a COM object with a slot table. Two lists pair entry
 * fields with exported names, and binding and unbinding walk them to fill and reset the fields. An
 * operation with an answer sets its default first, then passes two lambdas to CallOperation, which
 * runs one of them or none. The lambdas write the answer through captured references, so the
 * default stands whenever no call is made. A C entry can be reached only between BindEntries and
 * UnbindEntries.
 */
#include "components/X3DIOComponents.h"

#include <cstddef>

#include "hostapi/X3DIOEntries.h"

namespace {

// Pairs a field of an entry table, as a pointer to member, with the exported name that fills it.
// The template parameter keeps importer and exporter fields apart at compile time, so a list
// cannot name a field of the other table.
template <typename Table>
struct NamedEntry {
    KVEntry Table::*field;
    const char* name;
};

// In the order they are bound.
constexpr NamedEntry<TX3DIOImporterEntries> kImporterEntries[] = {
    {&TX3DIOImporterEntries::doPrepare, "X3DIOImporterDoPrepare"},
    {&TX3DIOImporterEntries::wantsOptionDialog, "X3DIOImporterWantsOptionDialog"},
    {&TX3DIOImporterEntries::wantsTopScene, "X3DIOImporterWantsTopScene"},
    {&TX3DIOImporterEntries::doImport, "X3DIOImporterDoImport"},
};

// A further entry takes a field in the header, started on MissingEntryStub, and a row here;
// without the row the field keeps the stub and CallOperation treats the entry as unbound.
constexpr NamedEntry<TX3DIOExporterEntries> kExporterEntries[] = {
    {&TX3DIOExporterEntries::doNeedDiskSpace, "X3DIOExporterDoNeedDiskSpace"},
    {&TX3DIOExporterEntries::doPrepare, "X3DIOExporterDoPrepare"},
    {&TX3DIOExporterEntries::wantsOptionDialog, "X3DIOExporterWantsOptionDialog"},
    {&TX3DIOExporterEntries::doExport, "X3DIOExporterDoExport"},
    {&TX3DIOExporterEntries::wantsPreview, "X3DIOExporterWantsPreview"},
    {&TX3DIOExporterEntries::previewSize, "X3DIOExporterPreviewSize"},
    {&TX3DIOExporterEntries::setPreview, "X3DIOExporterSetPreview"},
};

// The array's length is deduced from the argument, so the loop covers added rows without a count
// to keep in step.
template <typename Table, size_t count>
void BindNamed(Table& table, const NamedEntry<Table> (&entries)[count]) {
    for (const NamedEntry<Table>& entry : entries) table.*entry.field = table.FindEntry(entry.name);
}

template <typename Table, size_t count>
void UnbindNamed(Table& table, const NamedEntry<Table> (&entries)[count]) {
    // The address is handed back before its field is overwritten, since ReleaseEntry needs the old
    // value. The stub then replaces it, so that a later operation finds the entry unbound instead
    // of jumping to a released address.
    for (const NamedEntry<Table>& entry : entries) {
        table.ReleaseEntry(table.*entry.field);
        table.*entry.field = MissingEntryStub;
    }
}

// A boolean answer of a C entry counts by its low 16 bits; one of a COM slot, and of
// "X3DIOExporterWantsPreview", by its low 8.
bool IsTrue16(int32_t answer) {
    // An answer of 0x00010000 is false here, as its low 16 bits are 0, while 0x00000100 is true.
    return (static_cast<uint32_t>(answer) & 0xFFFFu) != 0;
}

bool IsTrue8(int32_t answer) {
    // Here 0x00000100 is false, because just the low byte counts; the choice of helper can
    // therefore change the answer.
    return (static_cast<uint32_t>(answer) & 0xFFu) != 0;
}

// kGuarded sends the call through CallExtension together with the instance; kUnguarded uses
// CallIntoExtension, which is not given the instance.
enum class Context { kGuarded, kUnguarded };

// Runs cCall(entry, data) when the instance is a C one whose table has the entry bound,
// or comCall(slots, object) when it has a COM object; nothing runs otherwise.
template <typename Proc, typename Slots, typename Table, typename CCall, typename ComCall>
void CallOperation(TComponentInstance* instance, KVEntry Table::*field, CCall&& cCall,
                   ComCall&& comCall, Context context = Context::kGuarded) {
    auto run = [&](auto&& call) {
        if (context == Context::kGuarded)
            CallExtension(instance, call);
        else
            CallIntoExtension(call);
    };
    // The C table takes precedence: when the instance has one, an unbound entry ends the operation
    // without trying a COM object.
    if (instance->GetEntries() != nullptr) {
        // Gives null when the instance's table is of another class, so the field pointer is never
        // applied to the wrong table type.
        auto* table = dynamic_cast<Table*>(instance->GetEntries());
        if (table == nullptr || !IsBoundEntry(table->*field)) return;
        // Proc must match the signature the extension exports under this name, since the cast
        // drops the type checking; the same goes for Slots and the slot table below.
        auto entry = reinterpret_cast<Proc>(table->*field);
        void* data = instance->GetData();
        run([&] { cCall(entry, data); });
    } else if (KVComponentObject* object = instance->GetCOMObject()) {
        auto* slots = reinterpret_cast<const Slots*>(object->lpVtbl);
        run([&] { comCall(slots, object); });
    }
}

}  // namespace

// The base entries are bound first here and unbound last in UnbindEntries, so they are in place
// for as long as the importer's own entries are.
void TX3DIOImporterEntries::BindEntries() {
    TXCodeEntries::BindEntries();
    BindNamed(*this, kImporterEntries);
}

void TX3DIOImporterEntries::UnbindEntries() {
    UnbindNamed(*this, kImporterEntries);
    TXCodeEntries::UnbindEntries();
}

void TX3DIOExporterEntries::BindEntries() {
    TXCodeEntries::BindEntries();
    BindNamed(*this, kExporterEntries);
}

void TX3DIOExporterEntries::UnbindEntries() {
    UnbindNamed(*this, kExporterEntries);
    TXCodeEntries::UnbindEntries();
}

// The fields of the new table still hold the stub; BindEntries has to run before an operation can
// reach a C extension.
TExternComponentEntries* NewX3DIOImporterEntries(ExtensionModule* module) {
    return new TX3DIOImporterEntries(module);
}

TExternComponentEntries* NewX3DIOExporterEntries(ExtensionModule* module) {
    return new TX3DIOExporterEntries(module);
}

bool TX3DIOImporter::DoPrepare(const char* path, TInstanciableBase* scene, TTree* top) {
    // The default lets an import go on with an extension that has no prepare entry; an entry that
    // answers 0 turns it to false.
    bool goOn = true;
    CallOperation<X3DIOImporterDoPrepareProc, KVImporterVtbl>(
        this, &TX3DIOImporterEntries::doPrepare,
        [&](auto entry, void* data) { goOn = IsTrue16(entry(data, path, scene, top)); },
        [&](auto slots, auto object) {
            goOn = IsTrue8(slots->DoPrepare(object, path, nullptr, nullptr));
        });
    return goOn;
}

bool TX3DIOImporter::WantsOptionDialog() {
    bool shows = true;
    CallOperation<X3DIOImporterWantsOptionDialogProc, KVImporterVtbl>(
        this, &TX3DIOImporterEntries::wantsOptionDialog,
        [&](auto entry, void* data) { shows = IsTrue16(entry(data)); },
        [&](auto slots, auto object) { shows = IsTrue8(slots->WantsOptionDialog(object)); });
    return shows;
}

bool TX3DIOImporter::WantsTopScene() {
    bool wants = false;
    CallOperation<X3DIOImporterWantsTopSceneProc, KVImporterVtbl>(
        this, &TX3DIOImporterEntries::wantsTopScene,
        [&](auto entry, void* data) { wants = IsTrue16(entry(data)); },
        [&](auto slots, auto object) { wants = IsTrue8(slots->WantsTopScene(object)); },
        Context::kUnguarded);
    return wants;
}

// Nothing is returned, so the caller cannot tell an import that ran from one skipped for want of
// an entry.
void TX3DIOImporter::DoImport(const char* path, TInstanciableBase* scene, TTree* top) {
    CallOperation<X3DIOImporterDoImportProc, KVImporterVtbl>(
        this, &TX3DIOImporterEntries::doImport,
        [&](auto entry, void* data) { entry(data, path, scene, top); },
        [&](auto slots, auto object) { slots->DoImport(object, path, nullptr, nullptr); });
}

void TX3DIOExporter::DoNeedDiskSpace(const char* path, TInstanciableBase* scene, TTree* top,
                                     int32_t& first, int32_t& second) {
    // Neither value is set before the call, so the caller must fill both beforehand to have
    // something defined to read.
    CallOperation<X3DIOExporterDoNeedDiskSpaceProc, KVExporterVtbl>(
        this, &TX3DIOExporterEntries::doNeedDiskSpace,
        [&](auto entry, void* data) { entry(data, path, scene, top, &first, &second); },
        [&](auto slots, auto object) {
            slots->DoNeedDiskSpace(object, path, nullptr, nullptr, &first);
        });
}

bool TX3DIOExporter::DoPrepare(TInstanciableBase* scene, TTree* top) {
    bool goOn = true;
    CallOperation<X3DIOExporterDoPrepareProc, KVExporterVtbl>(
        this, &TX3DIOExporterEntries::doPrepare,
        [&](auto entry, void* data) { goOn = IsTrue16(entry(data, scene, top)); },
        [&](auto slots, auto object) {
            goOn = IsTrue8(slots->DoPrepare(object, nullptr, nullptr));
        });
    return goOn;
}

void TX3DIOExporter::DoExport(const char* path, TInstanciableBase* scene, TTree* top) {
    CallOperation<X3DIOExporterDoExportProc, KVExporterVtbl>(
        this, &TX3DIOExporterEntries::doExport,
        [&](auto entry, void* data) { entry(data, path, scene, top); },
        [&](auto slots, auto object) { slots->DoExport(object, path, nullptr, nullptr); });
}

bool TX3DIOExporter::WantsPreview() {
    bool wants = false;
    // This C answer goes through IsTrue8, unlike the other C answers above, so 0x0100 counts as
    // false.
    CallOperation<X3DIOExporterWantsPreviewProc, KVExporterVtbl>(
        this, &TX3DIOExporterEntries::wantsPreview,
        [&](auto entry, void* data) { wants = IsTrue8(entry(data)); },
        [&](auto slots, auto object) { wants = IsTrue8(slots->WantsPreview(object)); });
    return wants;
}

void TX3DIOExporter::PreviewSize(int16_t& width, int16_t& height) {
    // The extension writes straight into the caller's variables, so one that fills just the width
    // leaves the height at 0.
    width = 0;
    height = 0;
    CallOperation<X3DIOExporterPreviewSizeProc, KVExporterVtbl>(
        this, &TX3DIOExporterEntries::previewSize,
        [&](auto entry, void* data) { entry(data, &width, &height); },
        [&](auto slots, auto object) { slots->PreviewSize(object, &width, &height); });
}

void TX3DIOExporter::SetPreview(TImage* image) {
    CallOperation<X3DIOExporterSetPreviewProc, KVExporterVtbl>(
        this, &TX3DIOExporterEntries::setPreview,
        [&](auto entry, void* data) { entry(data, image); },
        [&](auto slots, auto object) { slots->SetPreview(object, nullptr); });
}
