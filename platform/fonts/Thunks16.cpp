/*
 * Lets 32-bit code call services of the 16-bit KERNEL. InitThunkLayer fills the single ThunkLayer
 * with helper functions and 16:16 entry addresses, and has to succeed before the service wrappers
 * do anything but answer 0. Each wrapper lists its arguments as 16-bit words, in declared order,
 * and Call16 sends them through QT_Thunk. The selector readers below work without that set-up, and
 * InitThunkLayer itself relies on them to find KERNEL.
 */
#include "platform/fonts/Thunks16.h"

#include <cstring>
#include <vector>

#include "winsys/api/WinBase.h"

namespace {

// InitThunkLayer requires every name here to resolve, although it binds only six of them.
constexpr const char* kFlatThunkEntries[] = {
    "FT_Exit12",          "FT_Exit16",          "FT_Exit20",          "FT_Exit24",
    "FT_Exit36",          "FT_Exit48",          "FT_Prolog",          "FT_Thunk",
    "QT_Thunk",           "SMapLS",             "SMapLS_IP_EBP_8",    "SMapLS_IP_EBP_12",
    "SMapLS_IP_EBP_16",   "SMapLS_IP_EBP_20",   "SMapLS_IP_EBP_24",   "SMapLS_IP_EBP_28",
    "SMapLS_IP_EBP_36",   "SMapLS_IP_EBP_40",   "SUnMapLS",           "SUnMapLS_IP_EBP_8",
    "SUnMapLS_IP_EBP_12", "SUnMapLS_IP_EBP_16", "SUnMapLS_IP_EBP_20", "SUnMapLS_IP_EBP_24",
    "SUnMapLS_IP_EBP_28", "SUnMapLS_IP_EBP_36", "SUnMapLS_IP_EBP_40",
};

// These values index both kOrdinals and ThunkLayer::entries, so the three must keep the same
// order, with kKernelEntries last as the count.
enum KernelEntry { kGlobalAlloc, kGlobalReAlloc, kGlobalFree, kGlobalLock, kGetModuleHandle,
                   kGetProcAddress, kAllocDStoCSAlias, kFreeSelector, kKernelEntries };
constexpr WORD kOrdinals[kKernelEntries] = {15, 16, 17, 18, 47, 50, 171, 176};

struct ThunkLayer {
    // Set only once everything is bound. A failed set-up can leave some thunks and entries filled,
    // so this flag is what tells whether the layer can be used.
    bool initialised = false;
    FlatThunks thunks;
    WORD kernel = 0;
    DWORD entries[kKernelEntries] = {};
};

ThunkLayer& Layer() {
    static ThunkLayer layer;
    return layer;
}

template <typename Proc>
Proc Bound(FARPROC address) {
    return reinterpret_cast<Proc>(reinterpret_cast<void (*)()>(address));
}

WORD Word(const uint8_t* bytes) {
    return static_cast<WORD>(bytes[0] | bytes[1] << 8);
}

// The high word goes first, so on a stack that grows downwards the low word ends at the lower
// address. 0x00020010 is added as 0x0002, then 0x0010.
void PushDword(std::vector<WORD>& words, DWORD value) {
    words.push_back(static_cast<WORD>(value >> 16));
    words.push_back(static_cast<WORD>(value));
}

DWORD Call16(KernelEntry entry, const std::vector<WORD>& words) {
    const ThunkLayer& layer = Layer();
    // This 0 looks the same to the caller as a KERNEL call that failed.
    if (!layer.initialised) return 0;
    return layer.thunks.qtThunk(layer.entries[entry], words.data(),
                                static_cast<DWORD>(words.size()));
}

// A 32-bit string handed to 16-bit code, mapped for the call and unmapped after it.
class MappedString {
public:
    // Calls mapLS without a test, so the layer must be initialised before one of these is made;
    // both users check that first.
    explicit MappedString(const char* text)
        : address_(Layer().thunks.mapLS(const_cast<char*>(text))) {}
    ~MappedString() { Layer().thunks.unMapLS(address_); }
    MappedString(const MappedString&) = delete;
    MappedString& operator=(const MappedString&) = delete;
    DWORD Address() const { return address_; }

private:
    DWORD address_;
};

}  // namespace

