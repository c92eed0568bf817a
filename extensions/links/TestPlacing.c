/* The test libraries' host entries and placing (TestPlacing.h). */

#include "extensions/links/TestPlacing.h"

#include <stdlib.h>
#include <string.h>

#include "extensions/links/TestLinksState.h"

enum { kPlacingPasses = 20, kSmallestStep = 4, kDataSize = 16 };

static KVDLLExportProc gExport;
static ZTXTTreeGetNbrFreedomProc gNbrFreedom;
static ZTXTTreeGetFreedomRangeProc gFreedomRange;
static ZTXTTreeGetTransformProc gTransform;
static ZTXTTreeGetDerivativeProc gDerivative;
static ZTXTTreeIncrementFreedomValueProc gIncrement;

KVEntry TestHostEntry(KVGetHostEntryProc getHostEntry, const char* name) {
    struct {
        uint8_t reserved[4];
        char name[40];
    } request = {{0}, {0}};
    strncpy(request.name, name, sizeof request.name - 1);
    return getHostEntry((const HostEntryRequest*)&request);
}

void TestBindHost(KVGetHostEntryProc getHostEntry) {
    gExport = (KVDLLExportProc)TestHostEntry(getHostEntry, "KVDLLExport");
    gNbrFreedom = (ZTXTTreeGetNbrFreedomProc)TestHostEntry(getHostEntry, "ZTXTTreeGetNbrFreedom");
    gFreedomRange =
        (ZTXTTreeGetFreedomRangeProc)TestHostEntry(getHostEntry, "ZTXTTreeGetFreedomRange");
    gTransform = (ZTXTTreeGetTransformProc)TestHostEntry(getHostEntry, "ZTXTTreeGetTransform");
    gDerivative = (ZTXTTreeGetDerivativeProc)TestHostEntry(getHostEntry, "ZTXTTreeGetDerivative");
    gIncrement = (ZTXTTreeIncrementFreedomValueProc)TestHostEntry(getHostEntry,
                                                                  "ZTXTTreeIncrementFreedomValue");
}

void TestRegister(const char* family, const char* component, const char* entry, KVEntry function) {
    char name[64];
    strcpy(name, family);
    strcat(name, "$");
    strcat(name, component);
    strcat(name, "$");
    strcat(name, entry);
    gExport(function, name);
}

/* Room for the largest parameter block of the behaviours. */
void* TestNewData(void) {
    return calloc(1, kDataSize);
}

void TestDeleteData(void* data) {
    free(data);
}

static double Dot(const KVLinkVector* a, const KVLinkVector* b) {
    return (double)a->x * b->x + (double)a->y * b->y + (double)a->z * b->z;
}

static KVLinkVector ErrorOf(void* node, const KVLinkVector* target) {
    KVLinkVector columns[3];
    KVLinkVector origin;
    gTransform(node, columns, &origin);
    KVLinkVector error = {target->x - origin.x, target->y - origin.y, target->z - origin.z};
    return error;
}

/* One least-squares step of freedom j toward the target, within its range; a step that
   leaves the node farther away is taken back. */
static int StepToward(void* node, int16_t j, const KVLinkVector* target) {
    KVLinkVector columns[3];
    KVLinkVector error = ErrorOf(node, target);
    KVLinkVector moved = {0, 0, 0};
    gDerivative(node, j, columns, &moved);
    double length = Dot(&moved, &moved);
    if (length == 0) return 0;
    double step = Dot(&error, &moved) / length * 0x10000;
    int32_t lower = 0;
    int32_t upper = 0;
    gFreedomRange(node, j, &lower, &upper);
    if (step < lower) step = lower;
    if (step > upper) step = upper;
    if (step >= -kSmallestStep && step <= kSmallestStep) return 0;
    gIncrement(node, j, (int32_t)step);
    KVLinkVector after = ErrorOf(node, target);
    if (Dot(&after, &after) < Dot(&error, &error)) return 1;
    gIncrement(node, j, -(int32_t)step);
    return 0;
}

void TestPlaceNode(void* node, const KVLinkVector* target, int16_t mode) {
    ++gTestLinksState.placements;
    gTestLinksState.lastPlacedNode = node;
    gTestLinksState.lastMode = mode;
    gTestLinksState.lastTarget = *target;
    int16_t count = gNbrFreedom(node);
    for (int pass = 0; pass < kPlacingPasses; ++pass) {
        int moved = 0;
        for (int16_t j = 1; j <= count; ++j) moved |= StepToward(node, j, target);
        if (!moved) return;
    }
}
