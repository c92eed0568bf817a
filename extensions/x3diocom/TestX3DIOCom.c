/* The COM test 3D importer ('3Din' 'cImp', class 7A3C0012-0000-4000-8000-00000000C0DE with
   interface 7A3C0011-...) and exporter ('3Dou' 'cExp', class 7A3C0022-... with interface
   7A3C0021-...). Their objects answer the family slots from 10 on, record every call of
   them (TestX3DIOLog.h) and answer what the recording was last told. */

#include "extensions/comserver/TestComServer.h"
#include "extensions/x3dio/TestX3DIORecord.h"
#include "hostapi/X3DIOEntries.h"

#define EXPORT __attribute__((visibility("default")))

/* The first byte, 0x63 for 'c', sets these apart from the C components' codes in a record. */
enum {
    kImporter = 0x63496D70, /* 'cImp' */
    kExporter = 0x63457870, /* 'cExp' */
};

/* Only the first field varies: TEST_GUID(0x12) starts with 0x7A3C0012. The outer braces make it
   usable only as an initializer. */
#define TEST_GUID(n)                        \
    {                                       \
        0x7A3C0000 + (n), 0, 0x4000, {      \
            0x80, 0, 0, 0, 0, 0, 0xC0, 0xDE \
        }                                   \
    }
static const KVGuid kImporterInterface = TEST_GUID(0x11);
static const KVGuid kImporterClass = TEST_GUID(0x12);
static const KVGuid kExporterInterface = TEST_GUID(0x21);
static const KVGuid kExporterClass = TEST_GUID(0x22);

static const TestX3DIOAnswers* Answers(void) {
    return TestX3DIOCurrentAnswers();
}

/* The object is ignored here and in the other family slots: calls and answers belong to the
   library, so two importers write to the same record. */
static int32_t ImporterDoPrepare(KVComponentObject* self, const char* path, void* scene,
                                 void* top) {
    (void)self;
    TestX3DIONote(kImporter, "DoPrepare", path, scene, top);
    return Answers()->prepare;
}

static int32_t ImporterWantsOptionDialog(KVComponentObject* self) {
    (void)self;
    TestX3DIONote(kImporter, "WantsOptionDialog", NULL, NULL, NULL);
    return Answers()->optionDialog;
}

/* Only records the call. "importFailure" and "importMessage" have no effect on this importer,
   unlike the C one. */
static void ImporterDoImport(KVComponentObject* self, const char* path, void* scene, void* top) {
    (void)self;
    TestX3DIONote(kImporter, "DoImport", path, scene, top);
}

static int32_t ImporterWantsTopScene(KVComponentObject* self) {
    (void)self;
    TestX3DIONote(kImporter, "WantsTopScene", NULL, NULL, NULL);
    return Answers()->topScene;
}

/* The common slots take 0 to 9, so DoPrepare is slot 10, WantsOptionDialog 11, DoImport 12 and
   WantsTopScene 13. The host calls by position, so this order must not change. */
static const KVImporterVtbl kImporterSlots = {
    TEST_COMPONENT_SLOTS, ImporterDoPrepare,     ImporterWantsOptionDialog,
    ImporterDoImport, ImporterWantsTopScene,
};

static int32_t ExporterDoPrepare(KVComponentObject* self, void* scene, void* top) {
    (void)self;
    TestX3DIONote(kExporter, "DoPrepare", NULL, scene, top);
    return Answers()->prepare;
}

/* Holds slot 11 so that DoNeedDiskSpace stays at 12. It is recorded under its slot number, which
   lets a test see whether a host calls it. */
static void ExporterReserved(KVComponentObject* self) {
    (void)self;
    TestX3DIONote(kExporter, "Reserved11", NULL, NULL, NULL);
}

/* This interface has one size to answer, so "diskSecond" is not used. */
static void ExporterDoNeedDiskSpace(KVComponentObject* self, const char* path, void* scene,
                                    void* top, int32_t* first) {
    (void)self;
    TestX3DIONote(kExporter, "DoNeedDiskSpace", path, scene, top);
    *first = Answers()->diskFirst;
}

static void ExporterDoExport(KVComponentObject* self, const char* path, void* scene, void* top) {
    (void)self;
    TestX3DIONote(kExporter, "DoExport", path, scene, top);
}

static int32_t ExporterWantsPreview(KVComponentObject* self) {
    (void)self;
    TestX3DIONote(kExporter, "WantsPreview", NULL, NULL, NULL);
    return Answers()->wantsPreview;
}

/* Notes the host's values before replacing them. A full record gives null and loses the note, but
   the host still gets its answers. */
static void ExporterPreviewSize(KVComponentObject* self, int16_t* width, int16_t* height) {
    (void)self;
    TestX3DIOCall* call = TestX3DIONote(kExporter, "PreviewSize", NULL, NULL, NULL);
    if (call != NULL) {
        call->widthOnEntry = *width;
        call->heightOnEntry = *height;
    }
    *width = Answers()->previewWidth;
    *height = Answers()->previewHeight;
}

/* The image pointer is stored as it came, without copying the image. */
static void ExporterSetPreview(KVComponentObject* self, void* image) {
    (void)self;
    TestX3DIOCall* call = TestX3DIONote(kExporter, "SetPreview", NULL, NULL, NULL);
    if (call != NULL) call->image = image;
}

/* DoPrepare is slot 10, the reserved one 11, DoNeedDiskSpace 12, DoExport 13, WantsPreview 14,
   PreviewSize 15 and SetPreview 16. */
static const KVExporterVtbl kExporterSlots = {
    TEST_COMPONENT_SLOTS, ExporterDoPrepare,    ExporterReserved,    ExporterDoNeedDiskSpace,
    ExporterDoExport, ExporterWantsPreview, ExporterPreviewSize, ExporterSetPreview,
};

/* Serves both factories and tells them apart by the interface. An identifier other than the
   importer's gives an exporter, so a third class would need a case of its own. The table and the
   interface must be chosen together, or the host would call exporter slots on an importer. */
static KVComponentObject* NewObject(const KVGuid* interfaceID) {
    int importer = TestSameID(interfaceID, &kImporterInterface);
    return TestNewObject(importer ? &kImporterSlots.component : &kExporterSlots.component,
                         importer ? &kImporterInterface : &kExporterInterface, 0);
}

/* The 2 in DllGetClassObject has to follow the length of this table. */
static TestClassFactory gFactories[] = {
    TEST_CLASS_FACTORY(&kImporterClass, &kImporterInterface, NewObject),
    TEST_CLASS_FACTORY(&kExporterClass, &kExporterInterface, NewObject),
};

EXPORT int32_t DllGetClassObject(const KVGuid* clsid, const KVGuid* iid, void** factory) {
    return TestGetClassObject(gFactories, 2, clsid, iid, factory);
}

/* Answers kFalse while the shared helper still counts a live object, whether importer or exporter. */
EXPORT int32_t DllCanUnloadNow(void) {
    return TestLiveObjects() == 0 ? kOK : kFalse;
}
