#ifndef VELMORA_CHECKER_VARIANTS_H
#define VELMORA_CHECKER_VARIANTS_H

#include <stdint.h>

/* The checker built with CHECKER_VARIANTS registers, in place of the checker, components
   of the same data and parameters that bind other shader entries: 'shdr' 'chkV' only
   "XShGetQuickFixValue" (1.0 on the first colour's squares, else 0); 'chkD' "XShGetColor"
   and "XShDoShade" (the colour into channels 1 and 2); 'chkA' and 'chkB' every entry but
   the value and DoShade (their flags say varying, needing both directions; they depend on
   elements; equality always answers true). "CheckerVariantsStateOf" answers what they
   were asked, and the failure their colour raises when its code is not 0. */

typedef struct CheckerVariantsState {
    int32_t invalidations; /* "XShInval" calls */
    int32_t equalityCalls; /* "XShIsEqualTo" calls; each answers true */
    int16_t failure;       /* raised by "XShGetColor" of 'chkA' and 'chkB' when not 0 */
    int32_t failureMessage;
} CheckerVariantsState;

typedef CheckerVariantsState* (*CheckerVariantsStateProc)(void);

#endif
