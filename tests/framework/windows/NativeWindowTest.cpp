/*
 * Drives native windows through RWindow objects and compares what the Win32 calls report for the
 * handle with what the framework reports for the same window. A test gets its window from
 * MakeNative, adjusts the spec if it needs to, and only then opens it, because the native window
 * is made from the spec at that point. Points are written vertical first and ShortRect runs top,
 * left, bottom, right, while RECT and the pixel helpers put the horizontal value first. The
 * fixture deletes the windows afterwards, and expected failures are caught and compared by code.
 */
#include <string>
#include <vector>

#include "foundation/failure/Failure.h"
#include "foundation/strings/FixedStrings.h"
#include "tests/framework/windows/WindowFixture.h"
#include "winsys/api/WinIcons.h"

namespace framework_test {
namespace {

using NativeWindowTest = WindowTest;

// The buffer starts zeroed and takes names of up to 31 characters, longer than the class names
// compared here.
std::string ClassOf(HWND handle) {
    char name[32] = {};
    GetClassNameA(handle, name, sizeof(name));
    return name;
}

// Runs the body and turns a caught failure into its code. A body that ends normally gives 0, so a
// comparison with kFailGeneral also fails when nothing was raised.
int16_t FailureOf(const std::function<void()>& body) {
    std::optional<CaughtFailure> failure = CatchFailure(body);
    return failure ? failure->code : 0;
}

// Opens one window of each kind and checks its class, parent, owner and content size, then tries a
// kind that cannot be opened.
TEST_F(NativeWindowTest, EachKindMakesItsClassOfWindow) {
    struct Case {
        int16_t kind;
        const char* className;
        bool child;  // of the document client; else a popup owned by the frame
    };
    const Case cases[] = {{NativeWindowSpec::kDocument, "Document", true},
                          {NativeWindowSpec::kMovableDialog, "MoveableDialog", false},
                          {NativeWindowSpec::kFloating, "FloatWindow", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        RWindow* window = MakeNative(c.kind, {30, 40}, {100, 150});
        window->Open();
        HWND handle = HandleOf(window);
        // The Win32 queries below need a real handle, so the test stops here if opening made none.
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(ClassOf(handle), c.className);
        // GA_PARENT gives the parent and not the owner. A popup therefore reports the desktop
        // here, and its tie to the frame has to be read separately through GW_OWNER.
        EXPECT_EQ(GetAncestor(handle, GA_PARENT), c.child ? client : GetDesktopWindow());
        if (!c.child) {
            EXPECT_EQ(GetWindow(handle, GW_OWNER), frame);
        }
        EXPECT_TRUE(IsWindowVisible(handle));
        // The requested size is that of the content, without caption and borders: {100, 150} must
        // come back as 100 high and 150 wide.
        ShortRect content;
        window->GetNativeWindow()->GetContentRect(&content);
        EXPECT_EQ(content.bottom - content.top, 100);
        EXPECT_EQ(content.right - content.left, 150);
    }
    // Kind 3 is refused only when the window opens, not when the spec is set. After the failure
    // the RWindow has no native window, so nothing half made stays attached to it.
    RWindow* odd = MakeNative(3, {0, 0}, {50, 50});
    EXPECT_EQ(FailureOf([&] { odd->Open(); }), kFailGeneral);
    EXPECT_EQ(odd->GetNativeWindow(), nullptr);
}

TEST_F(NativeWindowTest, AFloatablePaletteThatDoesNotFloatOpensAsADocumentWindow) {
    RWindow* window = MakeNative(NativeWindowSpec::kFloating, {10, 10}, {80, 80});
    // MakeNative has already set floating for this kind, so it is cleared here, before Open. The
    // kind alone stays kFloating, which leaves the two flags to decide the class.
    NativeWindowSpec spec = window->GetSpec();
    spec.floatable = true;
    spec.floating = false;
    window->SetSpec(spec);
    window->Open();
    EXPECT_EQ(ClassOf(HandleOf(window)), "Document");
    // The native window's own spec carries the kind that was really used, not the kFloating that
    // was asked for.
    EXPECT_EQ(window->GetNativeWindow()->GetSpec().kind, NativeWindowSpec::kDocument);
}

TEST_F(NativeWindowTest, ClipsAndPaintsOneAtATime) {
    RWindow* window = MakeNative(NativeWindowSpec::kDocument, {0, 0}, {60, 60});
    window->Open();
    RNativeWindow* native = window->GetNativeWindow();
    // A rectangle with no height or width does not clip everything away: the clip box reads back
    // as the full coordinate range.
    native->SetClipRect({5, 5, 5, 5});
    ShortRect box;
    native->GetClipBox(&box);
    const ShortRect everything{-32767, -32767, 32767, 32767};
    EXPECT_EQ(box, everything);
    // A held clip rectangle counts as a paint in progress.
    EXPECT_EQ(FailureOf([&] { native->BeginUpdate(&box); }), kFailGeneral);
    // Lets go of the held clip rectangle, which would otherwise go on counting as a paint in
    // progress.
    native->ResetClip();

    // A fresh window keeps the update checks apart from the clip state of the first one.
    RWindow* other = MakeNative(NativeWindowSpec::kDocument, {0, 0}, {60, 60});
    other->Open();
    RNativeWindow* second = other->GetNativeWindow();
    // Only this square is waiting to be painted, so BeginUpdate must report exactly 10 to 20 both
    // ways.
    second->InvalidateRect({10, 10, 20, 20});
    ASSERT_TRUE(second->NeedsUpdate());
    second->BeginUpdate(&box);
    EXPECT_EQ(box, (ShortRect{10, 10, 20, 20}));
    // A second BeginUpdate before EndUpdate fails. The first one stays in force, so the EndUpdate
    // below still closes it and leaves nothing to paint.
    EXPECT_EQ(FailureOf([&] { second->BeginUpdate(&box); }), kFailGeneral);
    second->EndUpdate();
    EXPECT_FALSE(second->NeedsUpdate());
}

// Windows opened later lie on top, so upper starts as the active one with lower next after it.
// Hiding upper must pass the active place to lower, and showing it again must bring it back to the
// top.
TEST_F(NativeWindowTest, HidingTheTopWindowHandsTheTopToTheNext) {
    RWindow* lower = MakeNative(NativeWindowSpec::kDocument, {0, 0}, {60, 60});
    RWindow* upper = MakeNative(NativeWindowSpec::kDocument, {20, 20}, {60, 60});
    lower->Open();
    upper->Open();
    ASSERT_EQ(GetActiveProgramWindow(), upper);
    EXPECT_EQ(GetNextProgramWindowAfter(upper), lower);
    upper->GetNativeWindow()->SetVisible(false, true);
    EXPECT_FALSE(IsWindowVisible(HandleOf(upper)));
    EXPECT_EQ(GetActiveProgramWindow(), lower);
    upper->GetNativeWindow()->SetVisible(true, true);
    EXPECT_EQ(GetActiveProgramWindow(), upper);

    // Hiding the lower one leaves the order alone.
    lower->GetNativeWindow()->SetVisible(false, true);
    EXPECT_EQ(GetActiveProgramWindow(), upper);
}

// Hiding a minimised window must leave its restored rectangle in the spec, not the rectangle of
// the icon.
TEST_F(NativeWindowTest, AMinimisedWindowHiddenKeepsItsNormalBounds) {
    RWindow* window = MakeNative(NativeWindowSpec::kDocument, {30, 40}, {100, 120});
    window->Open();
    // Taken before minimising, because GetWindowRect on an iconic window reports the place of the
    // icon.
    RECT normal;
    GetWindowRect(HandleOf(window), &normal);
    // The spec keeps a document window's bounds relative to the document client, so the screen
    // rectangle is converted. The count of 2 treats the RECT as its two corner points.
    MapWindowPoints(nullptr, client, reinterpret_cast<POINT*>(&normal), 2);
    RNativeWindow* native = window->GetNativeWindow();
    native->SetZoomState(NativeWindowSpec::kMinimised);
    ASSERT_TRUE(IsIconic(HandleOf(window)));
    native->SetVisible(false, true);
    const ShortRect& bounds = native->GetSpec().bounds;
    EXPECT_EQ(bounds.left, normal.left);
    EXPECT_EQ(bounds.top, normal.top);
    EXPECT_EQ(bounds.right, normal.right);
    EXPECT_EQ(bounds.bottom, normal.bottom);
    // Zoom state 4 is refused with a failure.
    EXPECT_EQ(FailureOf([&] { native->SetZoomState(4); }), kFailGeneral);
}

// A palette's caption drops the folder, the drive and the last extension only: "D:robot.old.scn"
// shows as "robot.old", and a bare "robot" stays as it is. A document window shows the same title
// in full.
TEST_F(NativeWindowTest, FloatingTitlesShowOnlyTheName) {
    RWindow* palette = MakeNative(NativeWindowSpec::kFloating, {0, 0}, {50, 80});
    RWindow* document = MakeNative(NativeWindowSpec::kDocument, {0, 0}, {50, 80});
    palette->Open();
    document->Open();
    for (const char* path : {"C:\\scenes\\robot.scn", "robot", "D:robot.old.scn"}) {
        RString255 title;
        title.AssignNulTerminated(path);
        palette->SetTitle(title);
        document->SetTitle(title);
        char shown[64] = {};
        GetWindowTextA(HandleOf(palette), shown, sizeof(shown));
        EXPECT_STREQ(shown, std::string(path) == "D:robot.old.scn" ? "robot.old" : "robot");
        GetWindowTextA(HandleOf(document), shown, sizeof(shown));
        EXPECT_STREQ(shown, path);
    }
}

// A floating window is placed on the screen and a docked one within the document client. Each
// switch must convert the location so that the window stays where the user sees it.
TEST_F(NativeWindowTest, SwitchingBetweenFloatingAndDockedRecreatesTheWindow) {
    RWindow* window = MakeNative(NativeWindowSpec::kDocument, {30, 40}, {60, 90});
    NativeWindowSpec spec = window->GetSpec();
    // The window is marked floatable before it opens and starts as a docked document window.
    spec.floatable = true;
    window->SetSpec(spec);
    window->Open();
    POINT clientOrigin{0, 0};
    // The client's corner on the screen is the offset between the two systems. With a corner at x
    // 4, y 23, the location h 40, v 30 would become h 44, v 53.
    ClientToScreen(client, &clientOrigin);

    window->SetFloating(true);
    // The handle has to be fetched again after a switch, since the window behind it is a new one
    // of another class.
    HWND floating = HandleOf(window);
    ASSERT_NE(floating, nullptr);
    EXPECT_EQ(ClassOf(floating), "FloatWindow");
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(window->GetLocation().h, 40 + clientOrigin.x);
    EXPECT_EQ(window->GetLocation().v, 30 + clientOrigin.y);

    window->SetFloating(false);
    // The floating window is destroyed and not just hidden, so a handle kept from before the
    // switch is dead.
    EXPECT_FALSE(IsWindow(floating));
    EXPECT_EQ(ClassOf(HandleOf(window)), "Document");
    // Docking takes the same offset away again, so a round trip ends at the starting location
    // without drift.
    EXPECT_EQ(window->GetLocation().h, 40);
    EXPECT_EQ(window->GetLocation().v, 30);
}

}  // namespace
}  // namespace framework_test

namespace framework_test {
namespace {

// Destroying a native window shows every other program window whose native window exists
// and is hidden, also one whose native window was made but never shown.
TEST_F(NativeWindowTest, DestroyingANativeWindowShowsTheHiddenOnes) {
    RWindow* pending = MakeNative(NativeWindowSpec::kDocument, {0, 0}, {50, 50});
    // Makes the native window without opening the framework window, which leaves it existing but
    // hidden.
    pending->CreateNativeWindow();
    ASSERT_FALSE(IsWindowVisible(HandleOf(pending)));
    RWindow* shown = MakeNative(NativeWindowSpec::kDocument, {0, 0}, {50, 50});
    shown->Open();
    // Closing this window destroys its native window, and that is what brings up the pending one.
    shown->Close();
    EXPECT_TRUE(IsWindowVisible(HandleOf(pending)));
    // So the framework window reads as shown although it was never opened.
    EXPECT_TRUE(pending->IsShown());
}

// A window procedure has no room for captured state, so the procedure it replaces and the palette
// it sees are passed through these two variables.
WNDPROC gDocumentProc = nullptr;
HGDIOBJ gPaletteAtDestroy = nullptr;

// Sees the context as the window is destroyed, after the native window let it go.
LRESULT RecordPaletteAtDestroy(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Only WM_DESTROY is recorded. The message still goes on to the document procedure below, so
    // the window is torn down as usual.
    if (message == WM_DESTROY) gPaletteAtDestroy = GetCurrentObject(GetDC(window), OBJ_PAL);
    return CallWindowProcA(gDocumentProc, window, message, wParam, lParam);
}

TEST_F(NativeWindowTest, ReleasingTheContextPutsItsOwnPaletteBack) {
    RWindow* window = MakeNative(NativeWindowSpec::kDocument, {0, 0}, {50, 50});
    window->Open();
    HWND handle = HandleOf(window);
    HDC dc = GetDC(handle);
    // Read before another palette is selected, as this is the value the context must hold again at
    // the end.
    HGDIOBJ own = GetCurrentObject(dc, OBJ_PAL);
    ASSERT_NE(own, nullptr);
    LOGPALETTE entries{0x300, 1, {{0, 0, 255, 0}}};
    HPALETTE drawn = CreatePalette(&entries);
    // Leaves a foreign palette selected on purpose, so that closing the window has something to
    // undo.
    SelectPalette(dc, drawn, FALSE);
    // Replaced after opening and before closing: the document procedure must already be in place
    // to be saved, and the recorder must be there when WM_DESTROY arrives.
    gDocumentProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
        handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordPaletteAtDestroy)));
    window->Close();
    EXPECT_EQ(gPaletteAtDestroy, own);
    // Deleted only after the close, when the context no longer has it selected.
    EXPECT_TRUE(DeleteObject(drawn));
}

}  // namespace
}  // namespace framework_test

