/*
 * Creates the surroundings the menu tests share: an MDI frame with its client window, a chain of
 * two resource files, and a hook that makes new menu bars Win32 ones. The client is created while
 * the frame handles WM_CREATE and reaches the fixture through a file-level variable. SetUp has the
 * resources, shell windows and hook ready before InitMenus, and TearDown frees the menus before it
 * takes any of these away.
 */
#include "tests/platform/menus/MenuBarFixture.h"

namespace {

HWND frameClient = nullptr;

LRESULT FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        // The system numbers document windows from 30000 upwards, well clear of the command
        // numbers these tests use.
        CLIENTCREATESTRUCT settings{nullptr, 30000};
        frameClient = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
                                      window, reinterpret_cast<HMENU>(1), nullptr, &settings);
    }
    // An MDI frame has to pass its unhandled messages to DefFrameProcA together with the client,
    // not to the ordinary default procedure.
    return DefFrameProcA(window, frameClient, message, wParam, lParam);
}

LRESULT DocumentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefMDIChildProcA(window, message, wParam, lParam);
}

}  // namespace

void MenuBarTest::SetUp() {
    WinsysTest::SetUp();
    data_ = OpenResourceFile(VELMORA_DATA_FILE);
    menus_ =
        OpenResourceFile((std::string(VELMORA_TEST_RESOURCES) + "/platform-menus.rsrc").c_str());
    ASSERT_NE(data_, nullptr);
    ASSERT_NE(menus_, nullptr);
    // Lookups start in the test menus and go on to the data file, so a test resource wins over one
    // of the same type and ID.
    menus_->SetNextFile(data_);
    SetCurrentResourceFile(menus_);

    WNDCLASSA frameClass{0,       FrameProc, 0,       0,       nullptr,
                         nullptr, nullptr,   nullptr, nullptr, "MenuFrame"};
    WNDCLASSA document{0,       DocumentProc, 0,       0,       nullptr,
                       nullptr, nullptr,      nullptr, nullptr, "MenuDocument"};
    RegisterClassA(&frameClass);
    RegisterClassA(&document);
    frame = CreateWindowExA(0, "MenuFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400,
                            300, nullptr, nullptr, nullptr, nullptr);
    // CreateWindowExA sends WM_CREATE before it returns, so the variable already holds the new
    // client.
    client = frameClient;
    SetShellWindows(frame, client);

    saved_ = GetFoundationHooks().menus;
    GetFoundationHooks().menus.newMenuBar = NewWinMenuBar;
    InitMenus();
}

void MenuBarTest::TearDown() {
    FreeMenus();
    GetFoundationHooks().menus = saved_;
    SetShellWindows(nullptr, nullptr);
    CloseResourceFile(menus_);
    CloseResourceFile(data_);
    WinsysTest::TearDown();
}

void MenuBarTest::AddMenu(RMenuBar& bar, int16_t id, int16_t index) {
    std::unique_ptr<RResourceStream> stream(NewResourceStream(GetResource(kCommandMenuType, id)));
    // A failed assertion leaves only this helper; the calling test carries on without the menu.
    ASSERT_NE(stream->GetHandle(), nullptr) << id;
    bar.AddMenuFromStream(*stream, index, false);
}

void MenuBarTest::BuildMainBar() {
    Main().Reset(nullptr, false);
    RMenuBar::AddMenusFromMenuBarResource(Main(), 128, 0);
    Main().Install();
}

std::string MenuBarTest::ItemText(RWinMenuBar& bar, int16_t menuID, int position) {
    // The zeroed buffer makes a missing menu or position come back as an empty string.
    char text[256] = {};
    GetMenuStringA(bar.FindPlatformMenu(menuID), static_cast<UINT>(position), text, sizeof text,
                   MF_BYPOSITION);
    return text;
}

HWND MenuBarTest::NewDocument(const char* title, DWORD style) {
    MDICREATESTRUCTA create{"MenuDocument", title,         nullptr,
                            CW_USEDEFAULT,  CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT,  style,         0};
    // Document windows are made by asking the client, which answers the new window's handle or
    // null on failure.
    return reinterpret_cast<HWND>(
        SendMessageA(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
}
