/*
 * Draws views into a window held in memory and compares the pixels or the order of journal
 * entries. The fixture gives the settings known colours, so that Row can turn pixels into letters
 * and a whole row can be compared with a string. Tests that depend on the look choose it with
 * SetLook before they draw, and refill native where old pixels would spoil the result. Points and
 * sizes are written vertical first, rectangles as top, left, bottom, right.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "foundation/utilities/UISettings.h"
#include "framework/drawers/BackgroundDrawers.h"
#include "framework/drawers/FrameDrawers.h"
#include "framework/drawers/LineDrawers.h"
#include "framework/drawers/SharedDrawers.h"
#include "framework/drawers/StateDrawers.h"
#include "framework/drawers/TextureDrawer.h"
#include "framework/views/ViewCodes.h"
#include "platform/bitmaps/RWinOffscreenBitmap.h"
#include "platform/ports/RWinGDPort.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "tests/support/foundation/FailureTestHelpers.h"

using namespace framework_test;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kFace = 0xC0C0C0;
constexpr uint32_t kShadow = 0x808080;
constexpr uint32_t kHighlight = 0xFF0000;

// Multiplying by 0x101 repeats the byte, so 0xC0 becomes 0xC0C0 and 0xFF becomes 0xFFFF, the full
// value.
RGB16 Wide(uint32_t color) {
    return {static_cast<uint16_t>((color >> 16 & 0xFF) * 0x101),
            static_cast<uint16_t>((color >> 8 & 0xFF) * 0x101),
            static_cast<uint16_t>((color & 0xFF) * 0x101)};
}

class DrawingTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        UISettings& settings = GetUISettings();
        settings.colors[0] = Wide(kFace);
        settings.colors[1] = Wide(kFace);
        settings.colors[2] = Wide(kHighlight);
        settings.colors[3] = Wide(kShadow);
        // Width comes first here, unlike in points: the window has 60 rows of 80 pixels.
        window = MakeWindow(80, 60);
        // The window just made is the last in the list.
        native = nativeWindows.back();
    }
    void TearDown() override {
        // Set VELMORA_FRAMEWORK_PNG to a folder to look at what each test drew.
        if (const char* folder = std::getenv("VELMORA_FRAMEWORK_PNG")) {
            const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
            // Written before the base TearDown, while the window can still be read.
            native->WritePng(std::string(folder) + "/" + test->name() + ".png");
        }
        FrameworkTest::TearDown();
        // Colours and look are global and would otherwise reach the next test.
        InitUISettings();
    }
    static void SetLook(bool threeD, bool modern) {
        GetUISettings().threeDLook = threeD ? 1 : 0;
        GetUISettings().modernShell = modern ? 1 : 0;
    }
    FillView* AddFillView(RView* superview, LongPoint location, LongPoint size,
                          uint32_t color = 0x0000FF) {
        auto* view = new FillView(color);
        RView::InitFromValues(view, nullptr, superview, location, size, 4, 4);
        return view;
    }
    // One row of pixels from x0 to x1 (excluded) at y: '#' black, '.' white, 'f' face,
    // 's' shadow, 'h' highlight, 'b' the fill views' blue, '?' anything else.
    std::string Row(int y, int x0, int x1) const {
        // One letter for each pixel, so position i in the string is pixel x0 + i.
        std::string row;
        for (int x = x0; x < x1; ++x) {
            const uint32_t c = native->At(x, y);
            row += c == kBlack       ? '#'
                   : c == kWhite     ? '.'
                   : c == kFace      ? 'f'
                   : c == kShadow    ? 's'
                   : c == kHighlight ? 'h'
                   : c == 0x0000FF   ? 'b'
                                     : '?';
        }
        return row;
    }

    TestWindow* window = nullptr;
    MemoryNativeWindow* native = nullptr;
};

TEST_F(DrawingTest, OutsideDrawersDrawAroundTheContentAndGrowItsArea) {
    SetLook(false, false);
    FillView* view = AddFillView(window, {10, 10}, {10, 10});
    view->AddDrawer(new RFrameDrawer, 95, false);
    window->Redraw();
    // The view covers 10 to 19 both ways, so the frame lies in rows and columns 9 and 20, outside
    // it.
    EXPECT_EQ(Row(9, 8, 22), ".############.");
    EXPECT_EQ(Row(10, 8, 22), ".#bbbbbbbbbb#.");
    EXPECT_EQ(Row(20, 8, 22), ".############.");

    // An update one pixel outside the extent redraws the frame in the flat look, two away
    // does not; in the 3D look two pixels do.
    struct Case {
        bool threeD;
        LongRect update;
        bool drawn;
    };
    const Case cases[] = {
        {false, {9, 0, 10, 80}, true},
        {false, {8, 0, 9, 80}, false},
        {true, {8, 0, 9, 80}, true},
        {true, {7, 0, 8, 80}, false},
    };
    for (const Case& c : cases) {
        SetLook(c.threeD, false);
        // Back to white, so that a frame pixel can only come from the update below. The pixel
        // checked lies in row 9 for the flat look and in row 8, the outer ring, for the 3D look.
        native->Fill(kWhite);
        window->DrawAll(c.update);
        EXPECT_EQ(native->At(c.threeD ? 8 : 9, 15) != kWhite, c.drawn)
            << c.threeD << " " << c.update.top;
    }
}

TEST_F(DrawingTest, DrawersRunInPositionOrderAroundTheContent) {
    std::vector<std::string> journal;
    FillView* view = AddFillView(window, {0, 0}, {10, 10});
    view->journal = &journal;
    view->AddDrawer(new JournalDrawer("after", &journal), 65, false);
    view->AddDrawer(new JournalDrawer("before", &journal), 63, false);
    view->AddDrawer(new JournalDrawer("same-1", &journal), 65, false);
    view->AddDrawer(new JournalDrawer("outside", &journal, false, 1), 120, false);
    window->SetActive(true);
    window->Redraw();
    // The drawer made for outside the content draws first in spite of its position of 120. The
    // others follow by position, with the view's own content between 63 and 65, and equal
    // positions keep the order of adding. Hilites come after the drawing and go strictly by
    // position.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"outside", "before", "view", "after", "same-1",
                                        "before 1>4", "after 1>4", "same-1 1>4", "outside 1>4"}));
}

TEST_F(DrawingTest, HiliteChangesReachDrawersInTheirOrder) {
    std::vector<std::string> journal;
    RView* view = AddFillView(window, {0, 0}, {10, 10});
    view->AddDrawer(new JournalDrawer("a", &journal), 10, false);
    view->AddDrawer(new JournalDrawer("b", &journal), 20, false);
    auto main = [&] { return view->FindDrawer(MakeCode("draw")); };
    ASSERT_NE(main(), nullptr);
    struct Case {
        uint8_t from, to;
        std::vector<std::string> heard;
    };
    // A rising state goes through the drawers by position and a falling one backwards, so that
    // what was put on last is taken off first: 2 to 4 is a then b, 4 to 2 is b then a. Equal
    // states send nothing.
    const Case cases[] = {
        {4, 2, {"b 4>2", "a 4>2"}},
        {4, 1, {"b 4>1", "a 4>1"}},
        {2, 1, {"b 2>1", "a 2>1"}},
        {1, 4, {"a 1>4", "b 1>4"}},
        {2, 4, {"a 2>4", "b 2>4"}},
        {1, 2, {"a 1>2", "b 1>2"}},
        {4, 4, {}},
        {2, 2, {}},
        {1, 1, {}},
    };
    for (const Case& c : cases) {
        journal.clear();
        view->SendHiliteChange({0, 0, 10, 10}, c.from, c.to);
        EXPECT_EQ(journal, c.heard) << int{c.from} << ">" << int{c.to};
    }
    journal.clear();
    window->Activate(true);
    // Activation is sent as a change from 2 to 4, deactivation as the way back.
    EXPECT_EQ(journal, (std::vector<std::string>{"a 2>4", "b 2>4"}));
    journal.clear();
    window->Activate(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"b 4>2", "a 4>2"}));
    // Inactive windows draw their drawers in the inactive state.
    journal.clear();
    window->Redraw();
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "a 1>2", "b 1>2"}));
}

TEST_F(DrawingTest, EraseLookupWalksUpTheTreeAndIsCached) {
    RView* outer = AddFillView(window, {0, 0}, {40, 40});
    RView* inner = AddFillView(outer, {5, 5}, {10, 10});
    RGB16 color;
    inner->GetEraseColor(&color);
    // White is the answer when no view up the tree has an erase drawer.
    EXPECT_EQ(color, (RGB16{0xFFFF, 0xFFFF, 0xFFFF}));
    EXPECT_EQ(inner->GetEraseDrawer(), nullptr);

    auto* white = new RWhiteDrawer;
    outer->AddDrawer(new RGrayDrawer, 30, false);
    // Added second but placed first, at 20 before 30, which shows that position decides.
    outer->AddDrawer(white, 20, false);
    EXPECT_EQ(inner->GetEraseDrawer(), white);
    inner->GetEraseColor(&color);
    EXPECT_EQ(color, (RGB16{0xFFFF, 0xFFFF, 0xFFFF}));
    // The lookup from inner is cached, so changing the list of outer has to invalidate it;
    // otherwise inner would still find the removed drawer.
    outer->RemoveDrawer(white, false);
    inner->GetEraseColor(&color);
    EXPECT_EQ(color, Wide(kFace));

    native->Fill(kBlack);
    inner->Focus(true);
    ShortRect area;
    inner->GetExtentInWindow(&area);
    inner->DrawBackground(area);
    // The 10 x 10 pixels of inner and nothing else of the black window.
    EXPECT_EQ(native->CountPixels(kFace, {0, 0, 60, 80}), 100);
    EXPECT_EQ(native->At(5, 5), kFace);
}

TEST_F(DrawingTest, LineDrawersInBothLooks) {
    struct Case {
        const char* name;
        // A function and not a drawer, so that a case gets a fresh object for its own view.
        RDrawer* (*make)();
        bool threeD, modern;
        int y;            // the row looked at
        const char* row;  // pixels 8 to 32 of it; the view spans 10 to 30
    };
    // The view covers rows 10 to 19 and columns 10 to 29. Flat lines stay in its columns or reach
    // one pixel past them, 3D lines reach two past each side, columns 8 to 31. The chiseled line
    // is shorter than the view: its highlight runs from column 14 to 23.
    const Case cases[] = {
        {"top", [] { return static_cast<RDrawer*>(new RLineTopDrawer); }, false, false, 10,
         "..####################.."},
        {"bottom", [] { return static_cast<RDrawer*>(new RLineBottomDrawer); }, false, false, 19,
         "..####################.."},
        {"3D top, flat", [] { return static_cast<RDrawer*>(new R3DLineTopDrawer); }, false, false,
         9, ".######################."},
        {"3D top, shadow", [] { return static_cast<RDrawer*>(new R3DLineTopDrawer); }, true, false,
         8, "ssssssssssssssssssssssss"},
        {"3D top, highlight", [] { return static_cast<RDrawer*>(new R3DLineTopDrawer); }, true,
         false, 9, "hhhhhhhhhhhhhhhhhhhhhhhh"},
        {"3D bottom, old look", [] { return static_cast<RDrawer*>(new R3DLineBottomDrawer); }, true,
         false, 21, "########################"},
        {"3D bottom, new look", [] { return static_cast<RDrawer*>(new R3DLineBottomDrawer); }, true,
         true, 20, "ssssssssssssssssssssssss"},
        {"chiseled, new look", [] { return static_cast<RDrawer*>(new RChiseledLineBottomDrawer); },
         true, true, 19, "......hhhhhhhhhh........"},
    };
    for (const Case& c : cases) {
        SetLook(c.threeD, c.modern);
        native->Fill(kWhite);
        RView* view = MakeView(window, {10, 10}, {10, 20});
        view->AddDrawer(c.make(), 95, false);
        window->Redraw();
        EXPECT_EQ(Row(c.y, 8, 32), c.row) << c.name;
        // Takes the line away as well, so that the next case does not draw it again.
        delete view;
    }
}

TEST_F(DrawingTest, FrameDrawersInBothLooks) {
    SetLook(true, true);
    RView* view = MakeView(window, {10, 10}, {10, 10});
    view->AddDrawer(new RFrameDrawer, 95, false);
    window->Redraw();
    // The sunken frame takes the two rings outside the view.
    EXPECT_NE(native->At(8, 15), kWhite);
    EXPECT_NE(native->At(9, 15), kWhite);
    EXPECT_EQ(native->At(10, 15), kWhite);
    EXPECT_EQ(native->At(7, 15), kWhite);

    SetLook(false, false);
    native->Fill(kWhite);
    RView* thin = MakeView(window, {30, 30}, {10, 10});
    thin->AddDrawer(new RClippedFrameDrawer, 95, false);
    window->Redraw();
    // The clipped frame lies inside the view, in columns 30 to 39, where the plain frame would
    // take 29 and 40.
    EXPECT_EQ(Row(30, 29, 41), ".##########.");
}

TEST_F(DrawingTest, BorderGreySurroundsTheSubviews) {
    RView* view = MakeView(window, {0, 0}, {20, 30});
    view->AddDrawer(new RBorderGrayDrawer, 30, false);
    // Covers rows 5 to 9 and columns 10 to 19. That area stays white, while rows 4 and 10 just
    // beside it are grey all across.
    MakeView(view, {5, 10}, {5, 10});
    window->Redraw();
    EXPECT_EQ(Row(4, 0, 31), "ffffffffffffffffffffffffffffff.");
    EXPECT_EQ(Row(5, 0, 31), "ffffffffff..........ffffffffff.");
    EXPECT_EQ(Row(10, 0, 31), "ffffffffffffffffffffffffffffff.");

    // Without subviews the whole view is filled.
    RView* empty = MakeView(window, {30, 40}, {10, 10});
    empty->AddDrawer(new RBorderGrayDrawer, 30, false);
    window->Redraw();
    EXPECT_EQ(native->CountPixels(kFace, {30, 40, 40, 50}), 100);
}

// A 4 x 4 picture whose pixel (x, y) has a colour of its own, drawn through a port.
uint32_t PictureColor(int x, int y) {
    // The row goes into the red byte and the column into the blue one, from 0x300030 at (0, 0) to
    // 0xC000C0 at (3, 3). No step overflows its byte, so the 16 colours differ, and none is black
    // or white.
    return uint32_t((y + 1) * 0x300000 + (x + 1) * 0x30);
}

ROffscreenBitmap* MakePicture() {
    ROffscreenBitmap* picture = NewOffscreenBitmap();
    picture->Allocate(32, 4, 4, false);
    RWinGDPort* port = NewWinGDPort();
    port->SetOffscreenTarget(picture, 0, 0);
    for (int16_t y = 0; y < 4; ++y) {
        for (int16_t x = 0; x < 4; ++x) {
            const RGB16 color = Wide(PictureColor(x, y));
            // A rectangle of one pixel.
            port->FillRectWithColor(
                {y, x, static_cast<int16_t>(y + 1), static_cast<int16_t>(x + 1)}, color.red,
                color.green, color.blue);
        }
    }
    // The picture is let go before the port is deleted, because it lives on with the caller.
    port->SetOffscreenTarget(nullptr, 0, 0);
    delete port;
    return picture;
}

TEST_F(DrawingTest, TexturesTileAlignedToTheRootEvenFromNegativeCoordinates) {
    // Neither 3 nor 5 is a multiple of 4, so tiling from the view's own corner would show as
    // mismatches. At {3, 5} the first pixel is x = 5, y = 3 and has to show picture pixel (1, 3).
    for (LongPoint location : {LongPoint{3, 5}, LongPoint{-3, -5}}) {
        native->Fill(kWhite);
        RView* view = MakeView(window, location, {30, 30});
        auto* texture = new RTextureDrawer;
        texture->SetPicture(MakePicture());
        view->AddDrawer(texture, 30, false);
        window->Redraw();
        int mismatches = 0;
        // Starts at 0 for the negative location: pixels left of or above the window cannot be
        // read, and % would give negative remainders there.
        for (int y = std::max(0, location.v); y < location.v + 30; ++y)
            for (int x = std::max(0, location.h); x < location.h + 30; ++x)
                mismatches += native->At(x, y) == PictureColor(x % 4, y % 4) ? 0 : 1;
        EXPECT_EQ(mismatches, 0) << location.v << "," << location.h;
        delete view;
    }
}

TEST_F(DrawingTest, TexturesWithoutAPictureDrawNothing) {
    RView* view = MakeView(window, {0, 0}, {30, 30});
    auto* bare = new RTextureDrawer;
    view->AddDrawer(bare, 30, false);
    window->Redraw();
    bare->SetPicture(NewOffscreenBitmap());  // never allocated: no width or height
    window->Redraw();
    EXPECT_EQ(native->CountPixels(kWhite, {0, 0, 60, 80}), 60 * 80);
    // Still counts as textured without a usable picture, and GetColor falls back to the face
    // colour.
    EXPECT_TRUE(bare->IsTextured());
    RGB16 color;
    bare->GetColor(&color);
    EXPECT_EQ(color, Wide(kFace));
}

// A view that paints nothing itself: with the erase flag its area is erased through the
// erase drawer above it before it draws; without it, the old pixels stay.
TEST_F(DrawingTest, TheEraseFlagErasesTheAreaBeforeTheViewDraws) {
    auto* outer = new RView;
    RView::InitFromValues(outer, nullptr, window, {0, 0}, {40, 40}, 4, 4);
    outer->AddDrawer(new RGrayDrawer, 30, false);
    auto* inner = new RView;
    RView::InitFromValues(inner, nullptr, outer, {5, 5}, {10, 10}, 4, 4);
    LongRect extent;
    inner->GetExtent(&extent);
    for (bool erase : {false, true}) {
        native->Fill(kBlack);
        inner->SetEraseFlag(erase);
        // Draws inner alone. The grey can therefore come only from the erase drawer of outer,
        // found by going up the tree, and fills the 10 x 10 pixels of inner.
        inner->DrawAll(extent);
        EXPECT_EQ(native->CountPixels(kFace, {0, 0, 60, 80}), erase ? 100 : 0) << erase;
        EXPECT_EQ(native->At(5, 5), erase ? kFace : kBlack) << erase;
    }
}

TEST_F(DrawingTest, AViewWithoutDrawersDrawsAsWithTheMainDrawerAlone) {
    FillView* plain = AddFillView(window, {0, 0}, {10, 10});
    FillView* listed = AddFillView(window, {20, 20}, {10, 10});
    auto* extra = new RDimDrawer;
    listed->AddDrawer(extra, 10, false);
    // The list goes with its last extra drawer, and the view is back to having none.
    listed->RemoveDrawer(extra, false);
    EXPECT_EQ(listed->GetDrawerListIfAny(), nullptr);
    // Asking for the list makes a new one. This view now draws through a list and plain without
    // one.
    listed->GetDrawerList();
    window->Redraw();
    EXPECT_EQ(native->CountPixels(0x0000FF, {0, 0, 10, 10}), 100);
    EXPECT_EQ(native->CountPixels(0x0000FF, {20, 20, 30, 30}), 100);
    // Counts the draws too, since content painted twice would look the same in the pixels.
    EXPECT_EQ(plain->drawn.size(), listed->drawn.size());
}

TEST_F(DrawingTest, GrowBoxDrawerRedrawsTheWindowsGrowBox) {
    RView* view = MakeView(window, {0, 0}, {10, 10});
    // A shared drawer, which is not freed with the view, so the second view below can use it as
    // well.
    view->AddDrawer(GetSharedDrawer(6), 10, false);
    view->SendHiliteChange({}, 1, 4);
    // The window has no grow box yet, so the same change is ignored here and redraws the box
    // further down.
    EXPECT_TRUE(native->growBoxes.empty());
    window->SetGrowBox(true);
    view->SendHiliteChange({}, 1, 4);
    // The 15 x 15 corner at the bottom right of the 60 x 80 window.
    EXPECT_EQ(native->growBoxes, (std::vector<ShortRect>{{45, 65, 60, 80}}));

    RView* loose = MakeView(nullptr, {0, 0}, {5, 5});
    roots.push_back(loose);
    loose->AddDrawer(GetSharedDrawer(6), 10, false);
    // A view outside any window has no window to ask for a grow box, and that raises a failure
    // instead of being skipped.
    EXPECT_EQ(RaisedCode([&] { loose->SendHiliteChange({}, 1, 4); }), kFailNullObject);
}

}  // namespace
