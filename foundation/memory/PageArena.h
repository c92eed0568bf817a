#pragma once
#include <cstddef>
#include <cstdint>

#include "foundation/memory/PoolPage.h"

// The source of pool pages: one range of address space reserved at the first request
// and carved into pages aligned to their 16 KB size. Because every page lies in this
// one range, FreeMemory can tell a pool block from any other address by comparing
// addresses alone, before it reads a single byte there.
//
// A returned page keeps its place in the range, so a stale address into it still reads as
// a page without used blocks. The last few pages returned keep their memory and are taken
// again first; a page pushed out of those hands its memory back to the system, so a class
// that grows and shrinks by a page never waits for the system to clear one.
class PageArena {
public:
    // Null when the range is used up or cannot be reserved.
    static void* TakePage();
    static void ReturnPage(void* page);

    // Whether the address lies in a page handed out at some time.
    static bool Contains(const void* address) {
        return reinterpret_cast<uintptr_t>(address) - base_ < carved_;
    }

    // A page's number, 1 for the first page of the range, and the page of a number; 0
    // stands for no page.
    static uint32_t NumberOf(const void* page) {
        return static_cast<uint32_t>((reinterpret_cast<uintptr_t>(page) - base_) / kPoolPageSize) + 1;
    }
    static void* PageNumbered(uint32_t number) {
        return number == 0 ? nullptr : reinterpret_cast<void*>(base_ + (number - 1) * kPoolPageSize);
    }

private:
    static bool Reserve();

    static inline uintptr_t base_ = 0;
    static inline uintptr_t reserved_ = 0;
    static inline uintptr_t carved_ = 0;
    static constexpr uint32_t kWarmPages = 8;
    // The last pages returned, the latest at the end, then the older ones without memory,
    // linked through their first word.
    static inline void* warmPages_[kWarmPages] = {};
    static inline uint32_t warmCount_ = 0;
    static inline void* coldPages_ = nullptr;
};
