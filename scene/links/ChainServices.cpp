/*
 * Offers a node's chain to extensions as C functions. Each one calls the node inside RunHostEntry,
 * works in the host's fixed-point types and converts the result to what the C signature uses on
 * the way out. The functions keep no state; AddChainHostEntries enters them in HostEntryTable by
 * name.
 */
#include "scene/links/ChainServices.h"

#include "components/EntryTable.h"
#include "components/HostEntries.h"
#include "foundation/failure/ExtensionBoundary.h"
#include "scene/links/ChainNode.h"
#include "scene/links/LinkRecords.h"

namespace {

void GiveTransform(const FixedMatrix3& matrix, const FixedVector3& vector, KVLinkVector columns[3],
                   KVLinkVector* origin) {
    ToLinkColumns(matrix, columns);
    *origin = ToLinkVector(vector);
}

}  // namespace

extern "C" int16_t ZTXTTreeGetNbrFreedom(TChainNode* node) {
    // Stays 0 if the guarded call ends before the assignment, so a caller counting from 1 to the
    // result then visits no freedom.
    int16_t count = 0;
    RunHostEntry([&] { count = node->GetNbrFreedom(); });
    return count;
}

extern "C" void ZTXTTreeGetFreedomRange(TChainNode* node, int16_t entry, int32_t* lower,
                                        int32_t* upper) {
    RunHostEntry([&] {
        // The bounds are read into locals so that the caller's variables are written only once
        // GetFreedomRange has returned.
        FixedNumber low;
        FixedNumber high;
        node->GetFreedomRange(entry, &low, &high);
        *lower = low;
        *upper = high;
    });
}

extern "C" void ZTXTTreeGetTransform(TChainNode* node, KVLinkVector columns[3],
                                     KVLinkVector* origin) {
    RunHostEntry([&] {
        FixedMatrix3 matrix;
        FixedVector3 vector;
        node->GetTransform(&matrix, &vector);
        GiveTransform(matrix, vector, columns, origin);
    });
}

extern "C" void ZTXTTreeGetDerivative(TChainNode* node, int16_t entry, KVLinkVector columns[3],
                                      KVLinkVector* origin) {
    RunHostEntry([&] {
        FixedMatrix3 matrix;
        FixedVector3 vector;
        node->GetDerivative(entry, &matrix, &vector);
        GiveTransform(matrix, vector, columns, origin);
    });
}

extern "C" void ZTXTTreeIncrementFreedomValue(TChainNode* node, int16_t entry, int32_t delta) {
    // The delta comes by value here, while a link extension's own increment entry receives a
    // pointer to it.
    RunHostEntry([&] { node->IncrementFreedomValue(entry, delta); });
}

// HostEntryTable must exist before this runs. The cast to KVEntry drops each signature, so a
// caller has to cast back to the exact prototype.
void AddChainHostEntries() {
    HostEntryTable->AddEntry(reinterpret_cast<KVEntry>(ZTXTTreeGetNbrFreedom),
                             "ZTXTTreeGetNbrFreedom");
    HostEntryTable->AddEntry(reinterpret_cast<KVEntry>(ZTXTTreeGetFreedomRange),
                             "ZTXTTreeGetFreedomRange");
    HostEntryTable->AddEntry(reinterpret_cast<KVEntry>(ZTXTTreeGetTransform),
                             "ZTXTTreeGetTransform");
    HostEntryTable->AddEntry(reinterpret_cast<KVEntry>(ZTXTTreeGetDerivative),
                             "ZTXTTreeGetDerivative");
    HostEntryTable->AddEntry(reinterpret_cast<KVEntry>(ZTXTTreeIncrementFreedomValue),
                             "ZTXTTreeIncrementFreedomValue");
}
