#include <cstdio>
#include <string>

#include "app/StandInApplication.h"
#include "platform/entry/ApplicationFactory.h"
#include "platform/entry/WinMain.h"
#include "winsys/api/WinBase.h"
#include "winsys/api/WinUser.h"
#include "winsys/control/DisplayHost.h"
#include "winsys/control/FileMappings.h"

// velmora [file]: the file is a POSIX path, handed to the program in its Win32 form.
int main(int argc, char** argv) {
    std::string commandLine;
    if (argc > 1 && !PosixToWin32Path(argv[1], commandLine)) {
        std::fprintf(stderr, "velmora: %s is not a path the program can open\n", argv[1]);
        commandLine.clear();
    }
    UseX11DisplayIfAvailable();
    SetApplicationFactory(NewStandInApplication);
    return WinMain(GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOWDEFAULT);
}
