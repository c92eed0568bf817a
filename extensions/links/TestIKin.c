/* The test inverse-kinematics behaviour 'treb' 'ikin': "SetGlobalTransform" only, which
   records its 'leve' and places the node (TestPlacing.h). */

#include "extensions/links/TestLinksState.h"
#include "extensions/links/TestPlacing.h"

#define EXPORT __attribute__((visibility("default")))

/* In the order of its parameter map. */
typedef struct SolverParams {
    int16_t levels; /* 'leve' */
} SolverParams;

static void SetGlobalTransform(void* data, void* node, const KVLinkVector columns[3],
                               const KVLinkVector* origin, int16_t mode) {
    (void)columns;
    gTestLinksState.levels = ((const SolverParams*)data)->levels;
    TestPlaceNode(node, origin, mode);
}

EXPORT void _JXDLLMain(KVGetHostEntryProc getHostEntry, void* module,
                       DirectDrawRecord* directDraw) {
    (void)module;
    (void)directDraw;
    TestBindHost(getHostEntry);
    TestRegister("treb", "ikin", "ExternComponentNew", (KVEntry)TestNewData);
    TestRegister("treb", "ikin", "ExternComponentDelete", (KVEntry)TestDeleteData);
    TestRegister("treb", "ikin", "SetGlobalTransform", (KVEntry)SetGlobalTransform);
}
