#ifndef VELMORA_HOSTAPI_X3DIO_ENTRIES_H
#define VELMORA_HOSTAPI_X3DIO_ENTRIES_H

#include <stddef.h>
#include <stdint.h>

#include "hostapi/ComSlots.h"

/* The entries of 3D importers ('3Din') and exporters ('3Dou'). A path is the file's full
   path, NUL-terminated. The scene, the top node and the preview image are host objects
   that the extension only hands back to the host; a COM object receives none for them.

   A C answer counts as true when its low 16 bits are non-zero, "X3DIOExporterWantsPreview"
   when its low 8 bits are; a COM answer counts by its low 8 bits. The two values of
   "X3DIOExporterDoNeedDiskSpace" mean what the exporter says they mean; its COM form gets
   the first only. */

typedef int32_t (*X3DIOImporterDoPrepareProc)(void* data, const char* path, void* scene, void* top);
typedef int32_t (*X3DIOImporterWantsOptionDialogProc)(void* data);
typedef int32_t (*X3DIOImporterWantsTopSceneProc)(void* data);
typedef void (*X3DIOImporterDoImportProc)(void* data, const char* path, void* scene, void* top);

typedef void (*X3DIOExporterDoNeedDiskSpaceProc)(void* data, const char* path, void* scene,
                                                 void* top, int32_t* first, int32_t* second);
typedef int32_t (*X3DIOExporterDoPrepareProc)(void* data, void* scene, void* top);
typedef int32_t (*X3DIOExporterWantsOptionDialogProc)(void* data);
typedef void (*X3DIOExporterDoExportProc)(void* data, const char* path, void* scene, void* top);
typedef int32_t (*X3DIOExporterWantsPreviewProc)(void* data);
typedef void (*X3DIOExporterPreviewSizeProc)(void* data, int16_t* width, int16_t* height);
typedef void (*X3DIOExporterSetPreviewProc)(void* data, void* image);

/* The COM objects' tables: the component slots 0 to 9, then the family's. */
typedef struct KVImporterVtbl {
    KVComponentVtbl component;
    int32_t (*DoPrepare)(KVComponentObject* self, const char* path, void* scene, void* top);
    int32_t (*WantsOptionDialog)(KVComponentObject* self);
    void (*DoImport)(KVComponentObject* self, const char* path, void* scene, void* top);
    int32_t (*WantsTopScene)(KVComponentObject* self);
} KVImporterVtbl;

typedef struct KVExporterVtbl {
    KVComponentVtbl component;
    int32_t (*DoPrepare)(KVComponentObject* self, void* scene, void* top);
    /* Not called by the host. */
    void (*Reserved11)(KVComponentObject* self);
    void (*DoNeedDiskSpace)(KVComponentObject* self, const char* path, void* scene, void* top,
                            int32_t* first);
    void (*DoExport)(KVComponentObject* self, const char* path, void* scene, void* top);
    int32_t (*WantsPreview)(KVComponentObject* self);
    void (*PreviewSize)(KVComponentObject* self, int16_t* width, int16_t* height);
    void (*SetPreview)(KVComponentObject* self, void* image);
} KVExporterVtbl;

#ifdef __cplusplus
#define VELMORA_X3DIO_ASSERT static_assert
#else
#define VELMORA_X3DIO_ASSERT _Static_assert
#endif
#define VELMORA_SLOT(type, field, slot) \
    VELMORA_X3DIO_ASSERT(offsetof(type, field) == (slot) * sizeof(void*), #field " slot")
VELMORA_SLOT(KVImporterVtbl, DoPrepare, 10);
VELMORA_SLOT(KVImporterVtbl, WantsOptionDialog, 11);
VELMORA_SLOT(KVImporterVtbl, DoImport, 12);
VELMORA_SLOT(KVImporterVtbl, WantsTopScene, 13);
VELMORA_SLOT(KVExporterVtbl, DoPrepare, 10);
VELMORA_SLOT(KVExporterVtbl, DoNeedDiskSpace, 12);
VELMORA_SLOT(KVExporterVtbl, DoExport, 13);
VELMORA_SLOT(KVExporterVtbl, WantsPreview, 14);
VELMORA_SLOT(KVExporterVtbl, PreviewSize, 15);
VELMORA_SLOT(KVExporterVtbl, SetPreview, 16);
VELMORA_X3DIO_ASSERT(sizeof(KVImporterVtbl) == 14 * sizeof(void*), "importer slots");
VELMORA_X3DIO_ASSERT(sizeof(KVExporterVtbl) == 17 * sizeof(void*), "exporter slots");
#undef VELMORA_SLOT
#undef VELMORA_X3DIO_ASSERT

#endif
