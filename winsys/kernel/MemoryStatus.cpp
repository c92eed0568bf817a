#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "winsys/kernel/GlobalMemory.h"

namespace {

constexpr size_t kUserAddressSpace = size_t{1} << 47;

// Bytes the process maps now, from the first field of /proc/self/statm (pages).
size_t MappedBytes() {
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (file == nullptr) return 0;
    unsigned long pages = 0;
    int read = std::fscanf(file, "%lu", &pages);
    std::fclose(file);
    return read == 1 ? pages * static_cast<size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

int64_t MonotonicMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t{now.tv_sec} * 1000000 + now.tv_nsec / 1000;
}

struct AddressSpace {
    size_t total = 0;
    size_t available = 0;
};

AddressSpace ReadAddressSpace() {
    rlimit limit{};
    size_t total = kUserAddressSpace;
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        limit.rlim_cur < total)
        total = static_cast<size_t>(limit.rlim_cur);
    size_t mapped = MappedBytes();
    return {total, mapped < total ? total - mapped : 0};
}

}  // namespace

// Read again at most once a millisecond: the image layer asks for the memory status before
// every tile it allocates, and the kernel walks all of the process's mappings for statm.
void FillAddressSpace(MEMORYSTATUS* status) {
    constexpr int64_t kRefreshMicroseconds = 1000;
    static AddressSpace space;
    static int64_t readAt = 0;
    static bool read = false;
    const int64_t now = MonotonicMicroseconds();
    if (!read || now - readAt >= kRefreshMicroseconds) {
        space = ReadAddressSpace();
        readAt = now;
        read = true;
    }
    status->dwTotalVirtual = space.total;
    status->dwAvailVirtual = space.available;
}
