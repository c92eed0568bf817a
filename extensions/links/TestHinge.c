/* The test hinge (TestLinksState.h). */

#include <math.h>

#include "extensions/links/TestLinksState.h"

/* Computes a hinge with one freedom, a turn about z held as a 16.16 angle in radians between two
   limits. The functions work on parameters the caller owns, and freedom 1 is the only index they
   act on; for others they return with the outputs untouched. The library's shared call record is
   also defined here. */
#define EXPORT __attribute__((visibility("default")))

enum { kOne = 0x10000, kQuarterTurn = 0x19220 };

TestLinksState gTestLinksState;

EXPORT TestLinksState* TestLinksStateOf(void) {
    return &gTestLinksState;
}

static int32_t ToFixed(double value) {
    return (int32_t)lround(value * kOne);
}

static double Radians(const TestHingeParams* params) {
    return params->angle / (double)kOne;
}

void TestHingeInit(TestHingeParams* params) {
    params->angle = 0;
    params->lower = -kQuarterTurn;
    params->upper = kQuarterTurn;
}

void TestHingeRange(const TestHingeParams* params, int16_t i, int32_t* lower, int32_t* upper) {
    if (i != 1) return;
    /* The range is what is left to turn from the current angle, widened to 64 bits for the
       subtraction. At angle 65536 with the starting limits it is -168480 to 37408; a limit already
       passed gives 0. */
    int64_t down = (int64_t)params->lower - params->angle;
    int64_t up = (int64_t)params->upper - params->angle;
    *lower = down < 0 ? (int32_t)down : 0;
    *upper = up > 0 ? (int32_t)up : 0;
}

static void SetColumns(KVLinkVector columns[3], double c0x, double c0y, double c1x, double c1y,
                       int32_t z) {
    KVLinkVector first = {ToFixed(c0x), ToFixed(c0y), 0};
    KVLinkVector second = {ToFixed(c1x), ToFixed(c1y), 0};
    KVLinkVector third = {0, 0, z};
    columns[0] = first;
    columns[1] = second;
    columns[2] = third;
}

void TestHingeTransform(const TestHingeParams* params, KVLinkVector columns[3],
                        KVLinkVector* origin) {
    double a = Radians(params);
    SetColumns(columns, cos(a), sin(a), -sin(a), cos(a), kOne);
    origin->x = origin->y = origin->z = 0;
}

void TestHingeDerivative(const TestHingeParams* params, int16_t i, KVLinkVector columns[3],
                         KVLinkVector* origin) {
    if (i != 1) return;
    double a = Radians(params);
    /* Each term of TestHingeTransform differentiated by the angle; the constant z column and
       origin become 0. At angle 0 the columns are (0, 1, 0), (-1, 0, 0) and (0, 0, 0). */
    SetColumns(columns, -sin(a), cos(a), -cos(a), -sin(a), 0);
    origin->x = origin->y = origin->z = 0;
}

void TestHingeIncrement(TestHingeParams* params, int16_t i, int32_t delta) {
    if (i != 1) return;
    ++gTestLinksState.increments;
    /* Records the step as asked, before clamping: from angle 0, a delta of 131072 is recorded
       whole but the angle stops at 102944. */
    gTestLinksState.lastIncrement = delta;
    int64_t angle = (int64_t)params->angle + delta;
    if (angle < params->lower) angle = params->lower;
    if (angle > params->upper) angle = params->upper;
    params->angle = (int32_t)angle;
}
