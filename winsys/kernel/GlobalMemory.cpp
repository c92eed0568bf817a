/*
 * Serves the Win32 global memory calls from ordinary heap storage, charging each block's size
 * against a budget. A handle is a number looked up in one table, and a second table leads from a
 * storage address back to that number; both tables and the byte total sit in one shared state and
 * must change together. Allocation and any growth that needs new storage first pass the budget
 * check, then hand the storage to one function that updates all three. The memory status reports
 * the same budget as the page file.
 */
#include "winsys/kernel/GlobalMemory.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <unordered_map>

#include "winsys/api/WinBase.h"
#include "winsys/control/MemoryBudget.h"

namespace {

struct Block {
    std::unique_ptr<std::byte[]> bytes;
    size_t size = 0;
    int locks = 0;
    UINT flags = 0;
    size_t capacity = 0;  // room for growing in place
};

// Handles are numbers of our own, never reused, so a freed block's handle is refused.
struct GlobalMemoryState {
    std::map<uintptr_t, Block> blocks;
    std::unordered_map<const void*, uintptr_t> byAddress;
    uintptr_t next = 0x20000000;
    uint64_t held = 0;
    uint64_t budget = 0;
    bool budgetSet = false;
};

GlobalMemoryState memory;

// Kilobytes of a /proc/meminfo field; 0 when it cannot be read.
uint64_t MemInfoBytes(const char* field) {
    std::FILE* file = std::fopen("/proc/meminfo", "r");
    if (file == nullptr) return 0;
    char line[256];
    uint64_t kilobytes = 0;
    size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, file) != nullptr) {
        // The colon test keeps a field from matching a longer name that merely starts with it. A
        // match of the whole field means the line has at least that many characters, so the index
        // stays inside it.
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            kilobytes = std::strtoull(line + length + 1, nullptr, 10);
            break;
        }
    }
    std::fclose(file);
    return kilobytes * 1024;
}

// The machine's memory, read once: the program asks for the status often (before every
// tile it allocates), and the page-file budget is what limits it.
struct PhysicalMemory {
    uint64_t total = MemInfoBytes("MemTotal");
    uint64_t available = MemInfoBytes("MemAvailable");
};

const PhysicalMemory& Physical() {
    static const PhysicalMemory physical;
    return physical;
}

uint64_t Budget() {
    if (!memory.budgetSet) {
        uint64_t available = Physical().available;
        // Half of what was available at the first reading, or 1 GiB when that reading gave 0.
        memory.budget = available > 0 ? available / 2 : uint64_t{1} << 30;
        memory.budgetSet = true;
    }
    return memory.budget;
}

uint64_t Available() {
    uint64_t budget = Budget();
    // The budget can be set below what is already held, so this answers 0 instead of letting the
    // unsigned subtraction wrap.
    return memory.held < budget ? budget - memory.held : 0;
}