namespace framework_test {
namespace {

// Draws the size grip into the bottom right 14 by 14 pixels of a 60 by 60 window and samples its
// diagonals.
TEST_F(NativeWindowTest, TheGrowBoxIsASizeGripOfDiagonalLines) {
    RWindow* window = MakeNative(NativeWindowSpec::kDocument, {0, 0}, {60, 60});
    window->Open();
    RNativeWindow* native = window->GetNativeWindow();
    ASSERT_TRUE(native->SetOrigin({0, 0}));
    native->DrawGrowBox({46, 46, 60, 60});
    // PixelAt gives red in the high byte, while a COLORREF has red in the low byte, so the system
    // colours are rearranged before comparing.
    auto colour = [](int index) {
        COLORREF c = GetSysColor(index);
        return static_cast<uint32_t>(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c);
    };
    // The order of the colours from the outermost diagonal towards the corner, repeating after
    // three.
    const uint32_t cycle[] = {colour(COLOR_BTNSHADOW), colour(COLOR_BTNHIGHLIGHT),
                              colour(COLOR_BTNFACE)};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // Both points lie on one diagonal, as x plus y is 105 + i for each. For i = 4 they are
        // (59, 50) and (58, 51), and 4 % 3 = 1 expects the highlight.
        EXPECT_EQ(PixelAt(window, 59, 46 + i), cycle[i % 3]);
        EXPECT_EQ(PixelAt(window, 58, 47 + i), cycle[i % 3]);
    }
    // The last diagonal is a single point, which a line leaves out: the corner keeps the fill.
    EXPECT_EQ(PixelAt(window, 59, 59), colour(COLOR_BTNFACE));
}

}  // namespace
}  // namespace framework_test

