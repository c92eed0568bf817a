#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "winsys/api/WinsysPaths.h"
#include "winsys/kernel/KernelSupport.h"

namespace {

// Checks and closes the folder through one open of it, so that nothing can be put in its
// place between the look and the change.
DWORD ClaimFolder(const std::string& posix) {
    int fd = ::open(posix.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOTDIR || errno == ELOOP ? ERROR_ACCESS_DENIED
                                                  : Win32ErrorOf(errno, posix);
    struct stat info;
    DWORD error = ERROR_SUCCESS;
    if (::fstat(fd, &info) != 0)
        error = Win32ErrorOf(errno, posix);
    else if (info.st_uid != ::geteuid())
        error = ERROR_ACCESS_DENIED;
    else if ((info.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0)
        error = Win32ErrorOf(errno, posix);
    ::close(fd);
    return error;
}

}  // namespace

// A folder another user made, or a link in its place, would let that user see or change
// what the program keeps there: such a folder is refused, never followed.
DWORD EnsurePrivateFolder(const char* name) {
    std::string posix;
    if (DWORD error = ResolveWin32Path(name, posix); error != ERROR_SUCCESS) return error;
    while (posix.size() > 1 && posix.back() == '/') posix.pop_back();
    if (::mkdir(posix.c_str(), 0700) == 0) return ERROR_SUCCESS;
    if (errno != EEXIST) return Win32ErrorOf(errno, posix);
    return ClaimFolder(posix);
}
