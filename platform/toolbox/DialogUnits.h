#pragma once
#include <cstdint>

// Layouts are made for dialog base units of 8 x 16. On a system whose base units are
// larger in both directions, positions and sizes are scaled by them; otherwise they stay.
// Results beyond 32 bits are clamped.
void ScaleFromDialogUnits(int32_t* h, int32_t* v);
// The inverse, under the same condition.
void ScaleToDialogUnits(int32_t* h, int32_t* v);

// Whether sizes in view templates, font sizes included, are dialog units. The views own
// that switch and install how it is read; until then templates are in pixels.
using DialogUnitsSwitch = bool (*)();
void InstallDialogUnitsSwitch(DialogUnitsSwitch uses);
bool UsesDialogUnits();
