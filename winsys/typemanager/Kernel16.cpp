// The 16-bit KERNEL: its module table in memory (found by walking selectors) and the
// routines its entry table names by ordinal, over global blocks of its own.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "winsys/api/WinMemory.h"
#include "winsys/typemanager/Kernel16.h"
#include "winsys/typemanager/Selectors16.h"

namespace {

// The module's handle is also the selector of its table, so a program holding the handle can read
// the table through it.
constexpr WORD kKernelModule = 0x01A7;
constexpr WORD kKernelCode = 0x0199;
constexpr DWORD kModuleTableBytes = 512;
constexpr WORD kSegmentTable = 0x40;
constexpr WORD kResidentNames = 0x60;
// The entry table comes last because its length varies. Eight routines need at most eight bundle
// headers of 6 bytes and eight entries of 5, 88 bytes in all, which fits the 512.
constexpr WORD kEntryTable = 0x80;

struct GlobalBlock {
    std::unique_ptr<uint8_t[]> bytes;
    DWORD size = 0;
};

struct Kernel16 {
    uint8_t moduleTable[kModuleTableBytes] = {};
    uint8_t code[256] = {};
    std::map<WORD, GlobalBlock> blocks;  // by selector
    // Ordinals left out of the entry table. They are read only while StartKernel16 writes it.
    std::set<WORD> omitted;
    bool started = false;
};

Kernel16& Kernel() {
    static Kernel16 kernel;
    return kernel;
}

// The low byte goes first, whatever the host's own order: 0x01A7 is stored as A7 01.
void PutWord(uint8_t* at, WORD value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

// A block's handle is its selector with the low bit cleared, so 0x0107 has the handle 0x0106.
// Setting the bit again also leaves a selector unchanged, so the block functions accept either
// form.
WORD SelectorOfHandle(WORD handle) {
    return static_cast<WORD>(handle | 1);
}

// 0 for none; blocks of any size the 32-bit address space allows, as large blocks are.
WORD AllocateBlock(WORD flags, DWORD size) {
    if (size == 0) return 0;
    GlobalBlock block{std::make_unique<uint8_t[]>(size), size};
    if (flags & GMEM_ZEROINIT) std::memset(block.bytes.get(), 0, size);
    WORD selector = AllocateSelector(block.bytes.get(), size, false);
    // The local block still owns the bytes here and frees them on return.
    if (selector == 0) return 0;
    // Moving the block hands over the pointer without moving the bytes, so the address given to
    // the selector stays right.
    Kernel().blocks[selector] = std::move(block);
    return static_cast<WORD>(selector & ~1);
}

GlobalBlock* FindBlock(WORD handle) {
    auto found = Kernel().blocks.find(SelectorOfHandle(handle));
    return found == Kernel().blocks.end() ? nullptr : &found->second;
}

WORD ReAllocateBlock(WORD handle, DWORD size) {
    GlobalBlock* block = FindBlock(handle);
    if (block == nullptr || size == 0) return 0;
    auto bytes = std::make_unique<uint8_t[]>(size);
    // The contents are kept up to the smaller of the two sizes, and any added bytes are zero
    // because make_unique clears the array.
    std::memcpy(bytes.get(), block->bytes.get(), std::min(size, block->size));
    block->bytes = std::move(bytes);
    block->size = size;
    // The selector is pointed at the new bytes under its old number, so the handle and far
    // pointers built from that selector stay usable.
    MoveSelector(SelectorOfHandle(handle), block->bytes.get(), size);
    return handle;
}

WORD FreeBlock(WORD handle) {
    // The result is 0 on success and the handle itself on failure, as in the 16-bit API.
    if (FindBlock(handle) == nullptr) return handle;
    // The selector goes before the bytes it covers, so it is not left pointing at freed memory.
    FreeSelector(SelectorOfHandle(handle));
    Kernel().blocks.erase(SelectorOfHandle(handle));
    return 0;
}

// A far pointer's string, at most 255 bytes; empty when it cannot be read.
std::string String16(DWORD address) {
    std::string text;
    for (DWORD i = 0; i < 255; ++i) {
        // Each byte is translated by itself, so a string that runs into the end of its segment
        // yields what was readable up to there.
        const uint8_t* c = Address16(address + i, 1);
        if (c == nullptr || *c == 0) break;
        text.push_back(static_cast<char>(*c));
    }
    return text;
}

// The ordinal and the name are two ways to the same code: the first through the entry table, the
// second through GETPROCADDRESS.
struct Routine {
    WORD ordinal;
    const char* name;
    Code16 code;
};

std::vector<Routine> Routines() {
    return {
        {15, "GLOBALALLOC",
         [](Arguments16& a) -> DWORD {
             // Reading an argument moves on to the next, and C++ does not fix the order in which
             // call arguments are evaluated, so the flags need a statement of their own.
             WORD flags = a.Word();
             return AllocateBlock(flags, a.Dword());
         }},
        {16, "GLOBALREALLOC",
         [](Arguments16& a) -> DWORD {
             WORD handle = a.Word();
             DWORD size = a.Dword();
             return ReAllocateBlock(handle, size);
         }},
        {17, "GLOBALFREE", [](Arguments16& a) -> DWORD { return FreeBlock(a.Word()); }},
        {18, "GLOBALLOCK",
         [](Arguments16& a) -> DWORD {
             WORD handle = a.Word();
             // The far pointer has the selector in its high word and offset 0: handle 0x0106 gives
             // 0x01070000. No lock count is kept.
             return FindBlock(handle) ? DWORD{SelectorOfHandle(handle)} << 16 : 0;
         }},
        {47, "GETMODULEHANDLE",
         [](Arguments16& a) -> DWORD {
             const Module16* module = FindModule16(String16(a.Dword()).c_str());
             return module ? module->handle : 0;
         }},
        {50, "GETPROCADDRESS",
         [](Arguments16& a) -> DWORD {
             WORD handle = a.Word();
             std::string name = String16(a.Dword());
             const Module16* module = FindModule16(handle);
             if (module == nullptr) return 0;
             for (const auto& [entry, address] : module->entries)
                 if (entry == name) return address;
             return 0;
         }},
        {171, "ALLOCDSTOCSALIAS",
         [](Arguments16& a) -> DWORD {
             WORD selector = a.Word();
             // The value is looked up as given, so this takes a selector with its low bit set, not
             // a handle.
             auto found = Kernel().blocks.find(selector);
             if (found == Kernel().blocks.end()) return 0;
             // The alias is a second, executable selector over the same bytes, which the block
             // goes on owning.
             return AllocateSelector(found->second.bytes.get(), found->second.size, true);
         }},
        {176, "FREESELECTOR",
         [](Arguments16& a) -> DWORD {
             WORD selector = a.Word();
             // Only code selectors are freed here. A block's data selector has to go through
             // GLOBALFREE, which also removes the block; here it is handed back as refused.
             if (!IsCodeSelector(selector)) return selector;
             FreeSelector(selector);
             return 0;
         }},
    };
}

// The entry table as bundles of consecutive ordinals; an omitted ordinal splits a bundle.
WORD WriteEntryTable(uint8_t* table, const std::vector<std::pair<WORD, WORD>>& entries) {
    WORD at = kEntryTable;
    WORD previousHeader = 0;
    for (size_t i = 0; i < entries.size();) {
        // The entries must be in ascending order for this to find the runs: 15 to 18 make one
        // bundle, and 47 starts the next.
        size_t end = i + 1;
        while (end < entries.size() && entries[end].first == entries[end - 1].first + 1) ++end;
        // The third word of a header links to the next bundle and can be filled in only once that
        // position is known. The first bundle, at 0x80 with four entries, links to 0x9A; the last
        // keeps its 0, which ends the chain.
        if (previousHeader != 0) PutWord(table + previousHeader + 4, at);
        // A header stores the ordinal before its first and then its last, so 15 to 18 is written
        // as 14 and 18.
        PutWord(table + at, static_cast<WORD>(entries[i].first - 1));
        PutWord(table + at + 2, entries[end - 1].first);
        PutWord(table + at + 4, 0);
        previousHeader = at;
        at += 6;
        for (; i < end; ++i, at += 5) {
            table[at] = 1;      // a fixed segment's entry
            table[at + 1] = 1;  // exported
            table[at + 2] = 1;  // segment 1
            PutWord(table + at + 3, entries[i].second);
        }
    }
    return at;
}

}  // namespace

void StartKernel16() {
    Kernel16& kernel = Kernel();
    // A second start changes nothing until ResetKernel16 clears the flag.
    if (kernel.started) return;
    kernel.started = true;
    std::memset(kernel.moduleTable, 0, sizeof kernel.moduleTable);
    std::memset(kernel.code, 0xCB, sizeof kernel.code);
    AllocateSelectorAt(kKernelCode, kernel.code, sizeof kernel.code, true);
    Module16 module{"KERNEL", kKernelModule, {}};
    std::vector<std::pair<WORD, WORD>> entries;
    WORD offset = 0;
    for (Routine& routine : Routines()) {
        // Each routine gets 16 bytes, beginning at offset 16. The eighth lands at 128, well inside
        // the 256 bytes of code.
        offset += 16;
        PlaceCode16(kKernelCode, offset, routine.code);
        // The name is registered even for an omitted ordinal, so GETPROCADDRESS still finds a
        // routine that the entry table lacks.
        module.entries.push_back({routine.name, DWORD{kKernelCode} << 16 | offset});
        if (!kernel.omitted.count(routine.ordinal)) entries.push_back({routine.ordinal, offset});
    }
    uint8_t* table = kernel.moduleTable;
    table[0] = 'N';
    table[1] = 'E';
    // These words hold offsets from the start of the table, through which a reader finds the entry
    // table, the segment table and the names.
    PutWord(table + 0x04, kEntryTable);
    PutWord(table + 0x22, kSegmentTable);
    PutWord(table + 0x26, kResidentNames);
    // The entries name only segment 1 and an offset; this word supplies the segment's handle,
    // 0x0198 for the selector 0x0199.
    PutWord(table + kSegmentTable + 8, static_cast<WORD>(kKernelCode & ~1));
    // The name follows its length and is itself followed by a zero ordinal word. The cleared byte
    // after that ends the list.
    std::memcpy(table + kResidentNames, "\x06KERNEL\0\0", 9);
    WriteEntryTable(table, entries);
    AllocateSelectorAt(kKernelModule, table, sizeof kernel.moduleTable, false);
    RegisterModule16(module);
    StartTypeManager16();
}

// This has to come before StartKernel16, which writes the entry table once.
void OmitKernel16Ordinal(WORD ordinal) {
    Kernel().omitted.insert(ordinal);
}

void ResetKernel16() {
    ForgetModules16();
    Kernel16& kernel = Kernel();
    kernel.blocks.clear();
    // Omissions do not outlive a reset and must be requested again before the next start.
    kernel.omitted.clear();
    kernel.started = false;
    ForgetTypeManager16();
}
