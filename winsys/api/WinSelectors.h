#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "winsys/api/WinBase.h"
#include "winsys/api/WinFiles.h"

// The 16-bit side of the system: local descriptor table selectors over blocks of memory,
// 16-bit code reached by 16:16 addresses, and the services the 32-bit side reads it with.

struct LDT_ENTRY {
    WORD LimitLow;
    WORD BaseLow;
    union {
        struct {
            BYTE BaseMid;
            BYTE Flags1;
            BYTE Flags2;  // limit bits 16-19 in the low nibble
            BYTE BaseHi;
        } Bytes;
        DWORD Raw;
    } HighWord;
};
using LPLDT_ENTRY = LDT_ENTRY*;

HANDLE GetCurrentThread();
HANDLE GetCurrentProcess();
// The descriptor's base holds the low 32 bits of the block's address; the high bits are
// the process's own (ReadProcessMemory reads through the selector's block).
BOOL GetThreadSelectorEntry(HANDLE thread, DWORD selector, LPLDT_ENTRY entry);
BOOL ReadProcessMemory(HANDLE process, const void* address, LPVOID buffer, size_t size,
                       size_t* read);
// The selector's limit (the last valid offset), 0 for a selector that is not in use; what
// the processor's LSL instruction answers.
DWORD SelectorLimit(WORD selector);

// 16-bit code is a routine at a 16:16 address. Its arguments arrive as the words pushed
// by the caller, first argument first (the Pascal order); a 32-bit argument is two words,
// the high one first. It answers DX:AX.
class Arguments16 {
public:
    explicit Arguments16(std::vector<WORD> words) : words_(std::move(words)) {}
    WORD Word() { return at_ < words_.size() ? words_[at_++] : 0; }
    DWORD Dword() {
        const DWORD high = Word();
        return high << 16 | Word();
    }

private:
    std::vector<WORD> words_;
    size_t at_ = 0;
};
using Code16 = std::function<DWORD(Arguments16&)>;

// Places 16-bit code at an offset of a code selector; false when the selector is no code
// selector or the offset lies outside it.
bool PlaceCode16(WORD codeSelector, WORD offset, Code16 code);
// The address of memory reached through a 16:16 address with that many bytes after it;
// null when the selector does not reach them.
uint8_t* Address16(DWORD address, DWORD bytes);
// The same with a 32-bit offset, as code that addresses a large block does.
uint8_t* SelectorAddress(WORD selector, DWORD offset, DWORD bytes);
// A far call from 16-bit code to 16-bit code, as the Type Manager calls its callbacks.
DWORD CallCode16(DWORD address, std::vector<WORD> words);

// The flat-thunk helpers of KERNEL32, bound by name. QT_Thunk and FT_Thunk call 16-bit
// code with the words given (as above); FT_Thunk must run inside FT_Prolog .. FT_Exit24
// (or another FT_Exit), and answers 0 outside one. SMapLS and its _IP_EBP_ forms give a
// 16:16 address for a 32-bit pointer (0 for null), valid until SUnMapLS.
using QT_ThunkProc = DWORD (*)(DWORD target, const WORD* words, DWORD count);
using FT_FrameProc = void (*)();
using SMapLSProc = DWORD (*)(LPVOID pointer);
using SUnMapLSProc = void (*)(DWORD address);