// Sets the last error itself, so callers just return their failure value. The pointer stays good
// while other blocks come and go, because map nodes do not move.
Block* FindBlock(HGLOBAL block) {
    auto found = memory.blocks.find(reinterpret_cast<uintptr_t>(block));
    if (found != memory.blocks.end()) return &found->second;
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

// Storage of the capacity for a block of the size within the budget; null when refused.
// A zero-sized block still gets storage, so that locking it answers an address.
std::unique_ptr<std::byte[]> NewStorage(size_t bytes, size_t replacing, size_t capacity) {
    // The bytes of the block being replaced count as free: with 10 left and a 100-byte block,
    // growing to 110 passes and 111 is refused. Spare capacity is not charged.
    if (bytes > Available() + replacing) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    std::unique_ptr<std::byte[]> storage(new (std::nothrow) std::byte[capacity ? capacity : 1]);
    if (!storage) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return storage;
}

void Store(uintptr_t number, Block& block, std::unique_ptr<std::byte[]> storage, size_t bytes,
           size_t capacity) {
    // The old address must leave the table while the block still owns it, since the move below
    // frees that storage. A new block has size 0 and no storage, so the total simply grows.
    if (block.bytes) memory.byAddress.erase(block.bytes.get());
    memory.held = memory.held - block.size + bytes;
    block.bytes = std::move(storage);
    block.size = bytes;
    block.capacity = capacity;
    memory.byAddress[block.bytes.get()] = number;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, size_t bytes) {
    std::unique_ptr<std::byte[]> storage = NewStorage(bytes, 0, bytes);
    if (!storage) return nullptr;
    // The array comes uninitialized from new, so zeros have to be written when asked for.
    if (flags & GMEM_ZEROINIT) std::fill_n(storage.get(), bytes, std::byte{0});
    uintptr_t number = memory.next++;
    Block& block = memory.blocks[number];
    block.flags = flags & GMEM_DISCARDABLE;
    Store(number, block, std::move(storage), bytes, bytes);
    return reinterpret_cast<HGLOBAL>(number);
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, size_t bytes, UINT flags) {
    Block* block = FindBlock(handle);
    if (!block) return nullptr;
    // With this flag only the discardable mark changes; the size argument is ignored.
    if (flags & GMEM_MODIFY) {
        block->flags = flags & GMEM_DISCARDABLE;
        return handle;
    }
    // Covers shrinking too, which keeps the capacity, so the address stays the same and a locked
    // block may be resized here.
    if (bytes <= block->capacity) {
        if (bytes > Available() + block->size) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        // Bytes past the current size may hold data from before an earlier shrink, so they are
        // cleared again.
        if ((flags & GMEM_ZEROINIT) && bytes > block->size)
            std::fill(block->bytes.get() + block->size, block->bytes.get() + bytes, std::byte{0});
        memory.held = memory.held - block->size + bytes;
        block->size = bytes;
        return handle;
    }
    // A locked block stays where it is unless it may move.
    if (block->locks > 0 && !(flags & GMEM_MOVEABLE)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Room grows by at least half again, so that growing step by step stays linear.
    const size_t capacity = std::max(bytes, block->capacity + block->capacity / 2);
    std::unique_ptr<std::byte[]> storage = NewStorage(bytes, block->size, capacity);
    if (!storage) return nullptr;
    // Here the new size exceeds the capacity, which is never below the old size, so the copy fits
    // and the count of bytes to clear cannot wrap.
    std::copy_n(block->bytes.get(), block->size, storage.get());
    if (flags & GMEM_ZEROINIT)
        std::fill_n(storage.get() + block->size, bytes - block->size, std::byte{0});
    Store(reinterpret_cast<uintptr_t>(handle), *block, std::move(storage), bytes, capacity);
    return handle;
}

LPVOID GlobalLock(HGLOBAL block) {
    Block* found = FindBlock(block);
    if (!found) return nullptr;
    // The count stops at the mask's value, so that it cannot run into the flag bits it is combined
    // with in GlobalFlags.
    if (found->locks < static_cast<int>(GMEM_LOCKCOUNT)) ++found->locks;
    return found->bytes.get();
}

BOOL GlobalUnlock(HGLOBAL block) {
    Block* found = FindBlock(block);
    if (!found || found->locks == 0) return FALSE;
    // TRUE means still locked. The unlock that reaches zero answers FALSE without touching the
    // last error, as does unlocking an unlocked block; an unknown handle sets it.
    return --found->locks > 0 ? TRUE : FALSE;
}

size_t GlobalSize(HGLOBAL block) {
    Block* found = FindBlock(block);
    return found ? found->size : 0;
}

UINT GlobalFlags(HGLOBAL block) {
    Block* found = FindBlock(block);
    if (!found) return GMEM_INVALID_HANDLE;
    return found->flags | static_cast<UINT>(found->locks);
}

// Finds a block by its exact start address only; a pointer into its middle is refused.
HGLOBAL GlobalHandle(const void* address) {
    auto found = memory.byAddress.find(address);
    if (found != memory.byAddress.end()) return reinterpret_cast<HGLOBAL>(found->second);
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

HGLOBAL GlobalFree(HGLOBAL block) {
    Block* found = FindBlock(block);
    // Failure gives the handle back and success gives null, the reverse of the allocating calls.
    if (!found) return block;
    // The address is read from the block, so this entry goes before the block is erased.
    memory.byAddress.erase(found->bytes.get());
    memory.held -= found->size;
    memory.blocks.erase(reinterpret_cast<uintptr_t>(block));
    return nullptr;
}

void GlobalMemoryStatus(LPMEMORYSTATUS status) {
    if (status == nullptr) return;
    uint64_t total = Physical().total;
    // Capped at the total so that the load stays within 0 to 100: with 8000 in all and 2000 free
    // it is 100 - 25 = 75.
    uint64_t free = std::min(Physical().available, total);
    uint64_t budget = Budget();
    *status = MEMORYSTATUS{};
    status->dwLength = sizeof(MEMORYSTATUS);
    status->dwMemoryLoad = total > 0 ? static_cast<DWORD>(100 - free * 100 / total) : 0;
    status->dwTotalPhys = total;
    status->dwAvailPhys = free;
    status->dwTotalPageFile = budget;
    status->dwAvailPageFile = Available();
    FillAddressSpace(status);
}

void SetPageFileBudget(uint64_t bytes) {
    // Blocks already held are kept even when they exceed the new budget; further growth is refused
    // until enough is freed.
    memory.budget = bytes;
    memory.budgetSet = true;
}

void UseDefaultPageFileBudget() {
    // The next call that needs the budget works it out again from the memory figures read once at
    // first use.
    memory.budgetSet = false;
}

uint64_t GlobalBlockBytes() {
    return memory.held;
}

bool IsGlobalBlock(HGLOBAL block) {
    return memory.blocks.count(reinterpret_cast<uintptr_t>(block)) != 0;
}

// Blocks still locked are in the program's use (its tile and pixel buffers) and stay;
// the budget goes back to the default.
void ResetGlobalMemory() {
    GlobalMemoryState kept;
    // Numbering goes on from where it was, so handles dropped here are not given out again.
    kept.next = memory.next;
    for (auto& [number, block] : memory.blocks) {
        if (block.locks == 0) continue;
        kept.held += block.size;
        // Must come before the move, which leaves the old block without an address. The storage
        // itself does not move, so pointers from GlobalLock stay good.
        kept.byAddress[block.bytes.get()] = number;
        kept.blocks[number] = std::move(block);
    }
    // Frees the storage of the unlocked blocks left behind, and brings in a state whose budget is
    // not set.
    memory = std::move(kept);
}