#include "foundation/resources/ResourceChain.h"
#include "platform/bitmaps/RWinOffscreenBitmap.h"
#include "platform/windows/WindowIcons.h"

namespace framework_test {
namespace {

TEST_F(NativeWindowTest, DocumentWindowsTakeTheirIconsWhenTheResourcesExist) {
    RWindow* plain = MakeNative(NativeWindowSpec::kDocument, {0, 0}, {50, 50});
    plain->Open();
    // The resource file current at this point offers no document icons, so the window opens
    // without one and WM_GETICON answers 0.
    EXPECT_EQ(SendMessageA(HandleOf(plain), WM_GETICON, ICON_BIG, 0), 0);

    // Switched before the second window is made, so that its icons are looked up in the file that
    // has them.
    SetCurrentResourceFile(windowResources);
    RWindow* window = MakeNative(NativeWindowSpec::kDocument, {0, 0}, {50, 50});
    window->Open();
    auto big = reinterpret_cast<HICON>(SendMessageA(HandleOf(window), WM_GETICON, ICON_BIG, 0));
    auto small = reinterpret_cast<HICON>(SendMessageA(HandleOf(window), WM_GETICON, ICON_SMALL, 0));
    ASSERT_NE(big, nullptr);
    ASSERT_NE(small, nullptr);
    ICONINFO info{};
    // GetIconInfo hands out copies of both bitmaps, which the caller must delete, as done below.
    ASSERT_TRUE(GetIconInfo(big, &info));
    HDC dc = CreateCompatibleDC(nullptr);
    // In an icon mask white marks transparent pixels and black marks opaque ones. The mask is
    // deselected again before it is deleted, because a selected bitmap cannot be.
    HBITMAP previous = SelectObject(dc, info.hbmMask);
    EXPECT_EQ(GetPixel(dc, 3, 0), RGB(255, 255, 255));  // transparent top row
    EXPECT_EQ(GetPixel(dc, 3, 1), RGB(0, 0, 0));
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    // The fixture closes windowResources at the end, so the usual file is made current again
    // first.
    SetCurrentResourceFile(resources);
}

// The mask has one bit for each pixel, the leftmost in the high bit, and a set bit stands for a
// zero pixel.
TEST_F(NativeWindowTest, IconMasksMarkZeroPixelsOfEightBitImagesOnly) {
    SetCurrentResourceFile(windowResources);  // the default colours of 8-bit images
    std::unique_ptr<ROffscreenBitmap> image(NewOffscreenBitmap());
    image->Allocate(8, 16, 2, false);
    int32_t rowBytes = 0;
    auto* pixels = static_cast<uint8_t*>(image->GetBaseAddress(&rowBytes));
    // Zeros at even x give the bits 10101010, so the first row becomes 0xAA, 0xAA.
    for (int x = 0; x < 16; ++x) pixels[x] = x % 2 == 0 ? 0 : 9;
    // The second row is reached through rowBytes, as a row may be longer than its 16 pixels. Its
    // zero half gives 0xFF and its half of ones gives 0x00.
    for (int x = 0; x < 16; ++x) pixels[rowBytes + x] = x < 8 ? 0 : 1;
    image->UnlockPixels();
    std::vector<uint8_t> mask;
    MakeIconMask(image.get(), &mask);
    EXPECT_EQ(mask, (std::vector<uint8_t>{0xAA, 0xAA, 0xFF, 0x00}));
    // MakeIconMask also changes the image: the pixels it marked go from 0 to 255, while others
    // such as the 9 are kept. The address is fetched again because the pixels were unlocked in
    // between.
    pixels = static_cast<uint8_t*>(image->GetBaseAddress(&rowBytes));
    EXPECT_EQ(pixels[0], 255);
    EXPECT_EQ(pixels[1], 9);
    image->UnlockPixels();

    // The pixels of a 32-bit image are not examined for zeros, so no bit of its mask is set.
    std::unique_ptr<ROffscreenBitmap> deep(NewOffscreenBitmap());
    deep->Allocate(32, 16, 3, false);
    MakeIconMask(deep.get(), &mask);
    EXPECT_EQ(mask, std::vector<uint8_t>(12, 0));
    SetCurrentResourceFile(resources);
}

}  // namespace
}  // namespace framework_test

