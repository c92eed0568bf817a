/*
 * Fixes the binary contract between an image host and plug-ins of four kinds: acquire, export,
 * filter and format. The host calls one entry with a selector, a block and a cell for the
 * plug-in's own value; the kind decides which selector list and block type apply, except that
 * selector 0 brings the about block. A plug-in reaches back into the host through the callbacks in
 * its block and through the two suites the block points at. The assertions stop a 32-bit build
 * when a checked offset or size changes, so a new field has to be carved out of a reserved run.
 */
#ifndef VELMORA_HOSTAPI_PLUGIN_BLOCKS_H
#define VELMORA_HOSTAPI_PLUGIN_BLOCKS_H

#include <stddef.h>
#include <stdint.h>

/* What the image host and its plug-ins share: the entry, the memory handle, the two
   callback suites and the parameter blocks. Every field keeps its place in the published
   32-bit layout; fields that hold an address are pointers here, so on a 64-bit build they
   are wider and the fields behind them move. The offsets and sizes asserted at the end
   are those of the 32-bit layout, checked only on a 32-bit build; a 64-bit build checks
   the order. Every number is little-endian; every call uses the C convention. */

#define PLUGIN_KIND_ACQUIRE 0x3842414Du /* '8BAM' */
/* Compare these tags as numbers: with little-endian storage the bytes of 0x3842454D lie in memory
   as 4D 45 42 38, the reverse of the text. */
#define PLUGIN_KIND_EXPORT 0x3842454Du  /* '8BEM' */
#define PLUGIN_KIND_FILTER 0x3842464Du  /* '8BFM' */
/* This tag ends in 'IF' where the other three kinds end in 'M', so it cannot be made from them by
   changing one letter. */
#define PLUGIN_KIND_FORMAT 0x38424946u  /* '8BIF' */
#define PLUGIN_HANDLE_TAG 0x4B564448u   /* 'KVDH' */

/* The plug-in's own value, kept by the host between calls. */
typedef intptr_t PlugInData;

/* The selector counts in its low 16 bits; the result is 0 or the error to raise. */
typedef void (*PlugInEntryProc)(int32_t selector, void* block, PlugInData* data, int16_t* result);

/* Selector numbers mean something only together with the kind: 1 is Start here, Parameters for a
   filter and ReadPrepare for a format. */
enum {
    kAcquireAbout = 0,
    kAcquireStart = 1,
    kAcquireContinue = 2,
    kAcquireFinish = 3,
    /* Prepare has the highest number here and for export, but comes just before Start in the
       filter and format lists, so a comparison by value does not carry over between kinds. */
    kAcquirePrepare = 4
};
enum {
    kExportAbout = 0,
    kExportStart = 1,
    kExportContinue = 2,
    kExportFinish = 3,
    kExportPrepare = 4
};
enum {
    kFilterAbout = 0,
    kFilterParameters = 1,
    kFilterPrepare = 2,
    kFilterStart = 3,
    kFilterContinue = 4,
    kFilterFinish = 5
};
/* After About come four groups of four, in the order read, options, estimate, write. With groups
   and steps counted from 0, the selector is 1 + 4 * group + step: write (3) and Continue (2) give
   1 + 12 + 2 = 15. */
enum {
    kFormatAbout = 0,
    kFormatReadPrepare = 1,
    kFormatReadStart = 2,
    kFormatReadContinue = 3,
    kFormatReadFinish = 4,
    kFormatOptionsPrepare = 5,
    kFormatOptionsStart = 6,
    kFormatOptionsContinue = 7,
    kFormatOptionsFinish = 8,
    kFormatEstimatePrepare = 9,
    kFormatEstimateStart = 10,
    kFormatEstimateContinue = 11,
    kFormatEstimateFinish = 12,
    kFormatWritePrepare = 13,
    kFormatWriteStart = 14,
    kFormatWriteContinue = 15,
    kFormatWriteFinish = 16
};

enum {
    kPlugInModeBitmap = 0,
    kPlugInModeGrey = 1,
    kPlugInModeIndexed = 2,
    kPlugInModeRGB = 3,
    kPlugInModeCMYK = 4,
    /* 5 and 6 have no name here, so a table indexed by mode needs eight entries and an answer for
       the gap. */
    kPlugInModeMultichannel = 7
};

/* A host memory handle is the address of this header; the data follows it. */
typedef struct PlugInHandleHeader {
    /* First in the header, so reading one pointer at the handle's address yields the data address.
       Moving it would break plug-ins that dereference a handle that way. */
    void* data;
    uint32_t size;
    uint32_t tag;
} PlugInHandleHeader;
typedef PlugInHandleHeader* PlugInHandle;

