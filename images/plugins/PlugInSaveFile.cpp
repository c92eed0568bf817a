#include "images/plugins/PlugInSaveFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "foundation/failure/Failure.h"
#include "winsys/api/WinsysPaths.h"

void SaveThroughTemporaryFile(const char* target,
                              const std::function<void(int descriptor)>& write) {
    std::string posix;
    if (ResolveWin32Path(target, posix) != 0) RaiseFailure(kFailFileNotFound, 0);
    std::string folder = posix.substr(0, posix.find_last_of('/') + 1);
    std::string temporary = folder + ".saving-XXXXXX";
    int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) RaiseFailure(kFailIO, 0);
    // The new file takes the place of the old one, and its permissions.
    struct stat original {};
    if (::stat(posix.c_str(), &original) == 0) ::fchmod(descriptor, original.st_mode & 07777);
    std::optional<CaughtFailure> failure = CatchFailure([&] { write(descriptor); });
    bool closed = ::close(descriptor) == 0;
    if (!failure && (!closed || ::rename(temporary.c_str(), posix.c_str()) != 0))
        failure = CaughtFailure{kFailIO, 0};
    if (failure) {
        ::unlink(temporary.c_str());
        RaiseFailure(failure->code, failure->message);
    }
}
