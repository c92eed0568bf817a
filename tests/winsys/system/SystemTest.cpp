/*
 * Checks what the emulated system tells a program about itself: version, metrics, colours, message
 * boxes, beeps and cursors. Message boxes do not wait for a user; they take a queued answer or
 * their default button and are kept in a list. Cursor tests inject mouse moves and pump the queue,
 * since the cursor changes only as those messages are handled.
 */
#include <algorithm>
#include <iterator>

#include "tests/support/winsys/WinsysFixture.h"

TEST_F(WinsysTest, TheSystemReportsVersionFourOnTheNtPlatform) {
    DWORD version = GetVersion();
    // The lowest byte is the major version and the next one the minor; a clear top bit marks the
    // NT platform.
    EXPECT_EQ(LOBYTE(version), 4);
    EXPECT_EQ(LOBYTE(version >> 8), 0);
    EXPECT_EQ(version & 0x80000000u, 0u);
    OSVERSIONINFOA info{};
    EXPECT_FALSE(GetVersionExA(&info));  // the size must be filled in
    info.dwOSVersionInfoSize = sizeof(info);
    ASSERT_TRUE(GetVersionExA(&info));
    EXPECT_EQ(info.dwMajorVersion, 4u);
    EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
}

TEST_F(WinsysTest, MetricsDescribeA1024By768Screen) {
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    EXPECT_EQ(GetSystemMetrics(SM_CXCURSOR), 32);
    EXPECT_GT(GetSystemMetrics(SM_CYCAPTION), GetSystemMetrics(SM_CYFRAME));
    // Unknown indexes give 0 instead of failing, here and for colours below.
    EXPECT_EQ(GetSystemMetrics(-1), 0);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(99), 0u);
}

TEST_F(WinsysTest, ChangingSystemColoursTellsEveryTopLevelWindow) {
    LogOnly({WM_SYSCOLORCHANGE});
    MakeWindow(WS_POPUP, 0, 0, 10, 10);
    MakeWindow(WS_POPUP, 0, 0, 10, 10);
    int index = COLOR_BTNFACE;
    COLORREF grey = RGB(200, 200, 200);
    EXPECT_TRUE(SetSysColors(1, &index, &grey));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), grey);
    // One message for each of the two windows, though neither is shown.
    EXPECT_EQ(TakeLog().size(), 2u);
}

TEST_F(WinsysTest, MessageBoxesAreRecordedAndAnsweredFromTheScript) {
    HWND owner = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    EXPECT_EQ(MessageBoxA(owner, "Saved.", "Velmora", MB_OK), IDOK);
    // Nothing is queued, so the default button answers: the second of Yes, No and Cancel is No.
    // The null caption is recorded as "Error".
    EXPECT_EQ(MessageBoxA(nullptr, "Save?", nullptr, MB_YESNOCANCEL | MB_DEFBUTTON2), IDNO);
    // Overrides the default, which would have been OK.
    QueueMessageBoxAnswer(IDCANCEL);
    EXPECT_EQ(MessageBoxA(nullptr, "Really?", "Q", MB_OKCANCEL), IDCANCEL);
    const auto& shown = ShownMessageBoxes();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].owner, owner);
    EXPECT_EQ(shown[0].text, "Saved.");
    EXPECT_EQ(shown[1].caption, "Error");
    EXPECT_EQ(shown[2].answer, IDCANCEL);
    MessageBeep(MB_OK);
    MessageBeep(MB_ICONWARNING);
    EXPECT_EQ(RecordedBeeps(), (std::vector<UINT>{MB_OK, MB_ICONWARNING}));
}

TEST_F(WinsysTest, StandardCursorsAreSharedRecordsAndMadeCursorsAreOwned) {
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), arrow);
    EXPECT_NE(LoadCursorA(nullptr, IDC_WAIT), arrow);
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(1)), nullptr);
    EXPECT_EQ(LoadCursorA(reinterpret_cast<HINSTANCE>(0x400000), "Pointer"), nullptr);
    // One bit for each of 32 by 32 points makes 32 * 32 / 8 = 128 bytes a plane. Ones in the AND
    // plane with zeros in the XOR plane leave the screen as it is, so this cursor is fully
    // transparent.
    BYTE andPlane[128], xorPlane[128] = {};
    std::fill(std::begin(andPlane), std::end(andPlane), 0xFF);
    HCURSOR made = CreateCursor(nullptr, 3, 4, 32, 32, andPlane, xorPlane);
    ASSERT_NE(made, nullptr);
    // SetCursor gives back the cursor before, and none was set yet.
    EXPECT_EQ(SetCursor(made), nullptr);
    EXPECT_EQ(GetCursor(), made);
    EXPECT_TRUE(DestroyCursor(made));
    EXPECT_FALSE(DestroyCursor(made));
    // A standard cursor is shared, so a program cannot destroy it.
    EXPECT_FALSE(DestroyCursor(arrow));
}

TEST_F(WinsysTest, TheClassCursorShowsOverTheClientAreaAndSizingCursorsOverTheFrame) {
    WNDCLASSA withCursor{
        0,       DefWindowProcA, 0,      0, nullptr, nullptr, LoadCursorA(nullptr, IDC_CROSS),
        nullptr, nullptr,        "Cross"};
    RegisterClassA(&withCursor);
    CreateWindowExA(0, "Cross", nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200, 200,
                    nullptr, nullptr, nullptr, nullptr);
    InjectMouseMove(200, 200);
    Pump();
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_CROSS));
    // The window's left edge is at x = 100, so this point lies on the frame, where the left-right
    // sizing cursor replaces that of the class.
    InjectMouseMove(101, 200);
    Pump();
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_SIZEWE));
}