typedef uint8_t (*PlugInAbortProc)(void);
typedef void (*PlugInProgressProc)(int32_t done, int32_t total);
typedef void (*PlugInHostProc)(int16_t selector, PlugInData* data);

/* The handle is the whole answer, leaving no room for an error number; allocateBuffer below
   differs, answering a 16-bit code and passing the buffer out through its second argument. */
typedef PlugInHandle (*PlugInNewHandleProc)(int32_t size);
typedef void (*PlugInDisposeHandleProc)(PlugInHandle handle);
/* The answer is signed while the header's size is unsigned, so a size above 2147483647 cannot be
   told as a positive number. */
typedef int32_t (*PlugInGetHandleSizeProc)(PlugInHandle handle);
typedef int16_t (*PlugInSetHandleSizeProc)(PlugInHandle handle, int32_t size);
typedef void (*PlugInUnusedProc)(void);

/* The two 16-bit numbers fill 4 bytes, so the first pointer is at 4 on 32 bits and at 8, after
   padding, on 64 bits. */
typedef struct PlugInHandleSuite {
    int16_t version; /* 1 */
    /* Six pointers follow, but the count covers the first four; the lock pair has the unused type
       and lies beyond it. */
    int16_t count;   /* 4 */
    PlugInNewHandleProc newHandle;
    PlugInDisposeHandleProc disposeHandle;
    PlugInGetHandleSizeProc getHandleSize;
    PlugInSetHandleSizeProc setHandleSize;
    PlugInUnusedProc lockHandle;
    PlugInUnusedProc unlockHandle;
} PlugInHandleSuite;

/* An opaque name for the buffer, not its memory: the usable address is what lockBuffer returns. */
typedef void* PlugInBufferID;
typedef int16_t (*PlugInAllocateBufferProc)(int32_t size, PlugInBufferID* buffer);
typedef void* (*PlugInLockBufferProc)(PlugInBufferID buffer, uint8_t moveHigh);
typedef void (*PlugInUnlockBufferProc)(PlugInBufferID buffer);
typedef void (*PlugInFreeBufferProc)(PlugInBufferID buffer);
typedef int32_t (*PlugInSpaceProc)(void);

typedef struct PlugInBufferSuite {
    int16_t version; /* 2 */
    int16_t count;   /* 5 */
    PlugInAllocateBufferProc allocateBuffer;
    PlugInLockBufferProc lockBuffer;
    PlugInUnlockBufferProc unlockBuffer;
    PlugInFreeBufferProc freeBuffer;
    PlugInSpaceProc spaceAvailable;
} PlugInBufferSuite;

/* Rectangles are top, left, bottom, right. */
typedef struct PlugInRect {
    /* Rows come before columns, so an initialiser written x first swaps the axes. Coordinates stop
       at 32767. The 2-byte alignment lets a rectangle start at an offset such as 22 in
       FilterBlock. */
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
} PlugInRect;

/* Image identifiers and the active-window cell are 32-bit tokens, not addresses. */
typedef uint32_t PlugInImageToken;
/* The about block holds this token in place, while the four parameter blocks hold a pointer to it
   in platformData, so reading the window takes one more step there. */
typedef uint32_t PlugInWindowToken;

/* The reserved runs hold later fields at their offsets. In the 32-bit layout planeMap ends at 1104
   + 32 = 1136, and the 56 bytes of reserved5 bring platformData to 1192. */
typedef struct AcquireBlock {
    PlugInImageToken imageID;
    PlugInAbortProc abortProc;
    PlugInProgressProc progressProc;
    int32_t maxData;
    int16_t imageMode;
    int16_t imageHeight;
    int16_t imageWidth;
    int16_t depth;
    uint8_t reserved1[4];
    /* 72.0 is stored as 72 * 65536 = 0x00480000. */
    int32_t hResolution; /* 16.16 */
    int32_t vResolution;
    /* The tables are separate, not interleaved: colour i is redTable[i], greenTable[i],
       blueTable[i]. Together they take 768 bytes, from 36 to 804 in the 32-bit layout. */
    uint8_t redTable[256];
    uint8_t greenTable[256];
    uint8_t blueTable[256];
    void* data;
    PlugInRect rect;
    int16_t firstPlane;
    int16_t lastPlane;
    int16_t columnBytes;
    uint8_t reserved2[2];
    int32_t rowBytes;
    int32_t planeBytes;
    uint8_t fileName[256];
    uint8_t reserved3[2];
    uint8_t changed;
    uint8_t reserved4;
    uint32_t hostSignature;
    PlugInHostProc hostProc;
    int32_t hostModes;
    /* Sixteen entries, so a plane number must be below 16 before it indexes the map. */
    int16_t planeMap[16];
    uint8_t reserved5[56];
    PlugInWindowToken* platformData;
    PlugInBufferSuite* bufferSuite;
    uint8_t reserved6[16];
    PlugInHandleSuite* handleSuite;
    uint8_t reserved7[228];
} AcquireBlock;

