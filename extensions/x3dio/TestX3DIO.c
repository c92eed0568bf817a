/* The C test 3D importers and exporters: importer '3Din' 'tImp' and exporter '3Dou' 'tExp'
   with every entry of their families, and importer 'tImB' and exporter 'tExB' with none
   but New and Delete. Every call is recorded (TestX3DIOLog.h) and answers what the
   recording was last told. */

#include <stdlib.h>

#include "extensions/common/StandInHost.h"
#include "extensions/x3dio/TestX3DIORecord.h"
#include "hostapi/X3DIOEntries.h"

#define EXPORT __attribute__((visibility("default")))

/* Each code packs four characters with the first in the highest byte: 0x74, 0x49, 0x6D, 0x70 is
   'tImp'. The bare components need no code here, as their New and Delete are not recorded. */
enum {
    kImporter = 0x74496D70, /* 'tImp' */
    kExporter = 0x74457870, /* 'tExp' */
};

/* Both are set in _JXDLLMain before an entry is exported; the entries use them without a check. */
static StandInHost gHost;
static KVDLLxSetupResourceProc gSetupResource;

/* The block only gives the host something to hold and hand back: the entries ignore its content.
   Without memory the answer is null, which DeleteData accepts because free does nothing with null. */
static void* NewData(void) {
    return calloc(1, 16);
}

static void DeleteData(void* data) {
    free(data);
}

/* Adds the resource chain to the common record. The chain has to be read here, while the call is
   running, as it is meant to show the state during the call. Once the record is full there is no
   entry to write to, so the lookup is skipped and null is returned; callers that add more fields
   must check for that. */
static TestX3DIOCall* Note(uint32_t component, const char* operation, const char* path, void* scene,
                           void* top) {
    TestX3DIOCall* call = TestX3DIONote(component, operation, path, scene, top);
    if (call != NULL) gSetupResource(NULL, &call->resourceFile);
    return call;
}

/* Read anew at each use, so that a "TestX3DIOReset" takes effect with the next call. */
static const TestX3DIOAnswers* Answers(void) {
    return TestX3DIOCurrentAnswers();
}

static int32_t ImporterDoPrepare(void* data, const char* path, void* scene, void* top) {
    (void)data;
    Note(kImporter, "DoPrepare", path, scene, top);
    return Answers()->prepare;
}

static int32_t ImporterWantsOptionDialog(void* data) {
    (void)data;
    Note(kImporter, "WantsOptionDialog", NULL, NULL, NULL);
    return Answers()->optionDialog;
}

static int32_t ImporterWantsTopScene(void* data) {
    (void)data;
    Note(kImporter, "WantsTopScene", NULL, NULL, NULL);
    return Answers()->topScene;
}

/* The call is noted before the failure is raised, so the record shows it even if "failure" does
   not return here. A zero "importFailure" makes the import succeed without reading the path. */
static void ImporterDoImport(void* data, const char* path, void* scene, void* top) {
    (void)data;
    Note(kImporter, "DoImport", path, scene, top);
    if (Answers()->importFailure != 0)
        gHost.failure(Answers()->importFailure, Answers()->importMessage);
}

/* Both out arguments are written without a check, so the host must pass valid pointers. */
static void ExporterDoNeedDiskSpace(void* data, const char* path, void* scene, void* top,
                                    int32_t* first, int32_t* second) {
    (void)data;
    Note(kExporter, "DoNeedDiskSpace", path, scene, top);
    *first = Answers()->diskFirst;
    *second = Answers()->diskSecond;
}

/* This entry gets no path, so the recorded path stays empty. */
static int32_t ExporterDoPrepare(void* data, void* scene, void* top) {
    (void)data;
    Note(kExporter, "DoPrepare", NULL, scene, top);
    return Answers()->prepare;
}

static int32_t ExporterWantsOptionDialog(void* data) {
    (void)data;
    Note(kExporter, "WantsOptionDialog", NULL, NULL, NULL);
    return Answers()->optionDialog;
}

static void ExporterDoExport(void* data, const char* path, void* scene, void* top) {
    (void)data;
    Note(kExporter, "DoExport", path, scene, top);
}

