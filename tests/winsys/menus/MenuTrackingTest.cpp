/*
 * Drives a window's menu bar, system menu and popup menus with injected mouse and keyboard input
 * and checks what the owner is told and what is shown. Menus are tracked in a loop of their own,
 * so a test first queues steps with the Script helpers and then gives the input that opens the
 * menu; the steps run in order inside that loop. MenuOwnerProc records the menu messages in a
 * global list, which the tests read after Pump has delivered what was posted. Positions are asked
 * for at the moment of a click, because popups have a place only while open.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/winsys/WinsysFixture.h"
#include "winsys/control/WindowHost.h"
#include "winsys/gdi/PngWriter.h"

namespace {

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Kept in order of arrival and shared by all the tests here, so SetUp empties it.
std::vector<Received> received;

LRESULT MenuOwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ENTERMENULOOP:
        case WM_EXITMENULOOP:
        case WM_INITMENU:
        case WM_INITMENUPOPUP:
        case WM_MENUSELECT:
        case WM_COMMAND:
            received.push_back({message, wParam, lParam});
            return 0;
        case WM_SYSCOMMAND:
            // The low four bits of a system command are not part of its value and are masked off.
            // The two commands that start menu tracking must go on to DefWindowProcA, or no menu
            // would open; others, such as SC_CLOSE, are recorded and stopped, so the window stays
            // alive.
            if ((wParam & 0xFFF0) != SC_MOUSEMENU && (wParam & 0xFFF0) != SC_KEYMENU) {
                received.push_back({message, wParam, lParam});
                return 0;
            }
            break;
        default:
            break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A window with the bar File (New, Open greyed, a separator, Recent > One) and Edit (Undo).
class MenuTrackingTest : public WinsysTest {
protected:
    void SetUp() override {
        WinsysTest::SetUp();
        received.clear();
        WNDCLASSA owner{0,       MenuOwnerProc, 0,       0,       nullptr,
                        nullptr, nullptr,       nullptr, nullptr, "MenuOwner"};
        RegisterClassA(&owner);
        bar = CreateMenu();
        file = CreatePopupMenu();
        recent = CreatePopupMenu();
        edit = CreatePopupMenu();
        AppendMenuA(recent, MF_STRING, 110, "One");
        AppendMenuA(file, MF_STRING, 100, "&New\tCtrl+N");
        AppendMenuA(file, MF_STRING | MF_GRAYED, 101, "&Open");
        AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), "&Recent");
        AppendMenuA(edit, MF_STRING, 200, "&Undo");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), "&Edit");
        // For a window that is not a child, this argument is its menu, so the bar is in place from
        // the start.
        window = CreateWindowExA(0, "MenuOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20,
                                 320, 200, nullptr, bar, nullptr, nullptr);
        UpdateWindow(window);
    }

    // The centre in screen coordinates, which is what Click takes.
    POINT CentreOf(HMENU menu, UINT item) const {
        RECT rect{};
        EXPECT_TRUE(GetMenuItemRect(window, menu, item, &rect)) << item;
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    // Clicks at once, or as the next scripted step once the menus are being tracked.
    void ClickItem(HMENU menu, UINT item) {
        POINT at = CentreOf(menu, item);
        Click(at.x, at.y);
    }
    void ScriptClick(HMENU menu, UINT item) {
        // Captures by value, since the step runs after this call has returned, and looks up the
        // position only then, when the popup is open.
        ScriptInput([this, menu, item] { ClickItem(menu, item); });
    }
    static void ScriptKey(int key) {
        ScriptInput([key] { PressKey(key); });
    }
    static std::vector<UINT> Messages() {
        std::vector<UINT> kinds;
        for (const Received& r : received) kinds.push_back(r.message);
        return kinds;
    }
    // The latest message of this kind, or null if none came. The pointer leads into the list, so
    // it is good only until the list next grows or is cleared.
    static const Received* Last(UINT message) {
        for (auto r = received.rbegin(); r != received.rend(); ++r)
            if (r->message == message) return &*r;
        return nullptr;
    }
    static int CountOf(UINT message) {
        int count = 0;
        for (const Received& r : received) count += r.message == message;
        return count;
    }
    // Finds open menus by the system's window class for them, "#32768". The callback captures
    // nothing, as a plain function pointer is needed, and gets the vector through its LPARAM.
    static std::vector<HWND> PopupWindows() {
        std::vector<HWND> popups;
        EnumWindows(
            [](HWND w, LPARAM data) {
                char name[16];
                GetClassNameA(w, name, sizeof name);
                if (std::string(name) == "#32768" && IsWindowVisible(w))
                    reinterpret_cast<std::vector<HWND>*>(data)->push_back(w);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&popups));
        return popups;
    }

    HWND window = nullptr;
    HMENU bar = nullptr, file = nullptr, recent = nullptr, edit = nullptr;
};

TEST_F(MenuTrackingTest, ClickingATitleThenAnItemPostsItsCommand) {
    ScriptInput([] { EXPECT_EQ(PopupWindows().size(), 1u); });
    ScriptClick(file, 0);
    ClickItem(bar, 0);
    Pump();
    // The first WM_MENUSELECT is for the title, the second for New and the third, with flags
    // 0xFFFF, says that the menu has closed. The command is posted, so it comes after the loop has
    // ended.
    const std::vector<UINT> expected = {WM_ENTERMENULOOP, WM_INITMENU,   WM_MENUSELECT,
                                        WM_INITMENUPOPUP, WM_MENUSELECT, WM_MENUSELECT,
                                        WM_EXITMENULOOP,  WM_COMMAND};
    EXPECT_EQ(Messages(), expected);
    EXPECT_EQ(reinterpret_cast<HMENU>(received[1].wParam), bar);
    EXPECT_EQ(reinterpret_cast<HMENU>(received[3].wParam), file);
    EXPECT_EQ(received[4].wParam, MAKEWPARAM(100, MF_MOUSESELECT | MF_HILITE));
    EXPECT_EQ(received[5].wParam, MAKEWPARAM(0, 0xFFFF));
    EXPECT_EQ(Last(WM_COMMAND)->wParam, 100u);
    EXPECT_TRUE(PopupWindows().empty());
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(MenuTrackingTest, GreyedItemsAndSeparatorsAreNotChosenAndOutsideClicksCancel) {
    // Clicking a greyed item or a separator leaves the menu open, so the following steps still
    // find File's items on the screen.
    ScriptClick(file, 1);
    ScriptClick(file, 2);
    // Well outside the window, which covers 20 to 340 across and 20 to 220 down, and its popup.
    ScriptInput([] { Click(600, 500); });
    ClickItem(bar, 0);
    Pump();
    EXPECT_EQ(CountOf(WM_COMMAND), 0);
    EXPECT_EQ(CountOf(WM_EXITMENULOOP), 1);
    EXPECT_TRUE(PopupWindows().empty());
}

TEST_F(MenuTrackingTest, KeysOpenTitlesAndSubmenusAndChoose) {
    // Alt+F opens File with New selected; greyed items can be selected, separators not.
    ScriptKey(VK_DOWN);   // Open
    ScriptKey(VK_DOWN);   // Recent
    ScriptKey(VK_RIGHT);  // One
    // File and Recent are both open at this point.
    ScriptInput([] { EXPECT_EQ(PopupWindows().size(), 2u); });
    ScriptKey(VK_RETURN);
    InjectKey(VK_MENU, true);
    PressKey('F');
    InjectKey(VK_MENU, false);
    Pump();
    ASSERT_NE(Last(WM_COMMAND), nullptr);
    EXPECT_EQ(Last(WM_COMMAND)->wParam, 110u);
    // One for File and one for Recent, each sent as the popup opens.
    EXPECT_EQ(CountOf(WM_INITMENUPOPUP), 2);
}

TEST_F(MenuTrackingTest, AltOrF10AloneSelectsTheFirstTitleForTheArrows) {
    for (int key : {VK_MENU, VK_F10}) {
        received.clear();
        // The key alone selects a title without opening its popup.
        ScriptInput([] { EXPECT_TRUE(PopupWindows().empty()); });
        ScriptKey(VK_DOWN);  // opens File with New selected
        ScriptKey(VK_RETURN);
        PressKey(key);
        Pump();
        ASSERT_NE(Last(WM_COMMAND), nullptr) << key;
        EXPECT_EQ(Last(WM_COMMAND)->wParam, 100u);
    }
    // Alt that went with another key opens nothing.
    received.clear();
    InjectKey(VK_MENU, true);
    // The F5 between the press and the release makes Alt part of a combination, so its release
    // must not select the bar.
    PressKey(VK_F5);
    InjectKey(VK_MENU, false);
    Pump();
    EXPECT_EQ(CountOf(WM_ENTERMENULOOP), 0);
    // Nor does an Alt whose other key the program took without handing it on, or whose
    // other key went to whoever took the keyboard meanwhile.
    InjectKey(VK_MENU, true);
    InjectKey(VK_F4, true);
    MSG message;
    // Plays a program that takes F4 for itself: the message is removed but not dispatched, so the
    // default handling never sees the other key.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        if (message.wParam != VK_F4) DispatchMessageA(&message);
    InjectKey(VK_F4, false);
    InjectKey(VK_MENU, false);
    Pump();
    InjectKey(VK_MENU, true);
    // Lets the Alt press be handled before the keyboard is taken, so that only its release is left
    // to come.
    Pump();
    NoteKeyboardTakenElsewhere();
    InjectKey(VK_MENU, false);
    Pump();
    EXPECT_EQ(CountOf(WM_ENTERMENULOOP), 0);
}

TEST_F(MenuTrackingTest, ArrowsMoveAcrossTitlesAndEscapeBacksOut) {
    ScriptKey(VK_RIGHT);  // Edit, opened with Undo selected
    ScriptInput([this] {
        RECT rect;
        EXPECT_TRUE(GetMenuItemRect(window, edit, 0, &rect));
        EXPECT_EQ(GetMenuState(edit, 0, MF_BYPOSITION) & MF_HILITE, UINT(MF_HILITE));
    });
    // The first Escape closes the popup and goes back to the title; the second leaves the menu.
    ScriptKey(VK_ESCAPE);
    ScriptKey(VK_ESCAPE);
    ClickItem(bar, 0);
    Pump();
    EXPECT_EQ(CountOf(WM_COMMAND), 0);
    EXPECT_EQ(CountOf(WM_EXITMENULOOP), 1);
    // Edit was the last title selected, so its highlight must be gone once tracking ends.
    EXPECT_EQ(GetMenuState(bar, 1, MF_BYPOSITION) & MF_HILITE, 0u);
}

TEST_F(MenuTrackingTest, AltSpaceOpensTheSystemMenuWhoseChoiceIsASystemCommand) {
    // Moving up from the first item wraps round to the last.
    ScriptKey(VK_UP);  // from the first item up to Close, the last
    ScriptKey(VK_RETURN);
    InjectKey(VK_MENU, true);
    PressKey(VK_SPACE);
    InjectKey(VK_MENU, false);
    Pump();
    ASSERT_NE(Last(WM_SYSCOMMAND), nullptr);
    // A choice from the system menu arrives as WM_SYSCOMMAND, which MenuOwnerProc records without
    // closing the window.
    EXPECT_EQ(Last(WM_SYSCOMMAND)->wParam, SC_CLOSE);
    EXPECT_EQ(CountOf(WM_COMMAND), 0);
}

TEST_F(MenuTrackingTest, PopUpMenusAnswerOrPostTheirChoice) {
    ScriptClick(edit, 0);
    // With TPM_RETURNCMD the chosen id is the return value and no WM_COMMAND is posted.
    EXPECT_EQ(TrackPopupMenu(edit, TPM_RETURNCMD, 100, 100, 0, window, nullptr), 200);
    Pump();
    EXPECT_EQ(CountOf(WM_COMMAND), 0);
    EXPECT_EQ(CountOf(WM_INITMENUPOPUP), 1);

    ScriptClick(edit, 0);
    // Without TPM_RETURNCMD the call only answers success and the id comes as a posted WM_COMMAND.
    // Right alignment puts the menu's right edge at 300.
    EXPECT_TRUE(TrackPopupMenu(edit, TPM_RIGHTALIGN, 300, 100, 0, window, nullptr));
    Pump();
    ASSERT_NE(Last(WM_COMMAND), nullptr);
    EXPECT_EQ(Last(WM_COMMAND)->wParam, 200u);

    // A click away from the menu cancels it, which answers 0.
    ScriptInput([] { Click(5, 700); });
    EXPECT_EQ(TrackPopupMenu(edit, TPM_RETURNCMD | TPM_NONOTIFY, 100, 100, 0, window, nullptr), 0);
    // Without scripted input the menu ends rather than waiting for ever.
    EXPECT_EQ(TrackPopupMenu(edit, TPM_RETURNCMD, 100, 100, 0, window, nullptr), 0);
}

// Pixels of the frame: the bar's background, ink for each title, the selection colour on
// the open title.
TEST_F(MenuTrackingTest, TheBarShowsItsTitlesAndTheOpenOne) {
    const WindowSurface* surface = GetWindowSurface(window);
    ASSERT_NE(surface, nullptr);
    RECT frame;
    GetWindowRect(window, &frame);
    // The surface holds the whole window row by row, frame included, so a screen point is first
    // made relative to the window's corner. With the window at (20, 20), the point (21, 22) is
    // pixel 2 * width + 1.
    auto pixel = [&](POINT screen) {
        return surface->pixels[static_cast<size_t>((screen.y - frame.top) * surface->width +
                                                   (screen.x - frame.left))];
    };
    // Counts the pixels that differ from the background, which shows that text was drawn without
    // depending on its shape.
    auto inkIn = [&](HMENU menu, UINT item, uint32_t background) {
        RECT rect;
        GetMenuItemRect(window, menu, item, &rect);
        int ink = 0;
        for (LONG y = rect.top; y < rect.bottom; ++y)
            for (LONG x = rect.left; x < rect.right; ++x) ink += pixel({x, y}) != background;
        return ink;
    };
    const uint32_t menuColour = GetSysColor(COLOR_MENU);
    // A system colour has red in its lowest byte, a surface pixel has blue there, so the two are
    // swapped: 0xC08040 becomes 0x4080C0.
    const uint32_t asPixel =
        (menuColour & 0xFF) << 16 | (menuColour & 0xFF00) | (menuColour >> 16 & 0xFF);
    EXPECT_GT(inkIn(bar, 0, asPixel), 10);
    EXPECT_GT(inkIn(bar, 1, asPixel), 10);
    RECT first;
    GetMenuItemRect(window, bar, 0, &first);
    // One pixel in from the corner lies clear of the title's letters, so it shows the background,
    // or the selection colour while the title is open.
    EXPECT_EQ(pixel({first.left + 1, first.top + 1}), asPixel);

    ScriptInput([&] {
        const uint32_t highlight = GetSysColor(COLOR_HIGHLIGHT);
        const uint32_t shown =
            (highlight & 0xFF) << 16 | (highlight & 0xFF00) | (highlight >> 16 & 0xFF);
        EXPECT_EQ(pixel({first.left + 1, first.top + 1}), shown);
        // Set VELMORA_PNG_DIR to look at the bar and its open menu.
        const char* folder = std::getenv("VELMORA_PNG_DIR");
        const std::vector<HWND> popups = PopupWindows();
        ASSERT_EQ(popups.size(), 1u);
        // Leaves this step only; without the variable no pictures are written and the checks go
        // on.
        if (folder == nullptr) return;
        WriteSurfacePng((std::string(folder) + "/menu-bar.png").c_str(), *surface);
        WriteSurfacePng((std::string(folder) + "/menu-popup.png").c_str(),
                        *GetWindowSurface(popups[0]));
    });
    ScriptKey(VK_ESCAPE);
    ScriptKey(VK_ESCAPE);
    ClickItem(bar, 0);
    Pump();
    // The title is painted in the plain menu colour again after the menu has closed.
    EXPECT_EQ(pixel({first.left + 1, first.top + 1}), asPixel);
}

}  // namespace
