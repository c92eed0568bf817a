/*
 * Drives the clipboard calls through a window that owns the content and renders some of it late.
 * Data goes in as global memory blocks made by TextBlock and is read back with TextOf. OwnerProc
 * answers the render messages and leaves its traces in two globals, which SetUp clears before a
 * test. Apart from the availability query, reading and writing take place between OpenClipboard
 * and CloseClipboard.
 */
#include <cstring>
#include <string>

#include "tests/support/winsys/WinsysFixture.h"

namespace {

HGLOBAL TextBlock(const char* text) {
    // One byte more than the length, for the closing NUL that strcpy writes.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
    std::strcpy(static_cast<char*>(GlobalLock(block)), text);
    GlobalUnlock(block);
    return block;
}

std::string TextOf(HGLOBAL block) {
    if (!block) return "(none)";
    // The text is copied while the block is locked; the block itself stays with its holder.
    std::string text = static_cast<const char*>(GlobalLock(block));
    GlobalUnlock(block);
    return text;
}

UINT renderedFormat = 0;
int renderAllCalls = 0;

// Renders CF_TEXT on request; on its last chance only the registered format.
LRESULT OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_RENDERFORMAT) {
        // The reader that asked has the clipboard open already, so the owner sets the data without
        // opening it.
        renderedFormat = UINT(wParam);
        SetClipboardData(UINT(wParam), TextBlock("late"));
        return 0;
    }
    if (message == WM_RENDERALLFORMATS) {
        ++renderAllCalls;
        // Here the owner has to open the clipboard itself. It does not empty it, which would throw
        // away the formats rendered earlier.
        OpenClipboard(window);
        SetClipboardData(RegisterClipboardFormatA("Velmora Shapes"), TextBlock("shapes"));
        CloseClipboard();
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class ClipboardTest : public WinsysTest {
protected:
    void SetUp() override {
        WinsysTest::SetUp();
        // A window procedure has no access to the fixture, hence the globals, and they outlive a
        // single test.
        renderedFormat = 0;
        renderAllCalls = 0;
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = OwnerProc;
        windowClass.lpszClassName = "ClipOwner";
        ASSERT_NE(RegisterClassA(&windowClass), 0);
        owner_ = CreateWindowExA(0, "ClipOwner", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(owner_, nullptr);
    }
    HWND owner_ = nullptr;
};

TEST_F(ClipboardTest, DataTravelsInBlocksThatEmptyingFrees) {
    EXPECT_EQ(SetClipboardData(CF_TEXT, TextBlock("x")), nullptr);  // not open
    ASSERT_TRUE(OpenClipboard(owner_));
    EXPECT_FALSE(OpenClipboard(MakeWindow(WS_OVERLAPPED, 0, 0, 10, 10)));  // one at a time
    ASSERT_TRUE(EmptyClipboard());
    // Emptying makes the window that opened the clipboard its owner.
    EXPECT_EQ(GetClipboardOwner(), owner_);
    HGLOBAL text = TextBlock("copied");
    // From here the block belongs to the clipboard, so the test does not free it.
    EXPECT_EQ(SetClipboardData(CF_TEXT, text), text);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(CloseClipboard());

    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_METAFILEPICT));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(TextOf(GetClipboardData(CF_TEXT)), "copied");
    EXPECT_EQ(GetClipboardData(CF_METAFILEPICT), nullptr);
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_EQ(GlobalSize(text), 0u);  // freed with the clipboard's content
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    CloseClipboard();
}

TEST_F(ClipboardTest, EmptyingDeletesTheMetafileOfAPicture) {
    const BYTE bits[] = {1, 0, 9, 0};
    HMETAFILE metafile = SetMetaFileBitsEx(sizeof bits, bits);
    HGLOBAL block = GlobalAlloc(GHND, sizeof(METAFILEPICT));
    // The block holds just a handle to the metafile, so freeing the block alone would leave the
    // metafile alive.
    static_cast<METAFILEPICT*>(GlobalLock(block))->hMF = metafile;
    GlobalUnlock(block);
    OpenClipboard(owner_);
    EmptyClipboard();
    SetClipboardData(CF_METAFILEPICT, block);
    // Without a buffer the call returns the size, 4 bytes here, which shows that the metafile
    // still exists.
    EXPECT_EQ(GetMetaFileBitsEx(metafile, 0, nullptr), sizeof bits);
    EmptyClipboard();
    CloseClipboard();
    EXPECT_EQ(GetMetaFileBitsEx(metafile, 0, nullptr), 0u);
}

TEST_F(ClipboardTest, AnnouncedFormatsAreRenderedByTheOwner) {
    UINT shapes = RegisterClipboardFormatA("Velmora Shapes");
    EXPECT_GE(shapes, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormatA("VELMORA SHAPES"), shapes);
    EXPECT_NE(RegisterClipboardFormatA("Other"), shapes);
    EXPECT_EQ(RegisterClipboardFormatA(""), 0u);

    OpenClipboard(owner_);
    EmptyClipboard();
    // A null handle announces a format whose data the owner supplies on request.
    SetClipboardData(CF_TEXT, nullptr);
    SetClipboardData(shapes, nullptr);
    UINT unrendered = RegisterClipboardFormatA("Unrendered");
    SetClipboardData(unrendered, nullptr);
    // Formats are listed in the order they were set, and 0 follows the last one.
    EXPECT_EQ(EnumClipboardFormats(0), CF_TEXT);
    EXPECT_EQ(EnumClipboardFormats(CF_TEXT), shapes);
    EXPECT_EQ(EnumClipboardFormats(unrendered), 0u);
    CloseClipboard();

    OpenClipboard(nullptr);
    // The read makes the owner render the text before the call returns.
    EXPECT_EQ(TextOf(GetClipboardData(CF_TEXT)), "late");
    EXPECT_EQ(renderedFormat, CF_TEXT);
    CloseClipboard();

    // The owner's last chance: what it renders stays, what it leaves goes.
    DestroyWindow(owner_);
    EXPECT_EQ(renderAllCalls, 1);
    EXPECT_TRUE(IsClipboardFormatAvailable(shapes));
    // CF_TEXT was rendered by the earlier read, so it survives although the last-chance handler
    // does not set it.
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(unrendered));
    OpenClipboard(nullptr);
    EXPECT_EQ(TextOf(GetClipboardData(shapes)), "shapes");
    CloseClipboard();
}

}  // namespace
