#pragma once
#include <cstdint>

#include "components/EntryTable.h"
#include "components/ParamComponentInstance.h"
#include "foundation/geometry/FixedMatrix.h"

class TChainNode;

// The entries of a C behaviour extension, after the code-component entries.
class TBehaviourEntries : public TXCodeEntries {
public:
    using TXCodeEntries::TXCodeEntries;
    void BindEntries() override;
    void UnbindEntries() override;

    KVEntry apply = MissingEntryStub;
    KVEntry setGlobalTransform = MissingEntryStub;
};

// The 'treb' family's entry-table maker and instance maker.
TExternComponentEntries* NewBehaviourEntries(ExtensionModule* module);
TComponentInstance* NewBehaviourComponent();

// A behaviour attached to a node (hostapi/LinkEntries.h): it moves its node when the scene
// time changes, and may take over placing the node's chain when the node is moved.
class TBehaviourComponent : public TAnimParamComponent {
public:
    TAnimParamComponent* CloneWithMode(int32_t mode) override;

    // C: "Apply" when the extension has it; COM: slot 10 with the node's COM interface.
    void Apply(TChainNode* node);
    // A C behaviour whose extension has "SetGlobalTransform"; never a COM one.
    bool HasSetGlobalTransform() const;
    // True when "SetGlobalTransform" was called: the behaviour has placed the chain.
    bool SetGlobalTransform(TChainNode* node, const FixedMatrix3* matrix,
                            const FixedVector3* origin, int16_t mode);
};
