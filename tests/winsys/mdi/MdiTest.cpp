/*
 * Drives a frame, its MDICLIENT and document children through the MDI messages and checks
 * activation, layout and drawn captions. FrameProc creates the client while the frame is being
 * created and leaves its handle in a global, from which SetUp copies it into client_. NewDocument
 * and Active then talk to the client by message alone. DocumentProc reports back through
 * createdWith and the fixture's log. The caption tests read pixels from the frame's surface, on
 * which the children are drawn too.
 */
#include "tests/support/winsys/WinsysFixture.h"
#include "winsys/control/WindowHost.h"

namespace {

// The lParam last passed through WM_MDICREATE, as the child's WM_CREATE saw it.
LPARAM createdWith = 0;
// A global because FrameProc needs the client before CreateWindowExA has returned the frame, and
// hands it to DefFrameProcA with later messages.
HWND frameClient = nullptr;

// Records what the tests look for and passes each message on to DefMDIChildProcA, which does the
// MDI work.
LRESULT DocumentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        // For an MDI child the creation parameter points to the MDICREATESTRUCTA, and the caller's
        // own value sits one level deeper in its lParam.
        createdWith = static_cast<MDICREATESTRUCTA*>(create->lpCreateParams)->lParam;
    }
    // Both the child losing activation and the one gaining it receive this message; lParam names
    // the gainer, so only that one logs.
    if (message == WM_MDIACTIVATE && reinterpret_cast<HWND>(lParam) == window)
        WinsysTest::log->push_back("activated");
    return DefMDIChildProcA(window, message, wParam, lParam);
}

LRESULT FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        // The first child gets the identifier 30000 and later ones count up from it; the window
        // menu's commands use the same numbers.
        CLIENTCREATESTRUCT settings{nullptr, 30000};
        frameClient = CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                                      WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, window,
                                      reinterpret_cast<HMENU>(1), nullptr, &settings);
        // -1 from WM_CREATE makes the creation of the frame fail, so no test goes on with a frame
        // that lacks its client.
        return frameClient != nullptr ? 0 : -1;
    }
    return DefFrameProcA(window, frameClient, message, wParam, lParam);
}

// Builds a visible 800 by 600 frame with an empty client for each test.
class MdiTest : public WinsysTest {
protected:
    void SetUp() override {
        WinsysTest::SetUp();
        // Cleared first, so that a handle from an earlier test cannot pass for this one's client
        // if creation fails.
        frameClient = nullptr;
        WNDCLASSA frameClass{0,       FrameProc, 0,       0,       nullptr,
                             nullptr, nullptr,   nullptr, nullptr, "MDIFrame"};
        WNDCLASSA document{CS_DBLCLKS, DocumentProc, 0,       8,       nullptr,
                           nullptr,    nullptr,      nullptr, nullptr, "Document"};
        RegisterClassA(&frameClass);
        RegisterClassA(&document);
        frame_ = CreateWindowExA(0, "MDIFrame", "Frame",
                                 WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 800, 600,
                                 nullptr, nullptr, nullptr, nullptr);
        // WM_CREATE was handled inside CreateWindowExA, so the client's handle is already there.
        client_ = frameClient;
    }

