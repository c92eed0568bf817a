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
        base_ = (start + kPoolPageSize - 1) & ~uintptr_t{kPoolPageSize - 1};
        reserved_ = size;
        return true;
    }
    return false;
}

void* PageArena::TakePage() {
    if (returnedPages_ != nullptr) {
        void* page = returnedPages_;
        UnpoisonRange(page, kPoolPageSize);
        returnedPages_ = *static_cast<void**>(page);
        --returnedCount_;
        return page;
    }
    if (reserved_ == 0 && !Reserve()) return nullptr;
    if (carved_ + kPoolPageSize > reserved_) return nullptr;
    void* page = reinterpret_cast<void*>(base_ + carved_);
    carved_ += kPoolPageSize;
    RegisterScannedRange(page, kPoolPageSize);
    return page;
}

void PageArena::ReturnPage(void* page) {
    if (returnedCount_ >= kWarmPages) madvise(page, kPoolPageSize, MADV_DONTNEED);
    ++returnedCount_;
    UnpoisonRange(page, kLinkSize);
    *static_cast<void**>(page) = returnedPages_;
    returnedPages_ = page;
    PoisonRange(static_cast<uint8_t*>(page) + kLinkSize, kPoolPageSize - kLinkSize);
}
