#pragma once
#include <cstdint>

// The table of menu IDs 0 to 127: free, taken by a 'CMNU' resource of an open resource file,
// or reserved at run time by a bar for a menu it made. IDs outside 1 to 127 are ignored.

// Clears the table, then marks every ID below 128 that a 'CMNU' resource of the chain of
// resource files (from the current file on) takes.
void FillSubMenuIdTable();
// The first free ID from 1 to 127, left free (the caller reserves it); -1 raised when all
// are taken.
int16_t AllocateSubMenuId();
// Reserves a free ID; one taken by a resource stays so.
void ReserveSubMenuId(int16_t id);
// Frees a reserved ID; one taken by a resource stays so.
void ReleaseSubMenuId(int16_t id);
// Whether the ID is taken by a resource or reserved.
bool IsSubMenuIdTaken(int16_t id);
