#pragma once
#include "winsys/api/WinDef.h"

// Internal to winsys: the pass-through driver's record of PASSTHROUGH blocks. Answers the
// number of bytes taken, or SP_ERROR for a block whose count word claims more than it holds.
int RecordPassThrough(int inputSize, const char* input);
void ResetPassThrough();