typedef struct ExportBlock {
    PlugInImageToken imageID;
    PlugInAbortProc abortProc;
    PlugInProgressProc progressProc;
    int32_t maxData;
    int16_t imageMode;
    int16_t imageHeight;
    int16_t imageWidth;
    int16_t depth;
    /* Takes two of the four bytes that AcquireBlock reserves at 24, so the resolutions and tables
       keep the same 32-bit offsets in both blocks. */
    int16_t planes;
    uint8_t reserved1[2];
    int32_t hResolution;
    int32_t vResolution;
    uint8_t redTable[256];
    uint8_t greenTable[256];
    uint8_t blueTable[256];
    /* The rectangle and planes come before the data pointer here, the reverse of AcquireBlock:
       from 804 on the two layouts differ, and one block cannot be read as the other. */
    PlugInRect rect;
    int16_t firstPlane;
    int16_t lastPlane;
    void* data;
    /* This is the one step given here; AcquireBlock and FormatBlock also have columnBytes and
       planeBytes. */
    int32_t rowBytes;
    uint8_t fileName[256];
    uint8_t reserved2[2];
    uint8_t changed;
    uint8_t reserved3;
    PlugInRect selectionBounds;
    uint32_t hostSignature;
    PlugInHostProc hostProc;
    uint8_t reserved4[48];
    PlugInWindowToken* platformData;
    PlugInBufferSuite* bufferSuite;
    uint8_t reserved5[12];
    PlugInHandleSuite* handleSuite;
    uint8_t reserved6[232];
} ExportBlock;

/* Four reserved bytes stand where the other blocks have imageID, which keeps the two callbacks at
   4 and 8 on 32 bits. The next field is already different: a handle instead of maxData. */
typedef struct FilterBlock {
    uint8_t reserved1[4];
    PlugInAbortProc abortProc;
    PlugInProgressProc progressProc;
    PlugInHandle parameters;
    int16_t imageHeight;
    int16_t imageWidth;
    int16_t planes;
    PlugInRect filterRect;
    uint16_t background[3];
    uint16_t foreground[3];
    /* Brings maxSpace to a multiple of 4: the rectangle at 22 ends at 30, the two colours at 36
       and 42, and these two bytes end at 44. */
    uint8_t reserved2[2];
    int32_t maxSpace;
    int32_t bufferSpace;
    PlugInRect inRect;
    int16_t inFirstPlane;
    int16_t inLastPlane;
    PlugInRect outRect;
    int16_t outFirstPlane;
    int16_t outLastPlane;
    void* inData;
    int32_t inRowBytes;
    void* outData;
    int32_t outRowBytes;
    uint8_t isFloating;
    uint8_t haveMask;
    uint8_t autoMask;
    /* Completes four single bytes, 92 to 95, so that maskRect starts at 96. */
    uint8_t reserved3;
    PlugInRect maskRect;
    void* maskData;
    int32_t maskRowBytes;
    uint8_t reserved4[8];
    uint32_t hostSignature;
    PlugInHostProc hostProc;
    int16_t imageMode;
    uint8_t reserved5[2];
    int32_t hResolution;
    int32_t vResolution;
    uint8_t reserved6[48];
    PlugInWindowToken* platformData;
    PlugInBufferSuite* bufferSuite;
    uint8_t reserved7[12];
    PlugInHandleSuite* handleSuite;
    uint8_t reserved8[232];
} FilterBlock;

/* The file a format plug-in reads or writes: the full path as a length byte and up to
   255 characters. */
typedef struct PlugInFileRecord {
    int16_t reserved1;
    uint8_t reserved2[2];
    int32_t reserved3;
    /* path[0] is the length and the text starts at path[1]. A path of 255 characters fills the
       array, leaving no room for a NUL, so copy by length before handing it to a C string
       function. */
    uint8_t path[256];
} PlugInFileRecord;

