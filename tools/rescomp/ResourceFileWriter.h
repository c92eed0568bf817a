#pragma once
// Lays compiled resources out as a resource file (all numbers big-endian):
//
//   header (16 bytes, then zeros up to offset 256): data-area offset (256), map offset,
//     data-area length, map length;
//   data area: per resource a 32-bit length and its bytes, in reference-list order;
//   map: a copy of the header, 4 + 2 + 2 zero bytes (link, file reference, file attributes),
//     the type-list offset (28) and the name-list offset, both from the map start;
//   type list: the number of types minus one, then per type its code, its number of
//     resources minus one and the offset of its reference list from the type-list start;
//   reference lists: per resource its ID, the offset of its name in the name list (0xFFFF
//     for none), its attribute byte, the 24-bit offset of its data in the data area and
//     four zero bytes;
//   name list: each name as a length byte and its bytes.
//
// Types keep the order in which they first appear; the resources of a type keep the order
// in which they were declared.

#include <string>
#include <vector>

#include "tools/rescomp/Syntax.h"

namespace rescomp {

std::string WriteResourceFile(const std::vector<CompiledResource>& resources);

}  // namespace rescomp
