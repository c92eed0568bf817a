/*
 * Starts the program: refuses a system that is too old, turns the command line into a file
 * specification, fills the shell state and runs the application that the factory makes. The
 * factory must be set before WinMain runs, or no application starts and the answer is still 0. The
 * command line's file waits in a global until TakeCommandLineFile collects it.
 */
#include "platform/entry/WinMain.h"

#include <cstring>

#include "foundation/failure/Failure.h"
#include "platform/entry/ApplicationFactory.h"
#include "platform/files/Win32FileSpec.h"
#include "platform/shell/ShellState.h"
#include "winsys/api/WinBase.h"
#include "winsys/api/WinUser.h"

namespace {

constexpr int kVersionTooOldString = 3;
ApplicationFactory gFactory = nullptr;
RFileSpec* gCommandLineFile = nullptr;

// Win32s below 1.30 reports a major version below 2 and a minor version below 30.
bool IsSystemTooOld() {
    DWORD version = GetVersion();
    // The low byte is the major version and the next byte the minor: 1.20 gives 1 < 2 and 20 < 30
    // and is too old, while 3.10 fails the first test and passes.
    return (version & 0xFF) < 2 && ((version >> 8) & 0xFF) < 30;
}

void RunApplication() {
    REntryApplication* application = gFactory != nullptr ? gFactory() : nullptr;
    if (application == nullptr) return;
    CatchFailure([&] { application->Start(); });
    // Reached after a failure in Start too, because CatchFailure stops it from leaving this
    // function.
    application->Free();
}

}  // namespace

void SetApplicationFactory(ApplicationFactory factory) {
    gFactory = factory;
}

ApplicationFactory GetApplicationFactory() {
    return gFactory;
}

RFileSpec* NewFileSpecOfPath(const char* path) {
    if (path == nullptr || path[0] == 0 || std::strlen(path) > kFileSpecPathLimit) return nullptr;
    auto* file = new RWinFileSpec;
    // A path that the specification refuses is reported as a failure; the half-made object is
    // deleted here, so the caller gets a complete one or null.
    if (CatchFailure([&] { file->SetPath(path, false); })) {
        delete file;
        return nullptr;
    }
    return file;
}

RFileSpec* TakeCommandLineFile() {
    RFileSpec* file = gCommandLineFile;
    // Cleared so that the file has one owner; a second call answers null.
    gCommandLineFile = nullptr;
    return file;
}

void ShowVersionTooOld() {
    // Zero-filled, so the message box still gets a terminated, empty text if the string cannot be
    // loaded.
    char text[256] = {};
    LoadStringA(GetModuleHandleA(nullptr), kVersionTooOldString, text, sizeof text);
    MessageBoxA(nullptr, text, nullptr, MB_ICONWARNING | MB_OK);
}

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
    if (IsSystemTooOld()) {
        ShowVersionTooOld();
        return 0;
    }
    delete gCommandLineFile;
    gCommandLineFile = commandLine != nullptr ? NewFileSpecOfPath(commandLine) : nullptr;
    ShellState& state = GetShellState();
    state.instance = instance;
    state.showCommand = showCommand;
    RunApplication();
    return 0;
}
