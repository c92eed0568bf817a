/*
 * Prepares the process and hands control to WinMain. The display, the hooks and the application
 * factory are set up beforehand, because WinMain receives none of them as arguments.
 */
#include <cstdio>
#include <string>

#include "app/VelmoraApplication.h"
#include "foundation/hooks/FoundationHooks.h"
#include "images/movies/WaveOutput.h"
#include "images/avi/VideoLibraries.h"
#include "platform/entry/ApplicationFactory.h"
#include "platform/entry/WinMain.h"
#include "winsys/api/WinBase.h"
#include "winsys/api/WinUser.h"
#include "winsys/control/DisplayHost.h"
#include "winsys/control/FileMappings.h"
#include "winsys/control/ScriptFile.h"

// velmora [file]: the file is a POSIX path, handed to the program in its Win32 form.
int main(int argc, char** argv) {
    std::string commandLine;
    // A path that cannot be converted is reported but does not stop the program: the cleared
    // command line makes it start as if no file had been named.
    if (argc > 1 && !PosixToWin32Path(argv[1], commandLine)) {
        std::fprintf(stderr, "velmora: %s is not a path the program can open\n", argv[1]);
        commandLine.clear();
    }
    std::string scriptError;
    // A script error, by contrast, ends the process with status 1 before a display or hook is set
    // up.
    if (!UseScriptFromEnvironment(scriptError)) {
        std::fprintf(stderr, "velmora: %s\n", scriptError.c_str());
        return 1;
    }
    UseX11DisplayIfAvailable();
    ShellHooks& shell = GetFoundationHooks().shell;
    shell.loadVideoLibraries = LoadVideoLibraries;
    shell.unloadVideoLibraries = UnloadVideoLibraries;
    SetApplicationFactory(NewVelmoraApplication);
    GetFoundationHooks().shell.frameWindowMessage = [](void* window, uint32_t message,
                                                       uintptr_t wParam, intptr_t lParam) {
        WaveOutDoneCallback(static_cast<HWND>(window), message, wParam, lParam);
    };
    // The command line is passed as a writable buffer owned by the local string, which lives until
    // WinMain returns.
    return WinMain(GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOWDEFAULT);
}
