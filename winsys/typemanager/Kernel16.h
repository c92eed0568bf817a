#pragma once
#include <string>
#include <utility>
#include <vector>

#include "winsys/api/WinSelectors.h"

// The 16-bit KERNEL module, set up with KERNEL32's flat-thunk helpers, and the Type
// Manager's 16-bit module, present when Type 1 faces are installed.
void StartKernel16();
void StartTypeManager16();
// For tests: the next start leaves the ordinal out of KERNEL's entry table; the Type
// Manager's module is left out (or put back).
void OmitKernel16Ordinal(WORD ordinal);
void SetTypeManagerInstalled(bool installed);
// Forgets every selector, block and module (the Type Manager's stays installed or not).
void ResetKernel16();
void ForgetTypeManager16();
// KERNEL32's flat-thunk helpers by name.
std::vector<std::pair<std::string, FARPROC>> FlatThunkEntries();
// The families of the Type 1 faces the Type Manager serves, sorted; none when it is not
// installed.
std::vector<std::string> Type1Families();
