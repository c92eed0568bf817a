/*
 * Declares the table through which the host reaches a renderer extension's functions, one member
 * per function. The members start at a shared stub and take their real values when BindEntries
 * runs, so calls belong between BindEntries and UnbindEntries.
 */
#pragma once

#include "components/EntryTable.h"

// The entry table of a renderer component ('rend'): the code-component entries, then the
// 43 renderer entries in their table order, each bound by its exact name
// ("XRendererSetUniverseTree" for setUniverseTree). The signatures are in
// hostapi/RenderRecords.h.
class TRendererEntries : public TXCodeEntries {
public:
    using TXCodeEntries::TXCodeEntries;
    // Covers the inherited entries as well, so a caller needs this one call for the whole table.
    void BindEntries() override;
    void UnbindEntries() override;

    // Starts at the stub and not at null, so a null test does not tell whether an entry is bound.
    KVEntry setUniverseTree = MissingEntryStub;
    KVEntry setCamera = MissingEntryStub;
    KVEntry setBackdrop = MissingEntryStub;
    KVEntry setBackground = MissingEntryStub;
    KVEntry setAtmosphere = MissingEntryStub;
    KVEntry addLightSource = MissingEntryStub;
    KVEntry removeLightSource = MissingEntryStub;
    KVEntry lightSourceModified = MissingEntryStub;
    KVEntry addInstance = MissingEntryStub;
    KVEntry removeInstance = MissingEntryStub;
    KVEntry instanceModified = MissingEntryStub;
    // All entries share the type KVEntry, so the compiler cannot tell one from another; the caller
    // has to use the signature that belongs to the entry.
    KVEntry draw = MissingEntryStub;
    KVEntry invalAllFCaches = MissingEntryStub;
    KVEntry preDraw = MissingEntryStub;
    KVEntry postDraw = MissingEntryStub;
    KVEntry drawGridLine = MissingEntryStub;
    KVEntry preZCache = MissingEntryStub;
    KVEntry postZCache = MissingEntryStub;
    KVEntry getZBDoesFlags = MissingEntryStub;
    KVEntry getNumZBs = MissingEntryStub;
    KVEntry copyMainToCache = MissingEntryStub;
    KVEntry getZBNames = MissingEntryStub;
    KVEntry rayTrace = MissingEntryStub;
    KVEntry collide = MissingEntryStub;
    KVEntry drawRT = MissingEntryStub;
    KVEntry prepareDraw = MissingEntryStub;
    KVEntry zBufferClear = MissingEntryStub;
    KVEntry drawInstance = MissingEntryStub;
    KVEntry invalZCache = MissingEntryStub;
    KVEntry validateSizes = MissingEntryStub;
    KVEntry drawAll = MissingEntryStub;
    KVEntry canRayTrace = MissingEntryStub;
    KVEntry canZBuffer = MissingEntryStub;
    KVEntry canLineArt = MissingEntryStub;
    KVEntry canGBMask = MissingEntryStub;
    KVEntry canGBOther = MissingEntryStub;
    KVEntry setAmbientLight = MissingEntryStub;
    KVEntry setRenderBounds = MissingEntryStub;
    KVEntry dehydrate = MissingEntryStub;
    KVEntry getPreprocessTime = MissingEntryStub;
    KVEntry setZBClipFurther = MissingEntryStub;
    KVEntry setRTPixelSize = MissingEntryStub;
    // A member added after this one also needs a row in kRendererEntries and a higher count in the
    // assertion there; without the row it would keep its stub.
    KVEntry getExtraBufferParameters = MissingEntryStub;
};

// The 'rend' family's entry-table maker.
TExternComponentEntries* NewRendererEntries(ExtensionModule* module);