#include "platform/palettes/RWinFloatingWindow.h"
#include "platform/windows/RWinWindowIterator.h"

namespace framework_test {
namespace {

// The palette comes first, then the client area, then the end. The hidden palette and the document
// window must not turn up.
TEST_F(NativeWindowTest, TheSnapIteratorGivesShownPalettesThenTheClientArea) {
    RWindow* palette = MakeNative(NativeWindowSpec::kFloating, {100, 120}, {50, 80});
    RWindow* hidden = MakeNative(NativeWindowSpec::kFloating, {300, 300}, {50, 80});
    RWindow* document = MakeNative(NativeWindowSpec::kDocument, {0, 0}, {50, 80});
    palette->Open();
    // Has a native window but is not shown, so the iterator has to skip it.
    hidden->CreateNativeWindow();
    document->Open();
    RWinWindowIterator iterator;
    ShortRect rect;
    ASSERT_TRUE(iterator.Next(&rect));
    // The palette's outer rectangle: its content with its own frame and caption.
    auto* floating = dynamic_cast<RWinFloatingWindow*>(RWinNativeWindow::LiveWindowAt(0));
    ASSERT_NE(floating, nullptr);
    // The palette's content on the screen as left, top, right, bottom: location {100, 120} with
    // size {50, 80}. OuterRectFromFrame then widens it in place by the frame and caption.
    RECT outer{120, 100, 200, 150};
    floating->OuterRectFromFrame(&outer);
    EXPECT_EQ(rect,
              (ShortRect{static_cast<int16_t>(outer.top), static_cast<int16_t>(outer.left),
                         static_cast<int16_t>(outer.bottom), static_cast<int16_t>(outer.right)}));
    ASSERT_TRUE(iterator.Next(&rect));
    // This local hides the fixture's window handle of the same name, hence the this-> in the next
    // lines.
    RECT client;
    GetClientRect(this->client, &client);
    POINT origin{0, 0};
    ClientToScreen(this->client, &origin);
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height, and
    // adding the origin gives screen coordinates.
    EXPECT_EQ(rect, (ShortRect{static_cast<int16_t>(origin.y), static_cast<int16_t>(origin.x),
                               static_cast<int16_t>(origin.y + client.bottom),
                               static_cast<int16_t>(origin.x + client.right)}));
    EXPECT_FALSE(iterator.Next(&rect));

    // A callback that answers false leaves out the palettes, but the client area is still given.
    RWinWindowIterator none([](RNativeWindowOwner*, void*) { return false; }, nullptr);
    ASSERT_TRUE(none.Next(&rect));
    EXPECT_FALSE(none.Next(&rect));
}

}  // namespace
}  // namespace framework_test

