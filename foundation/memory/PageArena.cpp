/*
 * Hands out 16 KB pages from one reserved address range and takes them back. A request is served
 * from the warm stack first, then the cold list, and only then from uncarved space, reserving the
 * range if needed. Returned pages stay poisoned, apart from a cold page's link word, until taken
 * again.
 */
#include "foundation/memory/PageArena.h"

#include <sys/mman.h>

#include <algorithm>

#include "foundation/memory/Poisoning.h"
#include "foundation/memory/PoolPage.h"

namespace {

// Address space only: pages cost memory once touched.
constexpr uintptr_t kLargestReservation = uintptr_t{1} << 32;
constexpr uintptr_t kSmallestReservation = uintptr_t{1} << 26;
// A page without memory keeps its first word addressable: it links those pages.
constexpr size_t kLinkSize = sizeof(void*);

}  // namespace

bool PageArena::Reserve() {
    for (uintptr_t size = kLargestReservation; size >= kSmallestReservation; size /= 2) {
        void* range = mmap(nullptr, size + kPoolPageSize, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (range == MAP_FAILED) continue;
        const uintptr_t start = reinterpret_cast<uintptr_t>(range);
        // The extra page mapped leaves room to round up: start 0x7001000 gives base 0x7004000.
        base_ = (start + kPoolPageSize - 1) & ~uintptr_t{kPoolPageSize - 1};
        reserved_ = size;
        return true;
    }
    return false;
}

void* PageArena::TakePage() {
    if (warmCount_ > 0) {
        void* page = warmPages_[--warmCount_];
        UnpoisonRange(page, kPoolPageSize);
        return page;
    }
    if (coldPages_ != nullptr) {
        void* page = coldPages_;
        UnpoisonRange(page, kPoolPageSize);
        coldPages_ = *static_cast<void**>(page);
        return page;
    }
    // A failed reservation leaves reserved_ at 0, so the next request tries again.
    if (reserved_ == 0 && !Reserve()) return nullptr;
    if (carved_ + kPoolPageSize > reserved_) return nullptr;
    void* page = reinterpret_cast<void*>(base_ + carved_);
    carved_ += kPoolPageSize;
    RegisterScannedRange(page, kPoolPageSize);
    return page;
}

void PageArena::ReturnPage(void* page) {
    PoisonRange(page, kPoolPageSize);
    if (warmCount_ == kWarmPages) {
        void* oldest = warmPages_[0];
        std::copy(warmPages_ + 1, warmPages_ + kWarmPages, warmPages_);
        --warmCount_;
        // Must precede the link write below, since dropping the memory makes the page read as
        // zeros.
        madvise(oldest, kPoolPageSize, MADV_DONTNEED);
        UnpoisonRange(oldest, kLinkSize);
        *static_cast<void**>(oldest) = coldPages_;
        coldPages_ = oldest;
    }
    warmPages_[warmCount_++] = page;
}
