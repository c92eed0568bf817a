#ifndef VELMORA_CHECKER_COM_H
#define VELMORA_CHECKER_COM_H

#include <stdint.h>

/* The COM test shader element: class 7A3C0032-0000-4000-8000-00000000C0DE with interface
   7A3C0031-.... Its objects answer slots 7 and 10 to 17 unless the slot's bit is set in
   declined (then the slot answers -1):
   7 counts; 10 counts and answers equal; 11 answers 1; 12 clears constant and asks for the
   u direction; 13 answers outputKinds; 14 writes kCheckerComShadeMark into channel 1; 15 answers
   the hit's u; 16 the colour (u, v, 0); 17 the vector (kCheckerComVectorMark, ..., ...).
   "CheckerComStateOf" answers the state, which the tests set and read. */

enum {
    kCheckerComShadeMark = 0x4000, /* each RGB component 0.25 */
    kCheckerComVectorMark = 0x30000,
};

typedef struct CheckerComState {
    uint32_t declined; /* bit n: slot n declines */
    int32_t outputKinds;
    int32_t invalidations;
    int32_t equalityCalls;
} CheckerComState;

typedef CheckerComState* (*CheckerComStateProc)(void);

#endif
