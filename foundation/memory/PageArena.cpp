#include "foundation/memory/PageArena.h"

#include <sys/mman.h>

#include "foundation/memory/Poisoning.h"
#include "foundation/memory/PoolPage.h"

namespace {

// Address space only: pages cost memory once touched.
constexpr uintptr_t kLargestReservation = uintptr_t{1} << 32;
constexpr uintptr_t kSmallestReservation = uintptr_t{1} << 26;
// Returned pages kept with their memory, for a class that grows and shrinks by a page.
constexpr uint32_t kWarmPages = 8;
// A returned page keeps its first word addressable: it links the returned pages.
constexpr size_t kLinkSize = sizeof(void*);

}  // namespace

bool PageArena::Reserve() {
    for (uintptr_t size = kLargestReservation; size >= kSmallestReservation; size /= 2) {
        void* range = mmap(nullptr, size + kPoolPageSize, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (range == MAP_FAILED) continue;
        const uintptr_t start = reinterpret_cast<uintptr_t>(range);
        sBase = (start + kPoolPageSize - 1) & ~uintptr_t{kPoolPageSize - 1};
        sReserved = size;
        return true;
    }
    return false;
}

void* PageArena::TakePage() {
    if (sReturnedPages != nullptr) {
        void* page = sReturnedPages;
        UnpoisonRange(page, kPoolPageSize);
        sReturnedPages = *static_cast<void**>(page);
        --sReturnedCount;
        return page;
    }
    if (sReserved == 0 && !Reserve()) return nullptr;
    if (sCarved + kPoolPageSize > sReserved) return nullptr;
    void* page = reinterpret_cast<void*>(sBase + sCarved);
    sCarved += kPoolPageSize;
    RegisterScannedRange(page, kPoolPageSize);
    return page;
}

void PageArena::ReturnPage(void* page) {
    if (sReturnedCount >= kWarmPages) madvise(page, kPoolPageSize, MADV_DONTNEED);
    ++sReturnedCount;
    UnpoisonRange(page, kLinkSize);
    *static_cast<void**>(page) = sReturnedPages;
    sReturnedPages = page;
    PoisonRange(static_cast<uint8_t*>(page) + kLinkSize, kPoolPageSize - kLinkSize);
}
