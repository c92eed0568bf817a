#pragma once
// Lays compiled resources out as a module's resource table, the section that a shared
// library carries its resources in (all numbers little-endian, as the module's own):
//
//   "VRS1", the number of entries N (32 bits);
//   N entries of 16 bytes: the offset of the type's name, the ID, the offset and the size
//     of the data (each 32 bits; offsets from the start of the table);
//   the type names, each once, as NUL-terminated texts (a four-character type without
//     its trailing blanks), then each resource's data.
//
// When any resource has a name the table begins "VRS2" and each entry adds a fifth
// number: the offset of the resource's name among the texts (0 for none).
//
// Resources keep the order in which they were declared. IDs must be 0 to 65535.

#include <string>
#include <vector>

#include "tools/rescomp/Syntax.h"

namespace rescomp {

std::string WriteModuleTable(const std::vector<CompiledResource>& resources);

}  // namespace rescomp
