#pragma once
#include <cstdint>

#include "components/EntryTable.h"
#include "components/ParamComponentInstance.h"

// The scene master, a node of the scene tree and an image: the scene model and the image
// layer own them; here they are only handed to extensions.
class TInstanciableBase;
class TTree;
class TImage;

// The entries of a C 3D importer, bound after the component entries.
class TX3DIOImporterEntries : public TXCodeEntries {
public:
    using TXCodeEntries::TXCodeEntries;
    void BindEntries() override;
    void UnbindEntries() override;

    KVEntry doPrepare = MissingEntryStub;
    KVEntry wantsOptionDialog = MissingEntryStub;
    KVEntry wantsTopScene = MissingEntryStub;
    KVEntry doImport = MissingEntryStub;
};

// The entries of a C 3D exporter. "X3DIOExporterWantsOptionDialog" is bound, but no
// operation calls it.
class TX3DIOExporterEntries : public TXCodeEntries {
public:
    using TXCodeEntries::TXCodeEntries;
    void BindEntries() override;
    void UnbindEntries() override;

    KVEntry doNeedDiskSpace = MissingEntryStub;
    KVEntry doPrepare = MissingEntryStub;
    KVEntry wantsOptionDialog = MissingEntryStub;
    KVEntry doExport = MissingEntryStub;
    KVEntry wantsPreview = MissingEntryStub;
    KVEntry previewSize = MissingEntryStub;
    KVEntry setPreview = MissingEntryStub;
};

TExternComponentEntries* NewX3DIOImporterEntries(ExtensionModule* module);
TExternComponentEntries* NewX3DIOExporterEntries(ExtensionModule* module);

// Each operation calls the C entry with the instance data first, or the COM object's slot
// (hostapi/X3DIOEntries.h), with the component's resources current and the resource chain
// and module instance put back afterwards, also when the extension fails; the failure then
// goes on to the caller unchanged. An unbound entry or a missing object gives the default
// written beside the operation, without a call. COM objects receive none for the scene,
// the top node and the preview image: those objects have no COM face.
class TX3DIOImporter : public TParamComponentInstance {
public:
    // Go on (default true).
    bool DoPrepare(const char* path, TInstanciableBase* scene, TTree* top);
    // Show the options (default true).
    bool WantsOptionDialog();
    // Work on the document's own scene rather than a fresh one (default false). The one
    // call made without making the component's resources current.
    bool WantsTopScene();
    void DoImport(const char* path, TInstanciableBase* scene, TTree* top);
};

class TX3DIOExporter : public TParamComponentInstance {
public:
    // The exporter's two values; with no answer (or the second of a COM exporter) they
    // keep what the caller put there.
    void DoNeedDiskSpace(const char* path, TInstanciableBase* scene, TTree* top, int32_t& first,
                         int32_t& second);
    // Go on (default true).
    bool DoPrepare(TInstanciableBase* scene, TTree* top);
    void DoExport(const char* path, TInstanciableBase* scene, TTree* top);
    // Default false.
    bool WantsPreview();
    // Both are 0 before the call, so an exporter that says nothing gives 0 by 0.
    void PreviewSize(int16_t& width, int16_t& height);
    void SetPreview(TImage* image);
};
