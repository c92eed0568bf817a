/*
 * Takes one level from the caller's counter, or raises an error when the bound is already reached.
 */
#include "tools/rescomp/Nesting.h"

#include <string>

namespace rescomp {

NestingLevel::NestingLevel(int& depth, int most, const SourceLocation& where, const char* what)
    : depth_(depth) {
    if (depth_ >= most)
        Fail(where, std::string(what) + " nested too deeply (more than " + std::to_string(most) +
                        " levels)");
    // Reached only when the check passes: a constructor that throws gets no destructor call, so
    // the count stays balanced.
    ++depth_;
}

}  // namespace rescomp
