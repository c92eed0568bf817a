#pragma once
// rescomp [-I folder]... [--module-table] -o output source... : compiles the sources into one
// resource file, or with --module-table into the resource table a shared library embeds.
// Faults go to the error stream as "file:line:column: error: ..."; the answer is the exit
// status (0 done, 1 a fault in the sources or in writing, 2 a usage fault). A failed run
// leaves the output path as it found it.

#include <ostream>
#include <string>
#include <vector>

namespace rescomp {

int RunRescomp(const std::vector<std::string>& arguments, std::ostream& errors);

}  // namespace rescomp