namespace framework_test {
namespace {

// The id of the added Float item. It lies below the system's own SC_ commands, which start at
// 0xF000, and keeps the low four bits clear, as Windows uses those itself in WM_SYSCOMMAND.
constexpr UINT kFloat = 0xE000;
// GetMenuItemID answers 0 for a separator, so item lists can be compared as plain numbers.
constexpr UINT kSeparator = 0;

std::vector<UINT> ItemsOf(HMENU menu) {
    std::vector<UINT> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) items.push_back(GetMenuItemID(menu, i));
    return items;
}

TEST_F(NativeWindowTest, AMovableDialogKeepsOnlyMoveAndClose) {
    RWindow* dialog = MakeNative(NativeWindowSpec::kMovableDialog, {0, 0}, {50, 50});
    dialog->Open();
    const std::vector<UINT> expected{SC_MOVE, kSeparator, SC_CLOSE};
    // FALSE asks for the window's current menu; TRUE would reset it to the standard one and undo
    // the changes being checked.
    EXPECT_EQ(ItemsOf(GetSystemMenu(HandleOf(dialog), FALSE)), expected);
}

// Of neighbouring separators one stays, and a separator at the end goes, even if that empties the
// menu. One at the start is kept as long as an item follows it.
TEST_F(NativeWindowTest, ExtraSeparatorsGoWhenLastOrDoubled) {
    struct Case {
        std::vector<UINT> before;
        std::vector<UINT> after;
    };
    const Case cases[] = {
        {{SC_MOVE, kSeparator, kSeparator, SC_CLOSE, kSeparator}, {SC_MOVE, kSeparator, SC_CLOSE}},
        {{SC_MOVE, kSeparator, kSeparator, kSeparator}, {SC_MOVE}},
        {{kSeparator, SC_CLOSE}, {kSeparator, SC_CLOSE}},
        {{kSeparator}, {}}};
    for (const Case& c : cases) {
        HMENU menu = CreatePopupMenu();
        for (UINT id : c.before)
            AppendMenuA(menu, id == kSeparator ? MF_SEPARATOR : MF_STRING, id, "item");
        RemoveExtraSeparators(menu);
        EXPECT_EQ(ItemsOf(menu), c.after);
        DestroyMenu(menu);
    }
}

// Asks for the system menu repeatedly, for a floatable window and for one that is not, and
// compares the complete item list.
TEST_F(NativeWindowTest, FloatableWindowsGetOneFloatItemBeforeMaximize) {
    for (bool floatable : {true, false}) {
        SCOPED_TRACE(floatable);
        RWindow* window = MakeNative(NativeWindowSpec::kDocument, {0, 0}, {50, 50});
        NativeWindowSpec spec = window->GetSpec();
        spec.floatable = floatable;
        window->SetSpec(spec);
        window->Open();
        auto* native = static_cast<RWinNativeWindow*>(window->GetNativeWindow());
        // The copy keeps each item's state.
        EnableMenuItem(GetSystemMenu(HandleOf(window), FALSE), SC_CLOSE, MF_GRAYED);
        HMENU menu = nullptr;
        // Repeated calls must not add a second Float item.
        for (int call = 0; call < 3; ++call) menu = native->GetSystemMenu();
        EXPECT_EQ(menu, GetSystemMenu(HandleOf(window), FALSE));
        std::vector<UINT> expected{SC_RESTORE, SC_MOVE,  SC_SIZE,    SC_MINIMIZE,  SC_MAXIMIZE,
                                   kSeparator, SC_CLOSE, kSeparator, SC_NEXTWINDOW};
        // Index 4 is the place of SC_MAXIMIZE, so Float goes between Minimize and Maximize.
        if (floatable) expected.insert(expected.begin() + 4, kFloat);
        EXPECT_EQ(ItemsOf(menu), expected);
        EXPECT_NE(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED, 0u);
        // Zeroed, so that a menu without the Float item leaves an empty string to compare.
        char text[16] = {};
        GetMenuStringA(menu, kFloat, text, sizeof(text), MF_BYCOMMAND);
        EXPECT_STREQ(text, floatable ? "&Float" : "");
    }
}

}  // namespace
}  // namespace framework_test
