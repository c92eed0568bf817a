/*
 * Keeps a table that maps 16-bit selector values to blocks of host memory, and resolves
 * selector:offset addresses through it into pointers or into calls of registered functions. The
 * table is one static object shared by the calls here, and it does not own the blocks it points
 * at. A code selector must be allocated before routines can be placed on it, and CallCode16 finds
 * them by selector and offset. The flat-thunk helpers at the end are handed out by name and work
 * on the same table.
 */
#include "winsys/typemanager/Selectors16.h"

#include <cstring>
#include <map>

#include "winsys/api/WinsysPaths.h"

namespace {

struct Descriptor {
    uint8_t* base = nullptr;
    DWORD size = 0;
    bool code = false;
    std::map<WORD, Code16> routines;
};

// LDT selectors: table indicator set, privilege 3; the handles of global blocks are the
// selectors with the lowest bit cleared.
constexpr WORD kFirstSelector = 0x0207;
// The low three bits hold the table indicator and privilege, so a step of 8 reaches the next
// descriptor with them unchanged: 0x0207, 0x020F, up to 0xFFFF.
constexpr WORD kSelectorStep = 8;

struct SelectorTable {
    std::map<WORD, Descriptor> descriptors;
    std::map<DWORD, DWORD> mappings;  // SMapLS addresses and their selectors
    std::vector<Module16> modules;
    // Prologs not yet matched by an exit; FtThunk answers 0 while this is zero.
    int thunkFrames = 0;
};

SelectorTable& Table() {
    static SelectorTable table;
    return table;
}

// The pointer stays valid until that selector is erased or the whole table is replaced. The lookup
// uses all 16 bits, so 0x0A10 and 0x0A11 are different selectors.
Descriptor* Find(WORD selector) {
    auto found = Table().descriptors.find(selector);
    return found == Table().descriptors.end() ? nullptr : &found->second;
}

HANDLE PseudoHandle(intptr_t value) {
    return reinterpret_cast<HANDLE>(value);
}

}  // namespace

WORD AllocateSelector(uint8_t* base, DWORD size, bool code) {
    // The counter is wider than a selector so that it can pass 0xFFFF and end the loop; a WORD
    // would wrap round.
    for (DWORD selector = kFirstSelector; selector <= 0xFFFF; selector += kSelectorStep) {
        if (AllocateSelectorAt(static_cast<WORD>(selector), base, size, code))
            return static_cast<WORD>(selector);
    }
    return 0;
}

bool AllocateSelectorAt(WORD selector, uint8_t* base, DWORD size, bool code) {
    // An empty block is refused because a limit is stored as size - 1, which would wrap to
    // 0xFFFFFFFF.
    if (size == 0 || Find(selector) != nullptr) return false;
    Table().descriptors[selector] = Descriptor{base, size, code, {}};
    return true;
}

// Routines placed on the selector go with it; the memory stays with the caller. An unknown
// selector is ignored.
void FreeSelector(WORD selector) {
    Table().descriptors.erase(selector);
}

// The code flag and the placed routines are kept, since routines are keyed by offset and not by
// address.
void MoveSelector(WORD selector, uint8_t* base, DWORD size) {
    if (Descriptor* descriptor = Find(selector)) {
        descriptor->base = base;
        descriptor->size = size;
    }
}

bool IsCodeSelector(WORD selector) {
    const Descriptor* descriptor = Find(selector);
    return descriptor != nullptr && descriptor->code;
}

// Stores a copy. Growing the list can move its elements, so pointers from FindModule16 must not be
// kept across a registration.
void RegisterModule16(const Module16& module) {
    Table().modules.push_back(module);
}

const Module16* FindModule16(const char* name) {
    for (const Module16& module : Table().modules)
        if (NamesEqualIgnoringCase(module.name, name)) return &module;
    return nullptr;
}

const Module16* FindModule16(WORD handle) {
    for (const Module16& module : Table().modules)
        if (module.handle == handle) return &module;
    return nullptr;
}

// Replaces the whole table, so selectors, placed code and open thunk frames are dropped along with
// the modules.
void ForgetModules16() {
    Table() = SelectorTable{};
}

HANDLE GetCurrentThread() {
    return PseudoHandle(-2);
}

HANDLE GetCurrentProcess() {
    return PseudoHandle(-1);
}

// The limit is the last valid offset: a block of 0x10000 bytes gives 0xFFFF. An unknown selector
// gives 0, as does a block of one byte.
DWORD SelectorLimit(WORD selector) {
    const Descriptor* descriptor = Find(selector);
    return descriptor == nullptr ? 0 : descriptor->size - 1;
}

