/*
 * Carries out the shell operations with Win32 calls on the frame window and the MDI client window.
 * Handles, rectangles and flags that outlast a call live in one ShellState, which other units
 * reach through GetShellState. Constructing a shell registers it as the process-wide one. File
 * choices go to the shared open and save dialog, the version comes from the program's own version
 * resource, and events are handed back to Windows as native messages.
 */
#include "platform/shell/RWinPlatformShell.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "foundation/events/REvent.h"
#include "foundation/failure/Failure.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/menus/MenuSet.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/utilities/UISettings.h"
#include "platform/events/ModifierKeys.h"
#include "platform/shell/ShellState.h"
#include "platform/shell/VersionNumbers.h"
#include "platform/toolbox/ShellWindows.h"
#include "platform/windows/RWinNativeWindow.h"
#include "winsys/api/WinFiles.h"
#include "winsys/api/WinMemory.h"
#include "winsys/api/WinVersion.h"

namespace {

// The eight hex digits name the string table's language and code page; a resource that has only
// another table yields no version.
constexpr char kProductVersionKey[] = "\\StringFileInfo\\040904E4\\ProductVersion";
constexpr size_t kMinimumFreeAddressSpace = 100000;
constexpr int kSaveClosingCommand = 31;
constexpr int kQuitCommand = 36;

// A client rectangle starts at 0, 0, so its right and bottom are the width and height.
void StoreFrameClientSize() {
    RECT client{};
    GetClientRect(GetFrameWindow(), &client);
    GetFoundationHooks().shell.setFrameClientSize(static_cast<int16_t>(client.right),
                                                  static_cast<int16_t>(client.bottom));
}

void SendFrameCommand(WPARAM command) {
    SendMessageA(GetFrameWindow(), WM_SYSCOMMAND, command, 0);
}

}  // namespace

ShellState& GetShellState() {
    // Built on the first call, so it is ready whichever unit asks first.
    static ShellState state;
    return state;
}

RWinPlatformShell::RWinPlatformShell(RCommandContext* application) : RPlatformShell(application) {
    SetPlatformShell(this);
}

RWinPlatformShell::~RWinPlatformShell() {
    // A shell constructed later may have taken the place; its registration must survive this one's
    // end.
    if (GetPlatformShell() == this) SetPlatformShell(nullptr);
}

RNativeWindowOwner* RWinPlatformShell::GetFrontWindow() {
    return GetNextProgramWindow(nullptr);
}

void RWinPlatformShell::SetDocumentAreaMargins(const ShortRect& margins) {
    RECT client{};
    GetClientRect(GetFrameWindow(), &client);
    int left = margins.left;
    int top = margins.top;
    // The last two arguments are a width and a height, not a corner: a client 800 wide with
    // margins of 10 left and 20 right gives 800 - 20 - 10 = 770.
    MoveWindow(GetMDIClientWindow(), left, top, client.right - margins.right - left,
               client.bottom - margins.bottom - top, TRUE);
    RECT topBand{0, 0, client.right, 1};
    InvalidateRect(GetFrameWindow(), &topBand, TRUE);
    GetShellState().marginsApplied = true;
}

// The default type is not passed on to the dialog, and opening has no name check, hence the two
// nulls at the end.
bool RWinPlatformShell::ChooseFileToOpen(int32_t command, RFileSpec* file, const PointerList* types,
                                         uint32_t* type, uint32_t,
                                         FileDialogOptionsCallback options, void* optionsData) {
    RString255 title;
    GetCommandText(command, title);
    return RunOpenSaveDialog(true, title, command, file, types, type, options, optionsData, nullptr,
                             nullptr);
}

// Saving while closing or quitting keeps the dialog's own title.
bool RWinPlatformShell::ChooseFileToSave(int32_t command, RFileSpec* file, const PointerList* types,
                                         uint32_t* type, FileDialogOptionsCallback options,
                                         void* optionsData, FileDialogNameCheck nameCheck,
                                         void* nameCheckData) {
    RString255 title;
    if (command != kSaveClosingCommand && command != kQuitCommand) GetCommandText(command, title);
    return RunOpenSaveDialog(false, title, command, file, types, type, options, optionsData,
                             nameCheck, nameCheckData);
}

void RWinPlatformShell::ArrangeWindows(char arrangement) {
    HWND client = GetMDIClientWindow();
    switch (arrangement) {
        case '=':
            SendMessageA(client, WM_MDICASCADE, 0, 0);
            break;
        case '>':
            // The command key is read at the moment of the call: held, it tiles the windows side
            // by side, otherwise one above the other.
            SendMessageA(client, WM_MDITILE,
                         IsCommandKeyPressed() ? MDITILE_VERTICAL : MDITILE_HORIZONTAL, 0);
            break;
        case 'A':
            SendMessageA(client, WM_MDIICONARRANGE, 0, 0);
            // Arranging icons returns early and skips the repaint of all windows that cascading
            // and tiling get.
            return;
        default:
            return;
    }
    GetFoundationHooks().shell.invalidateAllWindows(false);
}

void RWinPlatformShell::UpdateBackgroundBrush() {
    ShellState& state = GetShellState();
    // The state owns the brush. Freeing the old one here keeps repeated updates from leaking GDI
    // objects, so no other code may delete it or hold on to its handle.
    if (state.backgroundBrush != nullptr) DeleteObject(state.backgroundBrush);
    state.backgroundBrush = CreateSolidBrush(
        GetUISettings().threeDLook != 0 ? GetSysColor(COLOR_BTNFACE) : RGB(255, 255, 255));
}

