/* The test libraries' host entries and placing (TestPlacing.h). */

#include "extensions/links/TestPlacing.h"

#include <stdlib.h>

#include "extensions/common/StandInHost.h"
#include "extensions/links/TestLinksState.h"

/* Moves a node's origin toward a target one freedom at a time, in repeated passes over freedoms 1
   to count. Each visit takes a single least-squares step and undoes it if the origin ends up no
   nearer. The chain is read and changed through host procs held in static pointers, which
   TestBindHost fills, so it has to run before TestRegister or TestPlaceNode. Each placement first
   writes its request into gTestLinksState, where the tests read it. */
enum { kPlacingPasses = 20, kSmallestStep = 4, kDataSize = 16 };

static StandInHost gHost;
static ZTXTTreeGetNbrFreedomProc gNbrFreedom;
static ZTXTTreeGetFreedomRangeProc gFreedomRange;
static ZTXTTreeGetTransformProc gTransform;
static ZTXTTreeGetDerivativeProc gDerivative;
static ZTXTTreeIncrementFreedomValueProc gIncrement;

void TestBindHost(KVGetHostEntryProc getHostEntry) {
    gHost = StandInHostOpen(getHostEntry);
    gNbrFreedom =
        (ZTXTTreeGetNbrFreedomProc)StandInHostEntry(getHostEntry, "ZTXTTreeGetNbrFreedom");
    gFreedomRange =
        (ZTXTTreeGetFreedomRangeProc)StandInHostEntry(getHostEntry, "ZTXTTreeGetFreedomRange");
    gTransform = (ZTXTTreeGetTransformProc)StandInHostEntry(getHostEntry, "ZTXTTreeGetTransform");
    gDerivative =
        (ZTXTTreeGetDerivativeProc)StandInHostEntry(getHostEntry, "ZTXTTreeGetDerivative");
    gIncrement = (ZTXTTreeIncrementFreedomValueProc)StandInHostEntry(
        getHostEntry, "ZTXTTreeIncrementFreedomValue");
}

void TestRegister(const char* family, const char* component, const char* entry, KVEntry function) {
    StandInExport(&gHost, family, component, entry, function);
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
    /* A freedom that does not shift the origin cannot help, and its zero length would be the
       divisor below. */
    if (length == 0) return 0;
    /* The error is projected on the derivative, then scaled to 16.16. An error of (0x20000, 0, 0)
       over a derivative of (0x10000, 0, 0) gives 2, a step of 0x20000. */
    double step = Dot(&error, &moved) / length * 0x10000;
    int32_t lower = 0;
    int32_t upper = 0;
    gFreedomRange(node, j, &lower, &upper);
    /* The limits are applied to the increment itself, not to the freedom's resulting value. */
    if (step < lower) step = lower;
    if (step > upper) step = upper;
    /* A step of at most 4 raw units either way counts as no movement, which lets the passes end. */
    if (step >= -kSmallestStep && step <= kSmallestStep) return 0;
    gIncrement(node, j, (int32_t)step);
    KVLinkVector after = ErrorOf(node, target);
    if (Dot(&after, &after) < Dot(&error, &error)) return 1;
    /* The same truncated integer goes back negated, so the two increments sum to zero. */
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
        /* The |= calls StepToward for each freedom even after an earlier one has moved. */
        for (int16_t j = 1; j <= count; ++j) moved |= StepToward(node, j, target);
        if (!moved) return;
    }
}
