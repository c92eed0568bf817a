#pragma once

// Files the edit, number and time fields in the class registry; the dialog items' unit maps
// 'edit' and 'nmbr' to them.
void InitFieldUnit();
