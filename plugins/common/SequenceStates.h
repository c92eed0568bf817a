#ifndef PLUGINS_COMMON_SEQUENCE_STATES_H
#define PLUGINS_COMMON_SEQUENCE_STATES_H

/* The states a plug-in keeps between the selectors of one sequence. The host may end a
   sequence after any answer without the finish call (a size or band it refuses), so a
   plug-in cannot free its state only in its finish. Each state is kept here while its
   sequence runs: one abandoned is freed when the next sequence starts with the same data
   value, and every one left when the host unloads the plug-in. A data value that names no
   state kept here (one freed at an unload) is never touched. */

typedef void (*SequenceStateRelease)(void* state);

/* Keeps the state and its release routine; 0 when there is no memory for that. */
int KeepSequenceState(void* state, SequenceStateRelease release);
/* Whether the state is one kept here. */
int IsSequenceState(const void* state);
/* Forgets the state and calls its release routine; nothing for a state not kept here. */
void ReleaseSequenceState(void* state);

#endif
