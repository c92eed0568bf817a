/*
 * Gives the control tests a host window and the helpers they act and check with. HostProc stores
 * the commands, scrolls, owner-draw requests and colour requests it gets in heard and calls the
 * test's hook where one is set; Codes and Notifications read that record back. The record and the
 * hooks are static because a window procedure has no test object to reach them through. Input goes
 * the other way: the helpers inject mouse and key events, which TypeText and WithKey also pump,
 * while PressAt and ReleaseAt leave the pumping to the caller.
 */
#include "tests/winsys/controls/ControlsFixture.h"

#include "winsys/gdi/PngWriter.h"

std::vector<ControlsTest::Heard> ControlsTest::heard;
std::function<void(MEASUREITEMSTRUCT&)> ControlsTest::measure;
std::function<void(const DRAWITEMSTRUCT&)> ControlsTest::draw;
HWND ControlsTest::host = nullptr;
std::function<void(const ControlsTest::Heard&)> ControlsTest::onCommand;
std::function<void(const ControlsTest::Heard&)> ControlsTest::onScroll;

namespace {

LRESULT HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
        case WM_HSCROLL:
        case WM_VSCROLL:
            ControlsTest::heard.push_back(
                {message, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
            if (message == WM_COMMAND) {
                // WM_COMMAND packs the control ID in the low word and the code in the high word,
                // the reverse of a scroll message's code and position. The swap puts both kinds
                // into the same fields before a hook sees them.
                std::swap(ControlsTest::heard.back().code, ControlsTest::heard.back().id);
                if (ControlsTest::onCommand) ControlsTest::onCommand(ControlsTest::heard.back());
            } else if (ControlsTest::onScroll) {
                ControlsTest::onScroll(ControlsTest::heard.back());
            }
            return 0;
        case WM_MEASUREITEM:
            ControlsTest::heard.push_back({message, 0, 0, nullptr});
            if (ControlsTest::measure)
                ControlsTest::measure(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_DRAWITEM:
            ControlsTest::heard.push_back({message, 0, 0, nullptr});
            if (ControlsTest::draw) ControlsTest::draw(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORLISTBOX:
            ControlsTest::heard.push_back({message, 0, 0, reinterpret_cast<HWND>(lParam)});
            // Recorded only: the default procedure still has to answer with the brush the control
            // paints with.
            break;
        default:
            break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

void ControlsTest::SetUp() {
    // The base goes first, since the window calls below rely on what it sets up.
    WinsysTest::SetUp();
    heard.clear();
    measure = nullptr;
    draw = nullptr;
    onCommand = nullptr;
    onScroll = nullptr;
    WNDCLASSA hostClass{0,       HostProc,
                        0,       0,
                        nullptr, nullptr,
                        nullptr, reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_BTNFACE + 1)),
                        nullptr, "Host"};
    ASSERT_NE(RegisterClassA(&hostClass), 0);
    host = CreateWindowExA(0, "Host", "Host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                           nullptr, nullptr, nullptr);
    ASSERT_NE(host, nullptr);
    SetActiveWindow(host);
    UpdateWindow(host);
}

void ControlsTest::TearDown() {
    // The hooks may capture locals of a test body that has already returned, so they are dropped
    // before the base tears down and messages can arrive again.
    measure = nullptr;
    draw = nullptr;
    onCommand = nullptr;
    onScroll = nullptr;
    WinsysTest::TearDown();
    host = nullptr;
}

HWND ControlsTest::Make(LPCSTR className, LPCSTR text, DWORD style, int x, int y, int width,
                        int height, int id, DWORD exStyle) {
    HWND made = CreateWindowExA(
        exStyle, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, host,
        reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
    // returns a value.
    EXPECT_NE(made, nullptr) << className;
    UpdateWindow(host);
    return made;
}

std::vector<WORD> ControlsTest::Codes(UINT message) {
    std::vector<WORD> codes;
    for (const Heard& h : heard)
        if (h.message == message) codes.push_back(h.code);
    return codes;
}

std::vector<std::string> ControlsTest::Notifications() {
    std::vector<std::string> notes;
    for (const Heard& h : heard)
        if (h.message == WM_COMMAND)
            notes.push_back(std::to_string(h.id) + ":" + std::to_string(h.code));
    return notes;
}

COLORREF ControlsTest::Pixel(int x, int y) {
    const WindowSurface* surface = GetWindowSurface(host);
    // A point off the surface gives CLR_INVALID, which matches no system colour, instead of a read
    // outside the pixels.
    if (surface == nullptr || x < 0 || y < 0 || x >= surface->width || y >= surface->height)
        return CLR_INVALID;
    const uint32_t pixel = surface->pixels[static_cast<size_t>(y) * surface->width + x];
    // The surface keeps red in the high byte and COLORREF keeps it in the low one: 0x112233
    // becomes 0x332211.
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

void ControlsTest::PressAt(int x, int y) {
    // The button event carries no position, so the pointer has to be moved there first.
    InjectMouseMove(x, y);
    InjectMouseButton(MouseButton::Left, true);
}

void ControlsTest::ReleaseAt(int x, int y) {
    InjectMouseMove(x, y);
    InjectMouseButton(MouseButton::Left, false);
}

void ControlsTest::TypeText(const std::string& text) {
    for (char c : text) {
        const bool upper = c >= 'A' && c <= 'Z';
        // Letter keys are named by their capitals, so 'h' presses key 'H' without Shift. Other
        // characters pass through as key codes, which suits digits and spaces but not punctuation:
        // '.' has the code of VK_DELETE.
        const int key = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
        if (upper) InjectKey(VK_SHIFT, true);
        PressKey(key);
        if (upper) InjectKey(VK_SHIFT, false);
    }
    Pump();
}

void ControlsTest::WithKey(int modifier, int key) {
    InjectKey(modifier, true);
    PressKey(key);
    InjectKey(modifier, false);
    Pump();
}

std::string ControlsTest::TextOf(HWND window) {
    // Text beyond 255 characters comes back cut short.
    char text[256] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

void ControlsTest::SavePng(const char* name) {
    const WindowSurface* surface = GetWindowSurface(host);
    ASSERT_NE(surface, nullptr);
    const std::string path = testing::TempDir() + name;
    EXPECT_TRUE(WriteSurfacePng(path.c_str(), *surface)) << path;
}
