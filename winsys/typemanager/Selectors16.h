#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "winsys/api/WinSelectors.h"

// The local descriptor table of the 16-bit side: selectors over blocks of memory, code
// selectors that hold placed 16-bit code, and 16-bit modules found by name.

// A selector over the bytes (kept by the caller); 0 when the table is full.
WORD AllocateSelector(uint8_t* base, DWORD size, bool code);
// A selector at a fixed value; false when it is taken.
bool AllocateSelectorAt(WORD selector, uint8_t* base, DWORD size, bool code);
void FreeSelector(WORD selector);
// Points the selector at other bytes (a block that moved or grew).
void MoveSelector(WORD selector, uint8_t* base, DWORD size);
bool IsCodeSelector(WORD selector);

// A 16-bit module: its name, module table selector and entries by name.
struct Module16 {
    std::string name;
    WORD handle = 0;
    std::vector<std::pair<std::string, DWORD>> entries;
};
void RegisterModule16(const Module16& module);
const Module16* FindModule16(const char* name);
const Module16* FindModule16(WORD handle);
void ForgetModules16();
