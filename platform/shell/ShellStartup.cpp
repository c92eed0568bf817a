/*
 * Brings the Win32 shell up and takes it down again. Initialize prepares hooks, graphics and
 * fonts, registers the frame's class and creates the frame, and only then attaches what needs its
 * handle, such as file dropping and the two timers. Quit destroys the frame before it releases the
 * window classes and the background brush. Both work on the process-wide ShellState, which holds
 * the two program file specs.
 */
#include "foundation/failure/Failure.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/hooks/FoundationHooks.h"
#include "platform/PlatformHooks.h"
#include "platform/bitmaps/RWinOffscreenBitmap.h"
#include "platform/entry/FrameWindow.h"
#include "platform/entry/StartupClasses.h"
#include "platform/files/Win32FileSpec.h"
#include "platform/palette/ScreenPalette.h"
#include "platform/ports/RWinGDPort.h"
#include "platform/ports/UIFonts.h"
#include "platform/shell/DirectDraw.h"
#include "platform/shell/MessageFilterHook.h"
#include "platform/shell/RWinPlatformShell.h"
#include "platform/shell/ShellState.h"
#include "platform/toolbox/Ctl3D.h"
#include "platform/toolbox/ShellWindows.h"
#include "platform/toolbox/ToolboxInput.h"
#include "winsys/api/ShellApi.h"
#include "winsys/api/WinFiles.h"
#include "winsys/api/WinIcons.h"

namespace {

constexpr DWORD kProgramPathCapacity = 1024;

bool RegisterFrameClass() {
    WNDCLASSA frameClass{};
    frameClass.style = CS_DBLCLKS;
    frameClass.lpfnWndProc = FrameWindowProc;
    frameClass.hInstance = GetProgramInstance();
    frameClass.hIcon = LoadIconA(GetProgramInstance(), "AppIcon");
    frameClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // A class names a system color as its index plus one, so that index 0 is not taken for a null
    // brush.
    frameClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
    frameClass.lpszClassName = kFrameClassName;
    return RegisterClassA(&frameClass) != 0;
}

void MakeProgramFileSpecs() {
    char path[kProgramPathCapacity];
    ShellState& state = GetShellState();
    if (GetModuleFileNameA(nullptr, path, kProgramPathCapacity) == 0) return RaiseFailure(kFailIO);
    state.programFile = new RWinFileSpec;
    state.programFile->SetPath(path, false);
}

// Asks programFile for its folder, so MakeProgramFileSpecs must have run first.
void MakeProgramFolderSpec() {
    ShellState& state = GetShellState();
    state.programFolder = new RWinFileSpec;
    state.programFile->GetFolderSpec(*state.programFolder);
}

// The handle is only tested here, not stored; Initialize reads the frame back through
// GetFrameWindow.
void CreateFrameWindow() {
    std::string name = GetFoundationHooks().shell.getApplicationName();
    HWND frame =
        CreateWindowExA(0, kFrameClassName, name.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                        nullptr, GetProgramInstance(), nullptr);
    if (frame == nullptr) RaiseFailure(kFailGeneral);
}

// Clearing the pointers lets a second call pass, since deleting null does nothing.
void FreeProgramFileSpecs() {
    ShellState& state = GetShellState();
    delete state.programFile;
    delete state.programFolder;
    state.programFile = nullptr;
    state.programFolder = nullptr;
}

}  // namespace

// Faults keep the system's own report: no handler turns a hardware fault into a failure,
// since unwinding from a signal handler cannot be done safely. Floating-point exceptions
// stay masked, as they are by default here.
int32_t RWinPlatformShell::Initialize() {
    InstallPlatformHooks();
    InitScreenGraphics();
    CreateUIFonts();
    // On this early return no frame exists and no timer runs, while the hooks and fonts stay set
    // up.
    if (!RegisterFrameClass()) return 0;
    MakeProgramFileSpecs();
    GetFoundationHooks().shell.openResourceFiles();
    MakeProgramFolderSpec();
    CreateFrameWindow();
    LoadDirectDraw();
    GetFoundationHooks().shell.loadVideoLibraries();
    HWND frame = GetFrameWindow();
    DragAcceptFiles(frame, TRUE);
    UpdateBackgroundBrush();
    // The result is kept rather than acted on, so the timers and the hook are installed even when
    // 0 is answered.
    bool classes = RegisterStartupClasses();
    SetTimer(frame, kMenuBarTimer, 400, nullptr);
    SetTimer(frame, kIntervalTimer, 40, nullptr);
    if (!IsWindowsVersion4OrLater()) InitCtl3D();
    InstallMessageFilterHook();
    return classes ? 1 : 0;
}

void RWinPlatformShell::Quit() {
    UnloadDirectDraw();
    GetFoundationHooks().shell.unloadVideoLibraries();
    // Read before SetShellWindows clears it; the help call and DestroyWindow both use it.
    HWND frame = GetFrameWindow();
    WinHelpA(frame, nullptr, HELP_QUIT, 0);
    RemoveMessageFilterHook();
    if (frame != nullptr) DestroyWindow(frame);
    SetShellWindows(nullptr, nullptr);
    UnregisterStartupClasses();
    if (UsesCtl3D(true)) FreeCtl3D();
    ShellState& state = GetShellState();
    if (state.backgroundBrush != nullptr) DeleteObject(state.backgroundBrush);
    state.backgroundBrush = nullptr;
    SetLeftButtonDown(false);
    SetRightButtonDown(false);
    FreeScreenGraphics();
    DestroyAllOffscreens();
    FreePortGlobals();
    FreeUIFonts();
    FreeProgramFileSpecs();
    // Windows refuses to unregister a class that still has windows, so this must follow
    // DestroyWindow.
    UnregisterClassA(kFrameClassName, GetProgramInstance());
    // The WM_QUIT this leads to makes GetMessageA return 0.
    PostQuitMessage(0);
}
