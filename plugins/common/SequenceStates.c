/*
 * Holds the kept states in a linked list with their release routines and matches them by address
 * alone, so an unknown data value is compared but never followed.
 */
#include "plugins/common/SequenceStates.h"

#include <stdlib.h>

typedef struct KeptState {
    void* state;
    SequenceStateRelease release;
    struct KeptState* next;
} KeptState;

static KeptState* gKept = NULL;

/* After a 0 the state is not on the list and stays with the caller. */
int KeepSequenceState(void* state, SequenceStateRelease release) {
    KeptState* kept = malloc(sizeof *kept);
    if (kept == NULL) return 0;
    kept->state = state;
    kept->release = release;
    kept->next = gKept;
    gKept = kept;
    return 1;
}

int IsSequenceState(const void* state) {
    for (const KeptState* kept = gKept; kept != NULL; kept = kept->next)
        if (kept->state == state) return 1;
    return 0;
}

void ReleaseSequenceState(void* state) {
    for (KeptState** link = &gKept; *link != NULL; link = &(*link)->next) {
        KeptState* kept = *link;
        if (kept->state != state) continue;
        *link = kept->next;
        kept->release(kept->state);
        free(kept);
        return;
    }
}

/* Each pass unlinks the head, so the loop ends. */
__attribute__((destructor)) static void ReleaseAbandonedStates(void) {
    while (gKept != NULL) ReleaseSequenceState(gKept->state);
}
