#pragma once

#include "components/EntryTable.h"

// The C entries of primitive extensions ('prim'), after the code-component entries; the
// signatures are in hostapi/PrimitiveEntries.h.
class TPrimEntries : public TXCodeEntries {
public:
    using TXCodeEntries::TXCodeEntries;
    void BindEntries() override;
    void UnbindEntries() override;

    KVEntry rayHit = MissingEntryStub;
    KVEntry getAllInfo = MissingEntryStub;
    KVEntry getUVSpace = MissingEntryStub;
    KVEntry uv2XYZ = MissingEntryStub;
    KVEntry forEachFacette = MissingEntryStub;
    KVEntry forEachPatch = MissingEntryStub;
    KVEntry getBB = MissingEntryStub;
    KVEntry getNbrUVSpace = MissingEntryStub;
};

// The C entries of primitive renderers ('main' and 'wmqP'), after the external-component
// entries. Draw, GetBoxes, DrawLA and Dehydrate belong to the interactive views.
class TPrimRendererEntries : public TExternComponentEntries {
public:
    using TExternComponentEntries::TExternComponentEntries;
    void BindEntries() override;
    void UnbindEntries() override;

    KVEntry rayHit = MissingEntryStub;
    KVEntry getAllInfo = MissingEntryStub;
    KVEntry getUVSpace = MissingEntryStub;
    KVEntry getNbrUVSpace = MissingEntryStub;
    KVEntry uv2XYZ = MissingEntryStub;
    KVEntry forEachRenderedFacet = MissingEntryStub;
    KVEntry getBB = MissingEntryStub;
    KVEntry primitiveModified = MissingEntryStub;
    KVEntry setPrimitive = MissingEntryStub;
    KVEntry draw = MissingEntryStub;
    KVEntry getBoxes = MissingEntryStub;
    KVEntry drawLA = MissingEntryStub;
    KVEntry dehydrate = MissingEntryStub;
};

TExternComponentEntries* NewPrimEntries(ExtensionModule* module);
TExternComponentEntries* NewPrimRendererEntries(ExtensionModule* module);
