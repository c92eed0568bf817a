#include "framework/fields/FieldUnit.h"

#include "foundation/objects/ClassRegistry.h"
#include "framework/fields/REditNumber.h"
#include "framework/fields/REditText.h"
#include "framework/fields/REditTime.h"

REGISTER_CLASS(REditText)
REGISTER_CLASS(REditNumber)
REGISTER_CLASS(REditTime)

// The classes register at static initialisation; this call keeps the unit in the program.
void InitFieldUnit() {}