const FlatThunks& GetFlatThunks() {
    return Layer().thunks;
}

bool InitThunkLayer() {
    ThunkLayer& layer = Layer();
    // A success is remembered, while a failure is not: the next call tries everything again.
    if (layer.initialised) return true;
    HMODULE kernel32 = GetModuleHandleA("KERNEL32");
    if (kernel32 == nullptr) return false;
    for (const char* name : kFlatThunkEntries)
        if (GetProcAddress(kernel32, name) == nullptr) return false;
    layer.thunks.qtThunk = Bound<QT_ThunkProc>(GetProcAddress(kernel32, "QT_Thunk"));
    layer.thunks.ftThunk = Bound<QT_ThunkProc>(GetProcAddress(kernel32, "FT_Thunk"));
    layer.thunks.ftProlog = Bound<FT_FrameProc>(GetProcAddress(kernel32, "FT_Prolog"));
    layer.thunks.ftExit24 = Bound<FT_FrameProc>(GetProcAddress(kernel32, "FT_Exit24"));
    layer.thunks.mapLS = Bound<SMapLSProc>(GetProcAddress(kernel32, "SMapLS_IP_EBP_8"));
    layer.thunks.unMapLS = Bound<SUnMapLSProc>(GetProcAddress(kernel32, "SUnMapLS_IP_EBP_8"));
    layer.kernel = FindModuleSelector("KERNEL");
    if (layer.kernel == 0) return false;
    for (int i = 0; i < kKernelEntries; ++i) {
        layer.entries[i] = GetEntryByOrdinal16(layer.kernel, kOrdinals[i]);
        if (layer.entries[i] == 0) return false;
    }
    layer.initialised = true;
    return true;
}

WORD FindModuleSelector(const char* name) {
    // The name is built as a length byte followed by its characters, the form in which a module's
    // name table stores it: "KERNEL" becomes 6, then the six letters. The limit of 9 keeps it
    // within the buffer.
    uint8_t counted[10] = {};
    const size_t length = std::min<size_t>(std::strlen(name), 9);
    counted[0] = static_cast<uint8_t>(length);
    std::memcpy(counted + 1, name, length);
    if (IsModuleSelector(0x10F, counted)) return 0x10F;
    // A selector's low three bits hold its table and privilege level. Starting at 0x2F and adding
    // 8 keeps all three set and moves on by one descriptor at a time.
    for (DWORD selector = 0x2F; selector <= 0xFFF; selector += 8)
        if (IsModuleSelector(static_cast<WORD>(selector), counted)) return static_cast<WORD>(selector);
    return 0;
}

bool IsModuleSelector(WORD selector, const uint8_t* countedName) {
    uint8_t header[64];
    if (!ReadSelectorMemory(selector, 0, header, sizeof header)) return false;
    if (header[0] != 'N' || header[1] != 'E') return false;
    uint8_t names[10];
    if (!ReadSelectorMemory(selector, Word(header + 0x26), names, sizeof names)) return false;
    // The length byte is compared too, so a module whose name merely begins with the wanted one
    // does not match. The count must not exceed 9, or the comparison would run past names.
    return std::memcmp(names, countedName, countedName[0] + 1u) == 0;
}

bool ReadSelectorMemory(WORD selector, DWORD offset, void* buffer, DWORD size) {
    LDT_ENTRY entry;
    if (!GetThreadSelectorEntry(GetCurrentThread(), selector, &entry)) return false;
    // The sum is made in 64 bits so that a large offset cannot wrap round and pass the check.
    if (SelectorLimit(selector) <= uint64_t{offset} + size) return false;
    // A descriptor keeps its base in three pieces: 0x5678 low, 0x34 middle and 0x12 high make
    // 0x12345678.
    const DWORD base = entry.BaseLow | DWORD{entry.HighWord.Bytes.BaseMid} << 16 |
                       DWORD{entry.HighWord.Bytes.BaseHi} << 24;
    const auto address = reinterpret_cast<const void*>(uintptr_t{base} + offset);
    // Reading its own process this way turns an unreadable address into a false answer instead of
    // a fault.
    return ReadProcessMemory(GetCurrentProcess(), address, buffer, size, nullptr);
}