typedef struct FormatBlock {
    PlugInImageToken imageID;
    PlugInAbortProc abortProc;
    PlugInProgressProc progressProc;
    int32_t maxData;
    uint8_t reserved1[16];
    /* pread and pwrite take their own offset and leave the descriptor's file position alone, so
       each transfer must carry its place in the file. */
    int32_t dataFork; /* the open file's descriptor, read with pread, written with pwrite */
    uint8_t reserved2[4];
    PlugInFileRecord* fileSpec;
    int16_t imageMode;
    int16_t imageHeight;
    int16_t imageWidth;
    int16_t depth;
    int16_t planes;
    uint8_t reserved3[2];
    int32_t hResolution;
    int32_t vResolution;
    uint8_t redTable[256];
    uint8_t greenTable[256];
    uint8_t blueTable[256];
    void* data;
    PlugInRect rect;
    int16_t firstPlane;
    int16_t lastPlane;
    int16_t columnBytes;
    uint8_t reserved4[2];
    int32_t rowBytes;
    int32_t planeBytes;
    int16_t planeMap[16];
    uint8_t canTranspose;
    uint8_t needsTransposing;
    uint8_t reserved5[2];
    uint32_t hostSignature;
    PlugInHostProc hostProc;
    /* 16 bits wide, where AcquireBlock has 32, so a value shared by both must fit the narrower
       field. */
    int16_t hostModes;
    uint8_t reserved6[2];
    PlugInHandle revertInfo;
    /* The same two function types also head the handle suite, which this block points at as well. */
    PlugInNewHandleProc newHandle;
    PlugInDisposeHandleProc disposeHandle;
    PlugInHandle imageResources;
    int32_t imageResourcesSize;
    uint8_t reserved7[40];
    PlugInWindowToken* platformData;
    PlugInBufferSuite* bufferSuite;
    uint8_t reserved8[12];
    PlugInHandleSuite* handleSuite;
    uint8_t reserved9[248];
} FormatBlock;

/* The about selector's block: the active window first. */
typedef struct PlugInAboutBlock {
    PlugInWindowToken window;
    uint8_t reserved[252];
} PlugInAboutBlock;

#ifdef __cplusplus
#define PLUGIN_BLOCKS_ASSERT static_assert
#else
#define PLUGIN_BLOCKS_ASSERT _Static_assert
#endif
#define PLUGIN_AT(type, field, at) PLUGIN_BLOCKS_ASSERT(offsetof(type, field) == (at), #field)
/* C lays members out in declared order, so this fails when somebody swaps two fields in the
   source, not because pointers are wider. */