    // Asks the client for a child at default position and size. The structure may live on the
    // stack because SendMessageA returns only after the child has been created.
    HWND NewDocument(const char* title, DWORD style = 0, LPARAM data = 0) {
        MDICREATESTRUCTA create{"Document",    title,         nullptr, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, style,   data};
        return reinterpret_cast<HWND>(
            SendMessageA(client_, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
    }

    // Returns the active child, or null when there is none, and can also report whether it is
    // maximised.
    HWND Active(BOOL* maximized = nullptr) {
        return reinterpret_cast<HWND>(
            SendMessageA(client_, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(maximized)));
    }

    HWND frame_ = nullptr;
    HWND client_ = nullptr;
};

}  // namespace

TEST_F(MdiTest, TheClientFillsTheFrameAndChildrenGetTheirCreationData) {
    ASSERT_NE(client_, nullptr);
    // This rectangle hides the global of the same name within the test.
    RECT frameClient, clientRect;
    GetClientRect(frame_, &frameClient);
    GetWindowRect(client_, &clientRect);
    // A client rectangle starts at 0, so its right edge is its width.
    EXPECT_EQ(clientRect.right - clientRect.left, frameClient.right);
    HWND document = NewDocument("One", 0, 0x5A5A);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(createdWith, 0x5A5A);
    EXPECT_EQ(GetParent(document), client_);
    EXPECT_EQ(GetWindowLongA(document, GWL_ID), 30000);
    EXPECT_NE(GetWindowLongA(document, GWL_EXSTYLE) & WS_EX_MDICHILD, 0);
    EXPECT_TRUE(IsWindowVisible(document));
    EXPECT_EQ(Active(), document);
    EXPECT_EQ(GetFocus(), document);
}

TEST_F(MdiTest, ActivationMovesBetweenChildrenAndKeepsTheMaximisedState) {
    HWND one = NewDocument("One");
    HWND two = NewDocument("Two");
    EXPECT_EQ(Active(), two);
    // Creating the children logged activations as well; they are dropped so that only the next one
    // counts.
    TakeLog();
    SendMessageA(client_, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(one), 0);
    EXPECT_EQ(Active(), one);
    EXPECT_EQ(GetTopWindow(client_), one);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"activated"}));
    SendMessageA(client_, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(one), 0);
    BOOL maximized = FALSE;
    EXPECT_EQ(Active(&maximized), one);
    EXPECT_TRUE(maximized);
    // The maximised state moves with activation: the new child takes it over and the old one is
    // restored.
    HWND three = NewDocument("Three");
    EXPECT_TRUE(IsZoomed(three));  // a new child follows a maximised active child
    EXPECT_FALSE(IsZoomed(one));
    SendMessageA(client_, WM_MDINEXT, 0, 0);
    // Either remaining child may come next; what matters is that activation moves on and is
    // maximised again.
    EXPECT_NE(Active(), three);
    EXPECT_TRUE(IsZoomed(Active()));
    EXPECT_NE(two, nullptr);
}

TEST_F(MdiTest, DestroyingTheActiveChildActivatesTheNextAndClosingGoesThroughTheClient) {
    HWND one = NewDocument("One");
    HWND two = NewDocument("Two");
    SendMessageA(client_, WM_MDIDESTROY, reinterpret_cast<WPARAM>(two), 0);
    EXPECT_FALSE(IsWindow(two));
    EXPECT_EQ(Active(), one);
    // Closing by the system menu command runs through the child's default procedure, and with no
    // child left none is active.
    SendMessageA(one, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(one));
    EXPECT_EQ(Active(), nullptr);
}

TEST_F(MdiTest, TheWindowMenuCommandsActivateTheirChild) {
    HWND one = NewDocument("One");
    NewDocument("Two");
    // 30000 is the first child's identifier, so the command selects One although Two is active.
    SendMessageA(frame_, WM_COMMAND, 30000, 0);
    EXPECT_EQ(Active(), one);
}

TEST_F(MdiTest, TilingAndCascadingShareTheClientArea) {
    HWND one = NewDocument("One");
    HWND two = NewDocument("Two");
    RECT area, a, b;
    GetClientRect(client_, &area);
    SendMessageA(client_, WM_MDITILE, MDITILE_VERTICAL, 0);
    GetWindowRect(one, &a);
    GetWindowRect(two, &b);
    // Vertical tiling sets the children side by side, so their widths add up to the client's and
    // each has its full height.
    EXPECT_EQ((a.right - a.left) + (b.right - b.left), area.right);
    EXPECT_EQ(a.bottom - a.top, area.bottom);
    SendMessageA(client_, WM_MDICASCADE, 0, 0);
    GetWindowRect(one, &a);
    GetWindowRect(two, &b);
    EXPECT_NE(a.left, b.left);
    EXPECT_EQ(a.right - a.left, b.right - b.left);
    // The front (active) child sits lowest and rightmost.
    EXPECT_GT(Active() == one ? a.left : b.left, Active() == one ? b.left : a.left);
}

TEST_F(MdiTest, AClickInAnInactiveChildActivatesIt) {
    HWND one = NewDocument("One");
    SendMessageA(client_, WM_MDITILE, MDITILE_VERTICAL, 0);
    NewDocument("Two");
    // Tiled again with both children present, so they no longer overlap and the middle of One can
    // be clicked.
    SendMessageA(client_, WM_MDITILE, MDITILE_VERTICAL, 0);
    RECT rect;
    GetWindowRect(one, &rect);
    Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    Pump();
    EXPECT_EQ(Active(), one);
}

