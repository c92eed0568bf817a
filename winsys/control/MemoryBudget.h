#pragma once
#include <cstdint>

// The page-file budget that global blocks draw on (GlobalMemoryStatus, GlobalAlloc), so
// that tests and benchmarks can run the program's memory under a limit of their own.
// By default it is half the machine's available memory at the first question.
void SetPageFileBudget(uint64_t bytes);
void UseDefaultPageFileBudget();
// What the live global blocks hold.
uint64_t GlobalBlockBytes();
