#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

#include "winsys/api/WinMemory.h"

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

}  // namespace

void GlobalMemoryStatus(MEMORYSTATUS* status) {
    if (status == nullptr) return;
    *status = MEMORYSTATUS{};
    status->dwLength = sizeof(MEMORYSTATUS);
    size_t pageSize = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    status->dwTotalPhys = static_cast<size_t>(sysconf(_SC_PHYS_PAGES)) * pageSize;
    status->dwAvailPhys = static_cast<size_t>(sysconf(_SC_AVPHYS_PAGES)) * pageSize;
    rlimit limit{};
    size_t total = kUserAddressSpace;
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        limit.rlim_cur < total)
        total = static_cast<size_t>(limit.rlim_cur);
    size_t mapped = MappedBytes();
    status->dwTotalVirtual = total;
    status->dwAvailVirtual = mapped < total ? total - mapped : 0;
}
