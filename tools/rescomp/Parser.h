#pragma once
// Reads the statements of one source and hands them to the compiler: includes, constants,
// type declarations and resources, in the order written. Constant expressions are evaluated
// here; values keep their written shape until a layout gives them bytes.

#include <string>
#include <string_view>

namespace rescomp {

class Compiler;

void ParseSource(const std::string& file, std::string_view source, Compiler& compiler);

}  // namespace rescomp
