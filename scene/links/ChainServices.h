#pragma once
#include <cstdint>

#include "hostapi/LinkEntries.h"

class TChainNode;

// The chain services of a linked node for extensions (the types of hostapi/LinkEntries.h):
// each forwards to the node's chain behind the extension boundary. They are not in the
// host entry list yet; AddChainHostEntries puts them there under their names.
extern "C" int16_t ZTXTTreeGetNbrFreedom(TChainNode* node);
extern "C" void ZTXTTreeGetFreedomRange(TChainNode* node, int16_t entry, int32_t* lower,
                                        int32_t* upper);
extern "C" void ZTXTTreeGetTransform(TChainNode* node, KVLinkVector columns[3],
                                     KVLinkVector* origin);
extern "C" void ZTXTTreeGetDerivative(TChainNode* node, int16_t entry, KVLinkVector columns[3],
                                      KVLinkVector* origin);
extern "C" void ZTXTTreeIncrementFreedomValue(TChainNode* node, int16_t entry, int32_t delta);

// Adds the five services to the host entry list.
void AddChainHostEntries();
