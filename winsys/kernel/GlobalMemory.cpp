#include "winsys/kernel/GlobalMemory.h"

#include <algorithm>
#include <map>
#include <memory>
#include <new>

#include "winsys/api/WinBase.h"

namespace {

struct Block {
    std::unique_ptr<std::byte[]> bytes;
    size_t size = 0;
    int locks = 0;
    size_t capacity = 0;  // room for growing in place
};

// Handles are numbers of our own, never reused, so a freed block's handle is refused.
struct GlobalMemoryState {
    std::map<uintptr_t, Block> blocks;
    uintptr_t next = 0x20000000;
};

GlobalMemoryState memory;

Block* FindBlock(HGLOBAL block) {
    auto found = memory.blocks.find(reinterpret_cast<uintptr_t>(block));
    if (found != memory.blocks.end()) return &found->second;
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, size_t bytes) {
    // A zero-sized block still gets storage, so that locking it answers an address.
    std::unique_ptr<std::byte[]> storage(new (std::nothrow) std::byte[bytes ? bytes : 1]);
    if (!storage) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (flags & GMEM_ZEROINIT) std::fill_n(storage.get(), bytes, std::byte{0});
    uintptr_t number = memory.next++;
    memory.blocks[number] = Block{std::move(storage), bytes, 0, bytes ? bytes : 1};
    return reinterpret_cast<HGLOBAL>(number);
}

HGLOBAL GlobalReAlloc(HGLOBAL block, size_t bytes, UINT flags) {
    Block* found = FindBlock(block);
    if (!found) return nullptr;
    if (bytes > found->capacity) {
        // A locked block stays where it is unless it may move.
        if (found->locks > 0 && (flags & GMEM_MOVEABLE) == 0) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        // Room grows by at least half again, so that growing step by step stays linear.
        const size_t capacity = std::max(bytes, found->capacity + found->capacity / 2);
        std::unique_ptr<std::byte[]> storage(new (std::nothrow) std::byte[capacity]);
        if (!storage) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        std::copy_n(found->bytes.get(), found->size, storage.get());
        found->bytes = std::move(storage);
        found->capacity = capacity;
    }
    if ((flags & GMEM_ZEROINIT) && bytes > found->size)
        std::fill(found->bytes.get() + found->size, found->bytes.get() + bytes, std::byte{0});
    found->size = bytes;
    return block;
}

LPVOID GlobalLock(HGLOBAL block) {
    Block* found = FindBlock(block);
    if (!found) return nullptr;
    ++found->locks;
    return found->bytes.get();
}

BOOL GlobalUnlock(HGLOBAL block) {
    Block* found = FindBlock(block);
    if (!found || found->locks == 0) return FALSE;
    return --found->locks > 0 ? TRUE : FALSE;
}

size_t GlobalSize(HGLOBAL block) {
    Block* found = FindBlock(block);
    return found ? found->size : 0;
}

HGLOBAL GlobalFree(HGLOBAL block) {
    if (!FindBlock(block)) return block;
    memory.blocks.erase(reinterpret_cast<uintptr_t>(block));
    return nullptr;
}

bool IsGlobalBlock(HGLOBAL block) {
    return memory.blocks.count(reinterpret_cast<uintptr_t>(block)) != 0;
}

void ResetGlobalMemory() {
    memory = GlobalMemoryState{};
}
