/*
 * Creates the file that new content goes into before it takes an old one's place, either at a
 * given path or under the first free numbered name in the target's folder.
 */
#include "foundation/posix/ReplacementFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr int kNameTries = 100;
// Leaves room for the suffix within the longest file name.
constexpr size_t kNameKept = 200;

}  // namespace

int CreateReplacementFile(const std::string& path, const std::string& replaced) {
    struct stat original {};
    const bool replacing = ::stat(replaced.c_str(), &original) == 0;
    int descriptor;
    const int flags = O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW;
    do descriptor = ::open(path.c_str(), flags, 0666);
    while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0 || !replacing) return descriptor;
    // The umask has already cut the mode given to open, so the old file's nine permission bits are
    // set again in full.
    if (::fchmod(descriptor, original.st_mode & 0777) == 0) return descriptor;
    // close and unlink may change errno, so the fault of fchmod is kept aside.
    const int fault = errno;
    ::close(descriptor);
    ::unlink(path.c_str());
    errno = fault;
    return -1;
}

int CreateReplacementBeside(const std::string& target, std::string& created) {
    const size_t slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name =
        (slash == std::string::npos ? target : target.substr(slash + 1)).substr(0, kNameKept);
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        // For a/b.txt and process 71 the first try is a/.b.txt.saving-71-0.
        created = folder + "." + name + ".saving-" + std::to_string(::getpid()) + "-" +
                  std::to_string(attempt);
        const int descriptor = CreateReplacementFile(created, target);
        // Another number helps only when the name is taken; other failures end the search.
        if (descriptor >= 0 || errno != EEXIST) return descriptor;
    }
    errno = EEXIST;
    return -1;
}
