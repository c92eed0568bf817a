#pragma once
#include <cstdint>

#include "foundation/geometry/FixedMath.h"

class RString;

// The small dialog that asks for a slider's value ('View' 1703): the value (16.16, already
// multiplied by the slider's display factor) goes into 'VALU', the range texts into 'MINV'
// and 'MAXV'. Answers true when it ended with 'ok  ', the value then the one typed.
using SliderValueDialogRunner = bool (*)(FixedNumber* value, const RString& minimum,
                                         const RString& maximum);

bool RunSliderValueDialog(FixedNumber* value, const RString& minimum, const RString& maximum);
// Replaces the dialog (tests answer it by script); null puts the template dialog back.
// The template dialog raises -5 when it lacks one of its three items.
void SetSliderValueDialogRunner(SliderValueDialogRunner runner);