#define PLUGIN_ORDER(type, a, b) \
    PLUGIN_BLOCKS_ASSERT(offsetof(type, a) < offsetof(type, b), #a " before " #b)

/* These types hold no pointers, so their sizes are the same on both widths and are checked outside
   the condition. The file record is 2 + 2 + 4 + 256 = 264. */
PLUGIN_BLOCKS_ASSERT(sizeof(PlugInRect) == 8, "rectangle");
PLUGIN_BLOCKS_ASSERT(sizeof(PlugInFileRecord) == 264, "file record");
PLUGIN_AT(PlugInFileRecord, path, 8);
PLUGIN_BLOCKS_ASSERT(sizeof(PlugInAboutBlock) == 256, "about block");
PLUGIN_BLOCKS_ASSERT(sizeof(PlugInImageToken) == 4 && sizeof(PlugInWindowToken) == 4, "tokens");
/* Holds on both widths: the size directly follows the one pointer, at 4 or at 8. */
PLUGIN_AT(PlugInHandleHeader, size, sizeof(void*));

#if UINTPTR_MAX == 0xFFFFFFFFu
PLUGIN_BLOCKS_ASSERT(sizeof(PlugInHandleHeader) == 12, "handle header");
/* The total also catches a change behind the last checked offset: handleSuite at 1216, its 4 bytes
   and the 228 reserved ones make 1448. */
PLUGIN_BLOCKS_ASSERT(sizeof(AcquireBlock) == 1448, "acquire block");
PLUGIN_AT(AcquireBlock, maxData, 12);
PLUGIN_AT(AcquireBlock, hResolution, 28);
PLUGIN_AT(AcquireBlock, redTable, 36);
PLUGIN_AT(AcquireBlock, blueTable, 548);
PLUGIN_AT(AcquireBlock, data, 804);
PLUGIN_AT(AcquireBlock, firstPlane, 816);
PLUGIN_AT(AcquireBlock, columnBytes, 820);
PLUGIN_AT(AcquireBlock, rowBytes, 824);
PLUGIN_AT(AcquireBlock, fileName, 832);
PLUGIN_AT(AcquireBlock, changed, 1090);
PLUGIN_AT(AcquireBlock, hostSignature, 1092);
PLUGIN_AT(AcquireBlock, hostModes, 1100);
PLUGIN_AT(AcquireBlock, planeMap, 1104);
PLUGIN_AT(AcquireBlock, platformData, 1192);
PLUGIN_AT(AcquireBlock, handleSuite, 1216);
PLUGIN_BLOCKS_ASSERT(sizeof(ExportBlock) == 1404, "export block");
PLUGIN_AT(ExportBlock, planes, 24);
PLUGIN_AT(ExportBlock, rect, 804);
PLUGIN_AT(ExportBlock, data, 816);
PLUGIN_AT(ExportBlock, fileName, 824);
PLUGIN_AT(ExportBlock, changed, 1082);
PLUGIN_AT(ExportBlock, selectionBounds, 1084);
PLUGIN_AT(ExportBlock, hostProc, 1096);
PLUGIN_AT(ExportBlock, platformData, 1148);
PLUGIN_AT(ExportBlock, bufferSuite, 1152);
PLUGIN_AT(ExportBlock, handleSuite, 1168);
PLUGIN_BLOCKS_ASSERT(sizeof(FilterBlock) == 444, "filter block");
PLUGIN_AT(FilterBlock, parameters, 12);
/* 12 + 4 for the handle + 3 * 2 for height, width and planes = 22. */
PLUGIN_AT(FilterBlock, filterRect, 22);
PLUGIN_AT(FilterBlock, background, 30);
PLUGIN_AT(FilterBlock, foreground, 36);
PLUGIN_AT(FilterBlock, maxSpace, 44);
PLUGIN_AT(FilterBlock, inRect, 52);
PLUGIN_AT(FilterBlock, outRect, 64);
PLUGIN_AT(FilterBlock, inData, 76);
PLUGIN_AT(FilterBlock, outRowBytes, 88);
PLUGIN_AT(FilterBlock, haveMask, 93);
PLUGIN_AT(FilterBlock, maskRect, 96);
PLUGIN_AT(FilterBlock, maskRowBytes, 108);
PLUGIN_AT(FilterBlock, hostSignature, 120);
PLUGIN_AT(FilterBlock, imageMode, 128);
PLUGIN_AT(FilterBlock, hResolution, 132);
PLUGIN_AT(FilterBlock, platformData, 188);
PLUGIN_AT(FilterBlock, handleSuite, 208);
PLUGIN_BLOCKS_ASSERT(sizeof(FormatBlock) == 1240, "format block");
PLUGIN_AT(FormatBlock, dataFork, 32);
PLUGIN_AT(FormatBlock, fileSpec, 40);
PLUGIN_AT(FormatBlock, imageMode, 44);
PLUGIN_AT(FormatBlock, hResolution, 56);
PLUGIN_AT(FormatBlock, redTable, 64);
PLUGIN_AT(FormatBlock, data, 832);
PLUGIN_AT(FormatBlock, rect, 836);
PLUGIN_AT(FormatBlock, columnBytes, 848);
PLUGIN_AT(FormatBlock, rowBytes, 852);
PLUGIN_AT(FormatBlock, planeMap, 860);
PLUGIN_AT(FormatBlock, canTranspose, 892);
PLUGIN_AT(FormatBlock, hostSignature, 896);
PLUGIN_AT(FormatBlock, hostModes, 904);
PLUGIN_AT(FormatBlock, revertInfo, 908);
PLUGIN_AT(FormatBlock, imageResources, 920);
PLUGIN_AT(FormatBlock, imageResourcesSize, 924);
PLUGIN_AT(FormatBlock, platformData, 968);
PLUGIN_AT(FormatBlock, handleSuite, 988);
/* 992 + 248 = 1240, the size asserted above, so the closing run is pinned at both ends. */
PLUGIN_AT(FormatBlock, reserved9, 992);
#else
/* The pairs sit around pointer fields, whose 64-bit offsets differ from the numbers above; a new
   pointer field needs a pair here as well as an offset there. */
PLUGIN_ORDER(AcquireBlock, data, rect);
PLUGIN_ORDER(AcquireBlock, planeMap, platformData);
PLUGIN_ORDER(AcquireBlock, bufferSuite, handleSuite);
PLUGIN_ORDER(ExportBlock, rect, data);
PLUGIN_ORDER(ExportBlock, selectionBounds, hostSignature);
PLUGIN_ORDER(FilterBlock, parameters, imageHeight);
PLUGIN_ORDER(FilterBlock, maskData, maskRowBytes);
PLUGIN_ORDER(FormatBlock, fileSpec, imageMode);
PLUGIN_ORDER(FormatBlock, revertInfo, newHandle);
PLUGIN_ORDER(FormatBlock, imageResources, imageResourcesSize);
#endif
#undef PLUGIN_ORDER
#undef PLUGIN_AT
#undef PLUGIN_BLOCKS_ASSERT

#endif
