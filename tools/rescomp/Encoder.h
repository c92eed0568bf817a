#pragma once
// Gives a resource's value its bytes through the layout of its type: fields in declared
// order, big-endian, with no padding but the alignments the layout asks for.

#include <string>

#include "tools/rescomp/Syntax.h"

namespace rescomp {

// The data of a resource whose type has the given layout (null: the body must be hex data).
std::string EncodeResource(const Layout* layout, const Value& body, const Definitions& definitions);

}  // namespace rescomp
