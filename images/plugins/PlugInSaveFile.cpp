/*
 * Writes a new file next to the target and renames it into place when writing and closing have
 * both succeeded.
 */
#include "images/plugins/PlugInSaveFile.h"

#include <stdio.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "foundation/failure/Failure.h"
#include "foundation/posix/ReplacementFile.h"
#include "winsys/api/WinsysPaths.h"

void SaveThroughTemporaryFile(const char* target,
                              const std::function<void(int descriptor)>& write) {
    std::string posix;
    if (ResolveWin32Path(target, posix) != 0) RaiseFailure(kFailFileNotFound, 0);
    std::string temporary;
    const int descriptor = CreateReplacementBeside(posix, temporary);
    if (descriptor < 0) RaiseFailure(kFailIO, 0);
    // The failure is held back so that the descriptor is closed and the temporary file removed
    // before it is raised again.
    std::optional<CaughtFailure> failure = CatchFailure([&] { write(descriptor); });
    // Some write errors are first reported by close, so its result decides too whether the rename
    // may happen.
    bool closed = ::close(descriptor) == 0;
    if (!failure && (!closed || ::rename(temporary.c_str(), posix.c_str()) != 0))
        failure = CaughtFailure{kFailIO, 0};
    if (failure) {
        ::unlink(temporary.c_str());
        RaiseFailure(failure->code, failure->message);
    }
}