// Reads fail softly, so a damaged table answers 0 as a fault would.
DWORD GetEntryByOrdinal16(WORD module, WORD ordinal) {
    uint8_t word[2];
    if (!ReadSelectorMemory(module, 4, word, 2)) return 0;
    DWORD bundle = Word(word);
    uint8_t header[6];
    // Bundles form a linked list, and the guard ends the walk if damaged links make a loop.
    for (int guard = 0; bundle != 0 && guard < 1024; ++guard) {
        if (!ReadSelectorMemory(module, bundle, header, sizeof header)) return 0;
        const WORD before = Word(header), last = Word(header + 2);
        if (last >= ordinal) {
            // The ordinal lies in a gap before this bundle. The list is taken to be in rising
            // order, so no later one is tried.
            if (before >= ordinal) return 0;
            uint8_t entry[5];
            // A bundle covers the ordinals from before + 1 to last, five bytes each after a
            // six-byte header. With before 10, ordinal 15 is the fifth entry, at bundle + 26.
            const DWORD at = bundle + 6 + 5u * (ordinal - before - 1);
            if (!ReadSelectorMemory(module, at, entry, sizeof entry)) return 0;
            if (!ReadSelectorMemory(module, 0x22, word, 2)) return 0;
            // Segments count from 1 in ten-byte records, with the handle at offset 8, so segment 3
            // is read at table + 28. Segment 0 gives a meaningless offset here, but the next line
            // rejects it before reading.
            const DWORD segment = Word(word) + 10u * (entry[2] - 1u) + 8;
            if (entry[2] == 0 || !ReadSelectorMemory(module, segment, word, 2)) return 0;
            // Setting bit 0 turns the segment's handle into its selector, which forms the upper
            // half of the address.
            return DWORD{static_cast<WORD>(Word(word) | 1)} << 16 | Word(entry + 3);
        }
        bundle = Word(header + 4);
    }
    return 0;
}

WORD GetModuleHandle16(const char* name) {
    if (!Layer().initialised) return 0;
    // Stays mapped until the function returns, so the address holds for the whole call.
    MappedString mapped(name);
    std::vector<WORD> words;
    PushDword(words, mapped.Address());
    return static_cast<WORD>(Call16(kGetModuleHandle, words));
}

DWORD GetProcAddress16(WORD module, const char* name) {
    if (!Layer().initialised) return 0;
    MappedString mapped(name);
    std::vector<WORD> words{module};
    PushDword(words, mapped.Address());
    return Call16(kGetProcAddress, words);
}

WORD GlobalAlloc16(WORD flags, DWORD size) {
    std::vector<WORD> words{flags};
    PushDword(words, size);
    return static_cast<WORD>(Call16(kGlobalAlloc, words));
}

WORD GlobalReAlloc16(WORD handle, DWORD size, WORD flags) {
    std::vector<WORD> words{handle};
    PushDword(words, size);
    words.push_back(flags);
    return static_cast<WORD>(Call16(kGlobalReAlloc, words));
}

DWORD GlobalLock16(WORD handle) {
    // The full 32 bits are kept because the answer is a 16:16 address, not a handle.
    return Call16(kGlobalLock, {handle});
}

WORD GlobalFree16(WORD handle) {
    return static_cast<WORD>(Call16(kGlobalFree, {handle}));
}

WORD AllocCodeAlias16(WORD selector) {
    // The alias is a second selector for the same memory, one that allows execution; it is
    // released separately through FreeSelector16.
    return static_cast<WORD>(Call16(kAllocDStoCSAlias, {selector}));
}

WORD FreeSelector16(WORD selector) {
    return static_cast<WORD>(Call16(kFreeSelector, {selector}));
}

DWORD GlobalLockEntry16() {
    return Layer().entries[kGlobalLock];
}

DWORD GlobalReAllocEntry16() {
    return Layer().entries[kGlobalReAlloc];
}
