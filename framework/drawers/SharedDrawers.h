#pragma once
#include <cstdint>

class ObjectReferenceTable;
class RDrawer;

// The six drawers that every view may share, made once by InitDrawerUnit and never
// freed, and the class IDs of the drawers that templates name by code.

// Registers the drawers' class IDs (again on every call, since the table may have been
// restarted) and makes the shared drawers once.
void InitDrawerUnit();

// Index 1 the dim drawer, 2 the main drawer, 3 the erase drawer, 4 the hilite drawer,
// 5 none, 6 the grow-box drawer, 7 the selection drawer; null before InitDrawerUnit and
// for any other index.
RDrawer* GetSharedDrawer(int32_t index);
inline constexpr int32_t kSharedDrawerCount = 7;
inline constexpr int32_t kMainDrawerIndex = 2;
inline constexpr int32_t kEraseDrawerIndex = 3;

// Puts the seven shared entries into an empty table, so that back references 1 to 7 of
// a drawer list name them.
void SeedSharedDrawerReferences(ObjectReferenceTable& table);
