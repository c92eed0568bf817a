/* The C test links and behaviours:
   - 'link' 'lock': no freedoms (none of the link entries);
   - 'link' 'hing': the test hinge (TestLinksState.h), its data its parameters;
   - 'treb' 'bapl': "Apply" only, which it records;
   - 'treb' 'bsgt': "Apply", and "SetGlobalTransform", which places the node
     (TestPlacing.h). */

#include <stdlib.h>

#include "extensions/links/TestLinksState.h"
#include "extensions/links/TestPlacing.h"

/* Registers two links and two behaviours with the host. The hinge entries are thin adapters that
   take the host's untyped data pointer and pass it to the TestHinge functions as parameters, while
   the behaviour entries record the node or place it. Which entries a component has is decided
   solely by what _JXDLLMain registers for it. */
#define EXPORT __attribute__((visibility("default")))

/* The parameters need their limits set before use: zeroed memory alone would give a hinge with no
   room to turn. The block is released through TestDeleteData, so it must be allocated in a way
   that function can free. */
static void* NewHinge(void) {
    TestHingeParams* params = calloc(1, sizeof(TestHingeParams));
    if (params != NULL) TestHingeInit(params);
    return params;
}

static int16_t HingeNbrFreedom(void* data) {
    (void)data;
    /* Agrees with the TestHinge functions, which number freedoms from 1 and ignore other indices. */
    return 1;
}

static void HingeRange(void* data, int16_t i, int32_t* lower, int32_t* upper) {
    TestHingeRange(data, i, lower, upper);
}

static void HingeTransform(void* data, KVLinkVector columns[3], KVLinkVector* origin) {
    TestHingeTransform(data, columns, origin);
}

static void HingeDerivative(void* data, int16_t i, KVLinkVector columns[3], KVLinkVector* origin) {
    TestHingeDerivative(data, i, columns, origin);
}

static void HingeIncrement(void* data, int16_t i, const int32_t* delta) {
    /* The host passes the step by address, so it is read here and handed on by value. */
    TestHingeIncrement(data, i, *delta);
}

static void Apply(void* data, void* node) {
    (void)data;
    /* Both behaviours share this function and its record, so the count alone does not tell which
       one ran. */
    ++gTestLinksState.applies;
    gTestLinksState.lastAppliedNode = node;
}

static void SetGlobalTransform(void* data, void* node, const KVLinkVector columns[3],
                               const KVLinkVector* origin, int16_t mode) {
    (void)data;
    (void)columns;
    TestPlaceNode(node, origin, mode);
}

static void RegisterData(const char* family, const char* component) {
    TestRegister(family, component, "ExternComponentNew", (KVEntry)TestNewData);
    TestRegister(family, component, "ExternComponentDelete", (KVEntry)TestDeleteData);
}

EXPORT void _JXDLLMain(KVGetHostEntryProc getHostEntry, void* module,
                       DirectDrawRecord* directDraw) {
    (void)module;
    (void)directDraw;
    /* The host must be bound before the registrations that follow. */
    TestBindHost(getHostEntry);
    RegisterData("link", "lock");
    TestRegister("link", "hing", "ExternComponentNew", (KVEntry)NewHinge);
    TestRegister("link", "hing", "ExternComponentDelete", (KVEntry)TestDeleteData);
    TestRegister("link", "hing", "GetNbrFreedom", (KVEntry)HingeNbrFreedom);
    TestRegister("link", "hing", "GetFreedomRange", (KVEntry)HingeRange);
    TestRegister("link", "hing", "GetTransform", (KVEntry)HingeTransform);
    TestRegister("link", "hing", "GetDerivative", (KVEntry)HingeDerivative);
    TestRegister("link", "hing", "IncrementFreedomValue", (KVEntry)HingeIncrement);
    RegisterData("treb", "bapl");
    TestRegister("treb", "bapl", "Apply", (KVEntry)Apply);
    RegisterData("treb", "bsgt");
    TestRegister("treb", "bsgt", "Apply", (KVEntry)Apply);
    TestRegister("treb", "bsgt", "SetGlobalTransform", (KVEntry)SetGlobalTransform);
}