BOOL GetThreadSelectorEntry(HANDLE thread, DWORD selector, LPLDT_ENTRY entry) {
    const Descriptor* descriptor = Find(static_cast<WORD>(selector));
    if (thread != GetCurrentThread() || entry == nullptr || descriptor == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Only the low 32 bits fit a descriptor, split over three fields: 0x12345678 becomes BaseLow
    // 0x5678, BaseMid 0x34 and BaseHi 0x12.
    const auto base = static_cast<DWORD>(reinterpret_cast<uintptr_t>(descriptor->base));
    const DWORD limit = descriptor->size - 1;
    *entry = LDT_ENTRY{};
    entry->LimitLow = static_cast<WORD>(limit);
    entry->BaseLow = static_cast<WORD>(base);
    entry->HighWord.Bytes.BaseMid = static_cast<BYTE>(base >> 16);
    entry->HighWord.Bytes.Flags1 = descriptor->code ? 0xFA : 0xF2;
    entry->HighWord.Bytes.Flags2 = static_cast<BYTE>((limit >> 16) & 0x0F);
    entry->HighWord.Bytes.BaseHi = static_cast<BYTE>(base >> 24);
    return TRUE;
}

// Addresses come from descriptor bases, which hold only the low 32 bits: the read is
// made through the block whose base they name.
BOOL ReadProcessMemory(HANDLE process, const void* address, LPVOID buffer, size_t size,
                       size_t* read) {
    if (read != nullptr) *read = 0;
    const auto low = static_cast<DWORD>(reinterpret_cast<uintptr_t>(address));
    if (process == GetCurrentProcess() && buffer != nullptr) {
        for (const auto& [selector, descriptor] : Table().descriptors) {
            const auto base = static_cast<DWORD>(reinterpret_cast<uintptr_t>(descriptor.base));
            // The whole range must lie inside one block; a read that runs on into a neighbouring
            // block fails.
            if (low < base || uint64_t{low} - base + size > descriptor.size) continue;
            std::memcpy(buffer, descriptor.base + (low - base), size);
            if (read != nullptr) *read = size;
            return TRUE;
        }
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

bool PlaceCode16(WORD codeSelector, WORD offset, Code16 code) {
    Descriptor* descriptor = Find(codeSelector);
    // The selector must exist, be a code selector and cover the offset. Placing at an occupied
    // offset replaces the routine there.
    if (descriptor == nullptr || !descriptor->code || offset >= descriptor->size) return false;
    descriptor->routines[offset] = std::move(code);
    return true;
}

uint8_t* SelectorAddress(WORD selector, DWORD offset, DWORD bytes) {
    const Descriptor* descriptor = Find(selector);
    // The sum is made in 64 bits so that it cannot wrap. In a block of 0x80 bytes, 2 bytes at 0x7E
    // fit and 3 give null.
    if (descriptor == nullptr || uint64_t{offset} + bytes > descriptor->size) return nullptr;
    return descriptor->base + offset;
}

uint8_t* Address16(DWORD address, DWORD bytes) {
    return SelectorAddress(static_cast<WORD>(address >> 16), address & 0xFFFF, bytes);
}

// A call to an address where no code was placed would run whatever bytes lie there; the
// stand-in answers 0 instead, as a routine that refuses.
DWORD CallCode16(DWORD address, std::vector<WORD> words) {
    Descriptor* descriptor = Find(static_cast<WORD>(address >> 16));
    if (descriptor == nullptr || !descriptor->code) return 0;
    auto routine = descriptor->routines.find(static_cast<WORD>(address));
    if (routine == descriptor->routines.end()) return 0;
    // Called through a copy, because the routine may free its own selector or reset the table,
    // which would destroy the stored function while it runs.
    Code16 code = routine->second;
    Arguments16 arguments(std::move(words));
    return code(arguments);
}

namespace {

DWORD QtThunk(DWORD target, const WORD* words, DWORD count) {
    return CallCode16(target, std::vector<WORD>(words, words + count));
}

DWORD FtThunk(DWORD target, const WORD* words, DWORD count) {
    return Table().thunkFrames > 0 ? QtThunk(target, words, count) : 0;
}

void FtProlog() {
    ++Table().thunkFrames;
}

void FtExit() {
    if (Table().thunkFrames > 0) --Table().thunkFrames;
}

// Each call takes a new selector, even for a pointer already mapped, so each result needs its own
// UnMapLS. Null maps to 0, and so does a full table.
DWORD MapLS(LPVOID pointer) {
    if (pointer == nullptr) return 0;
    // A 64 KB window from the pointer on; the selector ends where the window does.
    WORD selector = AllocateSelector(static_cast<uint8_t*>(pointer), 0x10000, false);
    return DWORD{selector} << 16;
}

void UnMapLS(DWORD address) {
    if (address != 0) FreeSelector(static_cast<WORD>(address >> 16));
}

}  // namespace

std::vector<std::pair<std::string, FARPROC>> FlatThunkEntries() {
    // The real signature is lost in the cast; a caller must cast back to it before calling.
    auto entry = [](auto function) {
        return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
    };
    std::vector<std::pair<std::string, FARPROC>> entries = {
        {"FT_Prolog", entry(&FtProlog)}, {"FT_Thunk", entry(&FtThunk)},
        {"QT_Thunk", entry(&QtThunk)},   {"SMapLS", entry(&MapLS)},
        {"SUnMapLS", entry(&UnMapLS)},
    };
    // The numbered names share one function, which does not use the number.
    for (const char* exit : {"12", "16", "20", "24", "36", "48"})
        entries.push_back({std::string("FT_Exit") + exit, entry(&FtExit)});
    for (const char* offset : {"8", "12", "16", "20", "24", "28", "36", "40"}) {
        entries.push_back({std::string("SMapLS_IP_EBP_") + offset, entry(&MapLS)});
        entries.push_back({std::string("SUnMapLS_IP_EBP_") + offset, entry(&UnMapLS)});
    }
    return entries;
}