// Document windows draw their frames: the active one's caption in the active caption colour
// with its title, the other's in the inactive colour. Redrawing the one behind leaves the
// one in front as it was.
TEST_F(MdiTest, DocumentWindowsDrawTheirCaptionsInTheirActivationColours) {
    HWND first = NewDocument("First");
    HWND second = NewDocument("Second");
    ASSERT_EQ(Active(), second);
    Pump();
    const WindowSurface* surface = GetWindowSurface(frame_);
    ASSERT_NE(surface, nullptr);
    RECT frame;
    GetWindowRect(frame_, &frame);
    // The row halfway down a caption, counted from the window's top edge past its sizing frame.
    const int captionRow = GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
    // Both rectangles are in screen coordinates; subtracting the frame's corner gives the place on
    // its surface, stored row by row.
    const auto pixel = [&](HWND window, int x) {
        RECT rect;
        GetWindowRect(window, &rect);
        return surface
            ->pixels[static_cast<size_t>(rect.top - frame.top + captionRow) * surface->width +
                     static_cast<size_t>(rect.left - frame.left + x)];
    };
    // COLORREF keeps red in the low byte and the surface keeps blue there, so the channels swap:
    // 0x030201 becomes 0x010203.
    const auto shown = [](int colour) {
        const COLORREF value = GetSysColor(colour);
        return static_cast<uint32_t>(GetRValue(value)) << 16 |
               static_cast<uint32_t>(GetGValue(value)) << 8 | GetBValue(value);
    };
    // Counts the pixels in columns 8 to 59 that differ from the background; any such pixel there
    // belongs to the title.
    const auto titlePixels = [&](HWND window, uint32_t background) {
        int count = 0;
        for (int x = 8; x < 60; ++x) count += pixel(window, x) != background ? 1 : 0;
        return count;
    };
    const uint32_t active = shown(COLOR_ACTIVECAPTION);
    const uint32_t inactive = shown(COLOR_INACTIVECAPTION);
    ASSERT_NE(active, inactive);
    // Column 200 lies beyond the short title, so it shows the plain caption colour.
    EXPECT_EQ(pixel(second, 200), active);
    EXPECT_GT(titlePixels(second, active), 0) << "the title";
    EXPECT_EQ(pixel(first, 200), inactive);
    EXPECT_GT(titlePixels(first, inactive), 0);

    // The two windows overlap, and drawing the rear one's frame without clipping would paint its
    // inactive colour over the front one.
    RedrawWindow(first, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(pixel(second, 200), active);
}

// The active child's caption follows the frame's: inactive while another top-level window
// (a dialog) is active, active again with the frame.
TEST_F(MdiTest, TheActiveChildsCaptionFollowsTheFrames) {
    HWND child = NewDocument("Child");
    Pump();
    const WindowSurface* surface = GetWindowSurface(frame_);
    ASSERT_NE(surface, nullptr);
    RECT frame, rect;
    GetWindowRect(frame_, &frame);
    GetWindowRect(child, &rect);
    // Index of a pixel four rows into the caption and 200 columns from the child's left edge,
    // again clear of the title.
    const size_t caption =
        static_cast<size_t>(rect.top - frame.top + GetSystemMetrics(SM_CYFRAME) + 4) *
            surface->width +
        static_cast<size_t>(rect.left - frame.left + 200);
    const auto shown = [](int colour) {
        const COLORREF value = GetSysColor(colour);
        return static_cast<uint32_t>(GetRValue(value)) << 16 |
               static_cast<uint32_t>(GetGValue(value)) << 8 | GetBValue(value);
    };
    for (const auto& [frameActive, colour] :
         {std::pair{FALSE, COLOR_INACTIVECAPTION}, std::pair{TRUE, COLOR_ACTIVECAPTION}}) {
        // The message is sent straight to the frame, so no second window is needed. Nothing is
        // pumped before the check: the child's caption must be redrawn while the message is
        // handled.
        SendMessageA(frame_, WM_NCACTIVATE, frameActive, 0);
        EXPECT_EQ(surface->pixels[caption], shown(colour)) << "frame active: " << frameActive;
    }
}
