#ifndef VELMORA_TEST_PLACING_H
#define VELMORA_TEST_PLACING_H

#include <stdint.h>

#include "hostapi/ExtensionEntries.h"
#include "hostapi/LinkEntries.h"

/* What the test libraries share: finding host entries and registering their own, and
   placing a node. Placing records the call and moves each freedom of the node's chain in
   turn by the least-squares step that brings the node's origin toward the target's, within
   the freedom's range, keeping only steps that bring it nearer, through the host's chain
   services. */

/* Looks up "KVDLLExport" and the chain services. */
void TestBindHost(KVGetHostEntryProc getHostEntry);
void TestRegister(const char* family, const char* component, const char* entry, KVEntry function);
void* TestNewData(void);
void TestDeleteData(void* data);

void TestPlaceNode(void* node, const KVLinkVector* target, int16_t mode);

#endif
