#pragma once

#include "components/EntryTable.h"

class TComponentRegistry;

// The entries of a C deformer extension (hostapi/DeformerEntries.h), after the
// code-component entries; an entry it does not export stays the missing-entry stub.
class TDeformerEntries : public TXCodeEntries {
public:
    using TXCodeEntries::TXCodeEntries;
    void BindEntries() override;
    void UnbindEntries() override;

    KVEntry deformPoint = MissingEntryStub;
    KVEntry deformFacets = MissingEntryStub;
    KVEntry deformPatches = MissingEntryStub;
    KVEntry setBox = MissingEntryStub;
};

// The family 'defo' (named by 'STR#' 9360 item 7, default 'void'), whose instances are
// TDeformerComponent. Part of the registration of the animation kinds.
void RegisterDeformerFamily(TComponentRegistry& registry);
