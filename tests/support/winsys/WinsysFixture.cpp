/*
 * Records the window messages that reach a probe window class, and gives tests the means to create
 * windows, inject input and drain the queue. ProbeProc appends entries to one file-level vector,
 * filtered by a second one. SetUp empties both and points the fixture's static pointers at them,
 * so those pointers are usable only until TearDown sets them to null again.
 */
#include "tests/support/winsys/WinsysFixture.h"

#include <cstdio>
#include <map>

std::vector<std::string>* WinsysTest::log = nullptr;
std::vector<UINT>* WinsysTest::logged = nullptr;

namespace {

std::vector<std::string> messageLog;
std::vector<UINT> loggedMessages;

// Does two jobs: it labels the entries and, while no filter is set, decides which messages are
// logged. A new row therefore lengthens the log of tests that never call LogOnly.
const std::map<UINT, const char*> kNames = {
    {WM_NCCREATE, "NCCREATE"},
    {WM_CREATE, "CREATE"},
    {WM_DESTROY, "DESTROY"},
    {WM_NCDESTROY, "NCDESTROY"},
    {WM_SIZE, "SIZE"},
    {WM_MOVE, "MOVE"},
    {WM_SHOWWINDOW, "SHOWWINDOW"},
    {WM_ACTIVATE, "ACTIVATE"},
    {WM_NCACTIVATE, "NCACTIVATE"},
    {WM_SETFOCUS, "SETFOCUS"},
    {WM_KILLFOCUS, "KILLFOCUS"},
    {WM_PAINT, "PAINT"},
    {WM_TIMER, "TIMER"},
    {WM_KEYDOWN, "KEYDOWN"},
    {WM_KEYUP, "KEYUP"},
    {WM_CHAR, "CHAR"},
    {WM_SYSKEYDOWN, "SYSKEYDOWN"},
    {WM_SYSKEYUP, "SYSKEYUP"},
    {WM_SYSCHAR, "SYSCHAR"},
    {WM_LBUTTONDOWN, "LBUTTONDOWN"},
    {WM_LBUTTONUP, "LBUTTONUP"},
    {WM_LBUTTONDBLCLK, "LBUTTONDBLCLK"},
    {WM_MOUSEMOVE, "MOUSEMOVE"},
    {WM_USER, "USER"},
    {WM_USER + 1, "USER+1"},
    {WM_USER + 2, "USER+2"},
    {WM_CLOSE, "CLOSE"},
    {WM_CAPTURECHANGED, "CAPTURECHANGED"},
    {WM_MOUSEACTIVATE, "MOUSEACTIVATE"},
    {WM_ACTIVATEAPP, "ACTIVATEAPP"},
    {WM_ERASEBKGND, "ERASEBKGND"},
    {WM_NCPAINT, "NCPAINT"},
    {WM_ENABLE, "ENABLE"},
    {WM_CANCELMODE, "CANCELMODE"},
    {WM_PARENTNOTIFY, "PARENTNOTIFY"},
    {WM_MDIACTIVATE, "MDIACTIVATE"},
    {WM_CHILDACTIVATE, "CHILDACTIVATE"},
    {WM_DROPFILES, "DROPFILES"},
    {WM_RBUTTONDOWN, "RBUTTONDOWN"},
    {WM_RBUTTONUP, "RBUTTONUP"},
    {WM_CONTEXTMENU, "CONTEXTMENU"},
    {WM_MOUSEWHEEL, "MOUSEWHEEL"},
    {WM_NCLBUTTONDOWN, "NCLBUTTONDOWN"},
    {WM_SYSCOMMAND, "SYSCOMMAND"},
    {WM_ENTERSIZEMOVE, "ENTERSIZEMOVE"},
    {WM_EXITSIZEMOVE, "EXITSIZEMOVE"},
    {WM_MOVING, "MOVING"},
    {WM_SIZING, "SIZING"},
};

// A window with the text "A" that gets WM_SIZE yields "A:SIZE". Without text, WM_USER + 3 has no
// row and yields "0x403". Text beyond 63 characters is cut.
std::string Describe(HWND window, UINT message) {
    char text[64] = "";
    GetWindowTextA(window, text, sizeof(text));
    auto name = kNames.find(message);
    char number[16];
    std::snprintf(number, sizeof(number), "%#x", message);
    std::string entry = text[0] != 0 ? std::string(text) + ":" : "";
    return entry + (name != kNames.end() ? name->second : number);
}

LRESULT ProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    bool wanted = loggedMessages.empty() ? kNames.count(message) != 0
                                         : std::find(loggedMessages.begin(), loggedMessages.end(),
                                                     message) != loggedMessages.end();
    // WM_NCCREATE bypasses Describe, so its entry carries no text prefix even for a window created
    // with a title.
    if (wanted && message != WM_NCCREATE) messageLog.push_back(Describe(window, message));
    if (wanted && message == WM_NCCREATE) messageLog.push_back("NCCREATE");
    // Logged or not, the message still goes to the default procedure, so watching does not alter
    // its handling.
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

void WinsysTest::SetUp() {
    ResetWinsys();
    UseVirtualClock(1000);
    // Emptied after the reset, so whatever a probe window logs during it is dropped too.
    messageLog.clear();
    loggedMessages.clear();
    log = &messageLog;
    logged = &loggedMessages;
    // CS_DBLCLKS is needed for double-click messages; 16 is the number of extra bytes per window.
    WNDCLASSA probe{CS_DBLCLKS, ProbeProc, 0,       16,      nullptr,
                    nullptr,    nullptr,   nullptr, nullptr, "Probe"};
    ASSERT_NE(RegisterClassA(&probe), 0);
}

void WinsysTest::TearDown() {
    ResetWinsys();
    log = nullptr;
    logged = nullptr;
}

HWND WinsysTest::MakeWindow(DWORD style, int x, int y, int width, int height, HWND parent,
                            DWORD exStyle, LPCSTR className) {
    return CreateWindowExA(exStyle, className, nullptr, style, x, y, width, height, parent, nullptr,
                           nullptr, nullptr);
}

std::vector<std::string> WinsysTest::TakeLog() {
    std::vector<std::string> taken;
    // The swap empties the log while the vector object, and so the `log` pointer, stays the same.
    taken.swap(messageLog);
    return taken;
}

void WinsysTest::LogOnly(std::vector<UINT> messages) {
    // An empty list brings back the default of logging every message in kNames.
    loggedMessages = std::move(messages);
    messageLog.clear();
}

void WinsysTest::Click(int x, int y, MouseButton button) {
    // The move comes first so that the button events happen at (x, y).
    InjectMouseMove(x, y);
    InjectMouseButton(button, true);
    InjectMouseButton(button, false);
}

void WinsysTest::PressKey(int virtualKey) {
    InjectKey(virtualKey, true);
    InjectKey(virtualKey, false);
}

void WinsysTest::Pump() {
    MSG message;
    // PeekMessageA returns at once on an empty queue. Characters posted by TranslateMessage are
    // picked up by a later turn of the loop.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}
