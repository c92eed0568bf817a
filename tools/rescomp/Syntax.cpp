#include "tools/rescomp/Syntax.h"

namespace rescomp {

namespace {

std::string Describe(const SourceLocation& where, const std::string& message) {
    if (where.line == 0) return where.file + ": error: " + message;
    return where.file + ":" + std::to_string(where.line) + ":" + std::to_string(where.column) +
           ": error: " + message;
}

}  // namespace

CompileError::CompileError(const SourceLocation& where, const std::string& message)
    : std::runtime_error(Describe(where, message)), where(where), message(message) {}

void Fail(const SourceLocation& where, const std::string& message) {
    throw CompileError(where, message);
}

}  // namespace rescomp