void RWinPlatformShell::ShowFrameWindow() {
    HWND frame = GetFrameWindow();
    if (frame != nullptr && !IsWindowVisible(frame)) {
        int command = GetShellState().showCommand;
        // A stored command of 0 equals SW_HIDE and would leave the frame hidden, so it is replaced
        // by the normal one.
        ShowWindow(frame, command != 0 ? command : SW_SHOWNORMAL);
    }
}

void RWinPlatformShell::SetFrameRect(const ShortRect& rect, bool) {
    HWND frame = GetFrameWindow();
    // Moving a minimised or maximised frame would disturb that state, so the window then stays
    // put. The rectangle is still remembered, and GetFrameRect answers it rather than the window's
    // actual place.
    if (!IsIconic(frame) && !IsZoomed(frame))
        MoveWindow(frame, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                   TRUE);
    GetShellState().frameRect = rect;
    StoreFrameClientSize();
}

void RWinPlatformShell::GetFrameRect(ShortRect& rect) {
    rect = GetShellState().frameRect;
}

void RWinPlatformShell::GetDefaultFrameRect(ShortRect& rect) {
    rect = GetShellState().defaultFrameRect;
}

void RWinPlatformShell::SetFrameState(int16_t state) {
    HWND frame = GetFrameWindow();
    switch (state) {
        case 1:
            SendFrameCommand(SC_RESTORE);
            break;
        case 2:
            // The command is sent, not posted, so the frame has handled it by the time this
            // returns. Nothing is sent when the state already holds.
            if (!IsZoomed(frame)) SendFrameCommand(SC_MAXIMIZE);
            break;
        case 3:
            if (!IsIconic(frame)) SendFrameCommand(SC_MINIMIZE);
            break;
        default:
            RaiseFailure(kFailGeneral);
    }
}

int16_t RWinPlatformShell::GetFrameState() {
    HWND frame = GetFrameWindow();
    if (IsIconic(frame)) return 3;
    return IsZoomed(frame) ? 2 : 1;
}

RFileSpec* RWinPlatformShell::GetProgramFile() {
    return GetShellState().programFile;
}

RFileSpec* RWinPlatformShell::GetProgramFolder() {
    return GetShellState().programFolder;
}

// Answers false with the text untouched when any step fails, so callers can supply their own
// fallback. On success the text is terminated and cut to fit: "4.0.1" with a capacity of 4 becomes
// "4.0".
bool ReadProductVersion(char* text, int32_t capacity) {
    char program[1024];
    // The capacity is tested first because capacity - 1 is converted to an unsigned size further
    // down, where a negative value would turn huge.
    if (capacity <= 0 || GetModuleFileNameA(nullptr, program, sizeof program) == 0) return false;
    DWORD size = GetFileVersionInfoSizeA(program, nullptr);
    if (size == 0) return false;
    std::string block(size, '\0');
    LPVOID value = nullptr;
    UINT length = 0;
    if (!GetFileVersionInfoA(program, 0, size, block.data()) ||
        !VerQueryValueA(block.data(), kProductVersionKey, &value, &length))
        return false;
    // The value points into the block, so it has to be copied out before the block goes out of
    // scope.
    size_t copied = std::min<size_t>(std::strlen(static_cast<const char*>(value)),
                                     static_cast<size_t>(capacity - 1));
    std::memcpy(text, value, copied);
    text[copied] = 0;
    return true;
}

void RWinPlatformShell::GetVersionString(char* text, int32_t capacity) {
    if (capacity <= 0 || ReadProductVersion(text, capacity)) return;
    std::strncpy(text, "????", static_cast<size_t>(capacity - 1));
    text[capacity - 1] = 0;
}

void RWinPlatformShell::GetVersionNumbers(int16_t* major, int16_t* minor, char* stage,
                                          int16_t* build) {
    // When no version can be read, the fields keep their initial values and the outputs are
    // written from those. All four pointers must be valid.
    VersionFields fields;
    char text[256];
    if (ReadProductVersion(text, sizeof text)) MatchVersionPatterns(text, fields);
    *major = static_cast<int16_t>(fields.major);
    *minor = CombinedMinorVersion(fields);
    *stage = fields.stage;
    *build = static_cast<int16_t>(fields.build);
}

uint16_t RWinPlatformShell::CheckMemory(bool) {
    MEMORYSTATUS status{};
    GlobalMemoryStatus(&status);
    // This measures address space left to the process, not physical memory: 99,999 bytes gives the
    // warning character, 100,000 gives 0.
    return status.dwAvailVirtual < kMinimumFreeAddressSpace ? uint16_t{'"'} : uint16_t{0};
}

void RWinPlatformShell::DispatchEvent(REvent* event) {
    const NativeMessage& native = event->nativeMessage;
    // The initialisers follow the member order of MSG, so they must not be rearranged.
    MSG message{
        static_cast<HWND>(native.window), native.message, native.wParam, native.lParam, native.time,
        POINT{native.x, native.y}};
    // Translation comes before dispatch: it posts the character messages that belong to a key
    // down, and without it windows would get keys but no typed text.
    TranslateMessage(&message);
    DispatchMessageA(&message);
}
