/*
 * Makes handles as single memory blocks, a header followed by the data, and records their
 * addresses in a set. The other functions test that set before they read a header, then try the
 * pointer as a global block where that applies.
 */
#include "images/plugins/PlugInHandles.h"

#include <cstring>
#include <unordered_set>

#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureCodes.h"
#include "foundation/memory/Memory.h"
#include "winsys/api/WinMemory.h"

namespace {

std::unordered_set<const void*>& LiveHandles() {
    static std::unordered_set<const void*> handles;
    return handles;
}

// The global block whose locked address the pointer is; null when winsys knows none.
HGLOBAL GlobalBlockOf(const void* pointer) {
    return pointer != nullptr ? GlobalHandle(pointer) : nullptr;
}

}  // namespace

PlugInHandle NewPlugInHandle(int32_t size) {
    if (size < 0) return nullptr;
    void* block = nullptr;
    std::optional<CaughtFailure> failure = CatchFailure(
        [&] { block = AllocateMemory(sizeof(PlugInHandleHeader) + static_cast<size_t>(size)); });
    if (failure || block == nullptr) return nullptr;
    auto* handle = static_cast<PlugInHandle>(block);
    // The data starts right behind the header in the same allocation, so one free releases both.
    handle->data = reinterpret_cast<uint8_t*>(block) + sizeof(PlugInHandleHeader);
    handle->size = static_cast<uint32_t>(size);
    handle->tag = PLUGIN_HANDLE_TAG;
    LiveHandles().insert(handle);
    return handle;
}

bool IsPlugInHandle(const void* pointer) {
    return pointer != nullptr && LiveHandles().contains(pointer);
}

void DisposePlugInHandle(PlugInHandle handle) {
    // The address leaves the set before the memory is freed, so a second dispose of the same
    // handle finds nothing and returns, unless a new handle has since taken that address.
    if (!IsPlugInHandle(handle)) return;
    LiveHandles().erase(handle);
    handle->tag = 0;
    FreeMemory(handle);
}

int32_t GetPlugInHandleSize(PlugInHandle handle) {
    if (IsPlugInHandle(handle)) return static_cast<int32_t>(handle->size);
    HGLOBAL block = GlobalBlockOf(handle);
    return block != nullptr ? static_cast<int32_t>(GlobalSize(block)) : 0;
}

int16_t SetPlugInHandleSize(PlugInHandle, int32_t) {
    return kFailOutOfMemory;
}

void ConvertPlugInHandle(PlugInHandle& handle) {
    if (IsPlugInHandle(handle)) {
        PlugInHandle copy = NewPlugInHandle(static_cast<int32_t>(handle->size));
        if (copy == nullptr) RaiseFailure(kFailOutOfMemory, 0);
        std::memcpy(copy->data, handle->data, handle->size);
        // The caller's variable now names the copy; the source is not freed and stays with whoever
        // holds it.
        handle = copy;
        return;
    }
    HGLOBAL block = GlobalBlockOf(handle);
    if (block == nullptr) return;
    size_t size = GlobalSize(block);
    if (size == 0) {
        handle = nullptr;
        return;
    }
    HGLOBAL copy = GlobalAlloc(GMEM_ZEROINIT, size);
    if (copy == nullptr) RaiseFailure(kFailOutOfMemory, 0);
    // The locked address itself serves as the handle, which lets GlobalHandle find the block again
    // later.
    void* target = GlobalLock(copy);
    std::memcpy(target, handle, size);
    handle = static_cast<PlugInHandle>(target);
}
