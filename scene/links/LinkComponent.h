#pragma once
#include <cstdint>

#include "components/EntryTable.h"
#include "components/ParamComponentInstance.h"
#include "foundation/geometry/FixedMatrix.h"

// The entries of a C link extension, after the code-component entries.
class TLinkEntries : public TXCodeEntries {
public:
    using TXCodeEntries::TXCodeEntries;
    void BindEntries() override;
    void UnbindEntries() override;

    KVEntry getNbrFreedom = MissingEntryStub;
    KVEntry getFreedomRange = MissingEntryStub;
    KVEntry getTransform = MissingEntryStub;
    KVEntry getDerivative = MissingEntryStub;
    KVEntry incrementFreedomValue = MissingEntryStub;
};

// The 'link' family's entry-table maker and instance maker.
TExternComponentEntries* NewLinkEntries(ExtensionModule* module);
TComponentInstance* NewLinkComponent();

// A joint that ties a node to its parent with freedoms, implemented by an extension
// (hostapi/LinkEntries.h): the C entry when the instance has an entry table, else its COM
// object's slot. Every output is set first (ranges and derivatives 0, the transform the
// identity), so an entry the extension lacks, or an answer it leaves out, gives those.
// The link keeps its own data when it is copied in mode 2.
class TLinkComponent : public TAnimParamComponent {
public:
    TLinkComponent() { SetKeepsOwnData(true); }

    TAnimParamComponent* CloneWithMode(int32_t mode) override;

    // 0 without the entry; a negative answer counts as 0.
    int16_t GetNbrFreedom();
    void GetFreedomRange(int16_t i, FixedNumber* lower, FixedNumber* upper);
    void GetTransform(FixedMatrix3* matrix, FixedVector3* origin);
    void GetDerivative(int16_t i, FixedMatrix3* matrix, FixedVector3* origin);
    void IncrementFreedomValue(int16_t i, FixedNumber delta);
};
