#pragma once
// Bounds on how deeply sources may nest, so that hostile input meets an error at its own
// place instead of running the compiler out of stack or memory.

#include <cstddef>

#include "tools/rescomp/Syntax.h"

namespace rescomp {

// Brackets, braces, unary operators and field blocks inside one another.
constexpr int kMostNesting = 100;
// Files including one another.
constexpr int kMostIncludeDepth = 32;
// Fields of one layout, counting those nested in its records and arrays.
constexpr size_t kMostLayoutFields = 1024;

// One level of nesting for as long as it lives; past the bound it raises CompileError.
class NestingLevel {
public:
    NestingLevel(int& depth, int most, const SourceLocation& where, const char* what);
    ~NestingLevel() { --depth_; }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;

private:
    int& depth_;
};

}  // namespace rescomp