static int32_t ExporterWantsPreview(void* data) {
    (void)data;
    Note(kExporter, "WantsPreview", NULL, NULL, NULL);
    return Answers()->wantsPreview;
}

/* The incoming values must be read before the answers overwrite them. If the host passes 64 and 48
   and the answers are 32 and 24, the record holds 64 and 48 and the host gets 32 and 24. With a
   full record only the noting is dropped; the answers are still written. */
static void ExporterPreviewSize(void* data, int16_t* width, int16_t* height) {
    (void)data;
    TestX3DIOCall* call = Note(kExporter, "PreviewSize", NULL, NULL, NULL);
    if (call != NULL) {
        call->widthOnEntry = *width;
        call->heightOnEntry = *height;
    }
    *width = Answers()->previewWidth;
    *height = Answers()->previewHeight;
}

/* Only the pointer is recorded, so a host can compare it but must not expect the image to be kept
   alive. */
static void ExporterSetPreview(void* data, void* image) {
    (void)data;
    TestX3DIOCall* call = Note(kExporter, "SetPreview", NULL, NULL, NULL);
    if (call != NULL) call->image = image;
}

/* Runs once the host loads the library and hands over everything it can call. The host access has
   to be opened first, because every export below goes through gHost. */
EXPORT void _JXDLLMain(KVGetHostEntryProc getHostEntry, void* module,
                       DirectDrawRecord* directDraw) {
    (void)module;
    (void)directDraw;
    gHost = StandInHostOpen(getHostEntry);
    gSetupResource = (KVDLLxSetupResourceProc)StandInHostEntry(getHostEntry, "KVDLLxSetupResource");

    /* All four components share the same New and Delete, which makes eight exports. For 'tImB' and
       'tExB' these are the only ones, so a host can be tested with the other entries absent. */
    static const char* const kComponents[][2] = {
        {"3Din", "tImp"}, {"3Din", "tImB"}, {"3Dou", "tExp"}, {"3Dou", "tExB"}};
    for (size_t i = 0; i < sizeof kComponents / sizeof kComponents[0]; ++i) {
        const char* family = kComponents[i][0];
        const char* component = kComponents[i][1];
        StandInExport(&gHost, family, component, "ExternComponentNew", (KVEntry)NewData);
        StandInExport(&gHost, family, component, "ExternComponentDelete", (KVEntry)DeleteData);
    }

    /* Names have the form family$component$entry. The cast to KVEntry drops the signature, so a
       function's parameters must match what the host passes for that name. */
    gHost.exportEntry((KVEntry)ImporterDoPrepare, "3Din$tImp$X3DIOImporterDoPrepare");
    gHost.exportEntry((KVEntry)ImporterWantsOptionDialog,
                      "3Din$tImp$X3DIOImporterWantsOptionDialog");
    gHost.exportEntry((KVEntry)ImporterWantsTopScene, "3Din$tImp$X3DIOImporterWantsTopScene");
    gHost.exportEntry((KVEntry)ImporterDoImport, "3Din$tImp$X3DIOImporterDoImport");

    gHost.exportEntry((KVEntry)ExporterDoNeedDiskSpace, "3Dou$tExp$X3DIOExporterDoNeedDiskSpace");
    gHost.exportEntry((KVEntry)ExporterDoPrepare, "3Dou$tExp$X3DIOExporterDoPrepare");
    gHost.exportEntry((KVEntry)ExporterWantsOptionDialog,
                      "3Dou$tExp$X3DIOExporterWantsOptionDialog");
    gHost.exportEntry((KVEntry)ExporterDoExport, "3Dou$tExp$X3DIOExporterDoExport");
    gHost.exportEntry((KVEntry)ExporterWantsPreview, "3Dou$tExp$X3DIOExporterWantsPreview");
    gHost.exportEntry((KVEntry)ExporterPreviewSize, "3Dou$tExp$X3DIOExporterPreviewSize");
    gHost.exportEntry((KVEntry)ExporterSetPreview, "3Dou$tExp$X3DIOExporterSetPreview");
}
