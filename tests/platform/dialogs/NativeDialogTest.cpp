/*
 * Tests that load dialog and alert templates from a resource file, show them as windows and check
 * what those windows hold and draw. The usual path is to load a template, show it modeless, find
 * its window through the template's address, force a paint and then read pixels from the window's
 * surface. Each test starts from a reset window system at 32 bits per pixel with two resource
 * files chained. The palette test swaps that screen for an 8-bit one, and the last test shows no
 * window because it checks failed loads.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/failure/Failure.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/utilities/UISettings.h"
#include "platform/bitmaps/RWinOffscreenBitmap.h"
#include "platform/dialogs/DialogItemClasses.h"
#include "platform/dialogs/DialogTemplate.h"
#include "platform/dialogs/RWinDialog.h"
#include "platform/palette/ScreenPalette.h"
#include "platform/ports/RWinGDPort.h"
#include "winsys/api/Windows.h"
#include "winsys/control/WindowHost.h"
#include "winsys/control/WinsysControl.h"
#include "winsys/gdi/PngWriter.h"
#include "winsys/gdi/SystemPalette.h"

namespace {

constexpr int16_t kColourDialog = 900;
constexpr int16_t kAlertWithoutItems = 901;
constexpr int16_t kPictureDialog = 910;

// Sets up the screen, the two item window classes and the resource files around each test, and
// offers lookups for windows and pixels. The ASSERT lines in SetUp stop a test whose resource
// files did not open.
class NativeDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWinsys();
        UseVirtualClock(1000);
        RegisterColoredStaticClass();
        RegisterPictureItemClass();
        SetScreenMode(32);
        InitScreenGraphics();
        // The program's data file lies behind, with the default colours of 8-bit pixels.
        dataFile_ = OpenResourceFile(VELMORA_DATA_FILE);
        ASSERT_NE(dataFile_, nullptr);
        file_ = OpenResourceFile((std::string(VELMORA_TEST_RESOURCES) + "/platform.rsrc").c_str());
        ASSERT_NE(file_, nullptr);
        // Links the data file behind the test file, so a resource missing from file_ can still be
        // found in dataFile_.
        file_->SetNextFile(dataFile_);
        SetCurrentResourceFile(file_);
    }
    // Undoes SetUp from the top down: drawing state goes first, then the screen mode, then the
    // files. The mode is set back explicitly because the palette test leaves the screen at 8 bits.
    void TearDown() override {
        DestroyAllOffscreens();
        FreePortGlobals();
        FreeScreenGraphics();
        SetScreenMode(32);
        CloseResourceFile(file_);
        CloseResourceFile(dataFile_);
        ResetWinsys();
    }

    // The window a modeless dialog template shows.
    static HWND ShownWindow(const DialogTemplate& dialog) {
        // Pairs the key with the result, since the enumeration callback has no captures and gets
        // just one LPARAM. The window stays null when nothing matches.
        std::pair<const void*, HWND> wanted{&dialog, nullptr};
        EnumWindows(
            [](HWND window, LPARAM data) {
                auto* found = reinterpret_cast<std::pair<const void*, HWND>*>(data);
                // The dialog window keeps the address of its template in its user data, which
                // tells it apart from other top-level windows.
                if (GetWindowLongPtrA(window, GWLP_USERDATA) ==
                    reinterpret_cast<LONG_PTR>(found->first))
                    found->second = window;
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&wanted));
        return wanted.second;
    }

    // A pixel of the dialog's surface, at a point of the item's own client area.
    static uint32_t PixelOfItem(HWND dialog, int item, int x, int y) {
        RECT dialogRect;
        GetWindowRect(dialog, &dialogRect);
        // The surface covers the whole dialog window, frame included, so the client point goes to
        // screen coordinates first and then loses the window's origin. With the dialog at (100,
        // 50) and the item's client origin at (110, 70), point (2, 0) is column 12 of row 20.
        POINT point{x, y};
        ClientToScreen(GetDlgItem(dialog, item), &point);
        const WindowSurface* surface = GetWindowSurface(dialog);
        return surface
            ->pixels[(point.y - dialogRect.top) * surface->width + point.x - dialogRect.left];
    }

    static std::string TextOf(HWND window) {
        char text[64] = {};
        // Text longer than 63 characters is cut to fit the buffer with its terminating zero.
        GetWindowTextA(window, text, sizeof text);
        return text;
    }

    // As a member it exists before SetUp runs and until after TearDown, so it spans both as well
    // as the test body.
    CatchFrame outermost_;
    RResourceFile* file_ = nullptr;
    RResourceFile* dataFile_ = nullptr;
};

TEST_F(NativeDialogTest, AModelessDialogShowsItsItemsWithTheirColours) {
    DialogTemplate dialog;
    dialog.LoadDialog(kColourDialog);
    const DialogDescription& description = dialog.Description();
    // Stops here on a wrong count, since items are indexed below. The vector counts from 0 and the
    // window's item numbers from 1, so items[2] is item 3.
    ASSERT_EQ(description.items.size(), 4u);
    EXPECT_EQ(description.title, "Colours");
    EXPECT_FALSE(description.items[0].hasColors) << "a button's colour entry is skipped";
    EXPECT_TRUE(description.items[2].hasColors);

    dialog.ShowModeless();
    EXPECT_TRUE(description.modal) << "the modal flag is set again";
    HWND window = ShownWindow(dialog);
    ASSERT_NE(window, nullptr);
    // Paints at once; the pixel checks below would otherwise read the surface before the items are
    // drawn.
    UpdateWindow(window);

    EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, 1))) << "modeless buttons start hidden";
    EXPECT_EQ(TextOf(GetDlgItem(window, 2)), "Keep");
    EXPECT_EQ(TextOf(GetDlgItem(window, 3)), "Red text");
    // Compares addresses: the control refers to the entry inside the description, so the template
    // must outlive its window.
    EXPECT_EQ(GetStaticItem(GetDlgItem(window, 3)), &description.items[2]);
    EXPECT_EQ(GetStaticItem(GetDlgItem(window, 2)), nullptr);

    // Red ink in the coloured text, none in the plain one.
    const auto redPixels = [window](int item) {
        RECT dialogRect, area;
        GetWindowRect(window, &dialogRect);
        GetWindowRect(GetDlgItem(window, item), &area);
        const WindowSurface* surface = GetWindowSurface(window);
        int count = 0;
        // Scans the item's rectangle in surface coordinates, right and bottom edges excluded. Only
        // pure red counts, so blended edge pixels are left out.
        for (int y = area.top - dialogRect.top; y < area.bottom - dialogRect.top; ++y)
            for (int x = area.left - dialogRect.left; x < area.right - dialogRect.left; ++x)
                if (surface->pixels[y * surface->width + x] == 0xFF0000u) ++count;
        return count;
    };
    EXPECT_GT(redPixels(3), 0);
    EXPECT_EQ(redPixels(4), 0);
    EXPECT_TRUE(WriteSurfacePng((::testing::TempDir() + "colour-dialog.png").c_str(),
                                *GetWindowSurface(window)));

    dialog.Close();
    EXPECT_FALSE(IsWindow(window));
}

// Items 1 to 4: the 'PICT' (white, red, green and blue columns, white transparent), a
// blue 'cicn', an icon with only its 'ICON' (black top-left corner), an icon of neither.
TEST_F(NativeDialogTest, PicturesAndIconsDrawTheirResources) {
    DialogTemplate dialog;
    dialog.LoadDialog(kPictureDialog);
    dialog.ShowModeless();
    HWND window = ShownWindow(dialog);
    ASSERT_NE(window, nullptr);
    UpdateWindow(window);
    // Item 4 has no picture to draw, so its corner gives the dialog's background, used below
    // wherever a pixel must stay untouched.
    const uint32_t face = PixelOfItem(window, 4, 0, 0);
    // A black background would make the black icon pixels of item 3 impossible to tell from
    // undrawn ones.
    EXPECT_NE(face, 0u);

    struct Case {
        int item, x, y;
        uint32_t expected;
    };
    // The samples at x = 8 and y = 2 of item 1 lie just outside the picture, and x = 4 of item 2
    // just outside the icon, so they show that neither is stretched over its item.
    const Case cases[] = {
        {1, 0, 0, face}, {1, 2, 0, 0xFF0000u}, {1, 5, 1, 0x00FF00u}, {1, 7, 1, 0x0000FFu},
        {1, 8, 0, face}, {1, 2, 2, face},      {2, 0, 0, 0x0000FFu}, {2, 3, 3, 0x0000FFu},
        {2, 4, 0, face}, {3, 0, 0, 0u},        {3, 1, 1, 0u},        {4, 10, 10, face},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PixelOfItem(window, c.item, c.x, c.y), c.expected)
            << "item " << c.item << " at " << c.x << "," << c.y;
    EXPECT_TRUE(WriteSurfacePng((::testing::TempDir() + "picture-dialog.png").c_str(),
                                *GetWindowSurface(window)));
    dialog.Close();
}

// The 3D look frames a dialog without a modal frame: a highlight line inside the black
// outline, along the top and the left.
TEST_F(NativeDialogTest, TheThreeDLookFramesModelessDialogs) {
    // Runs without the look first, which proves that the checked pixel does not have the highlight
    // colour anyway.
    for (const uint8_t look : {0, 1}) {
        SCOPED_TRACE(static_cast<int>(look));
        GetUISettings().threeDLook = look;
        DialogTemplate dialog;
        dialog.LoadDialog(kPictureDialog);
        dialog.ShowModeless();
        HWND window = ShownWindow(dialog);
        ASSERT_NE(window, nullptr);
        UpdateWindow(window);
        const WindowSurface* surface = GetWindowSurface(window);
        // Row 1, column 1: the first pixel inside the outline that runs along row 0 and column 0.
        const uint32_t inside = surface->pixels[surface->width + 1];
        const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
        // A COLORREF keeps red in its low byte while the surface keeps it in bits 16 to 23, so the
        // bytes are swapped: 0x102030 becomes 0x302010.
        const uint32_t framed = uint32_t(GetRValue(highlight)) << 16 |
                                uint32_t(GetGValue(highlight)) << 8 | GetBValue(highlight);
        EXPECT_EQ(inside == framed, look != 0) << std::hex << inside;
        dialog.Close();
    }
    // The setting is global and would otherwise carry over into later tests.
    GetUISettings().threeDLook = 0;
}

// On a palette screen the dialog realises the palette and repaints, unless it caused the
// change itself.
TEST_F(NativeDialogTest, DialogsRealizeTheScreenPalette) {
    // The fixture built the screen graphics for 32 bits, so they are freed and built again around
    // the mode change.
    FreeScreenGraphics();
    SetScreenMode(8);
    InitScreenGraphics();
    DialogTemplate dialog;
    dialog.LoadDialog(kColourDialog);
    dialog.ShowModeless();
    HWND window = ShownWindow(dialog);
    ASSERT_NE(window, nullptr);
    const auto repaints = [window](UINT message, HWND cause) {
        // Empties the update region first, so any region found after the message was caused by
        // that message.
        UpdateWindow(window);
        SendMessageA(window, message, reinterpret_cast<WPARAM>(cause), 0);
        RECT update{};
        return GetUpdateRect(window, &update, FALSE) != FALSE;
    };
    EXPECT_TRUE(repaints(WM_QUERYNEWPALETTE, nullptr));
    EXPECT_TRUE(repaints(WM_PALETTECHANGED, GetDesktopWindow()));
    // The window that realised the palette gets this message too; answering it with another
    // realisation could go on without end.
    EXPECT_FALSE(repaints(WM_PALETTECHANGED, window));
    dialog.Close();
}

// A missing dialog raises a failure, while a missing alert just stays unloaded. An alert that
// exists but lacks its item list raises again.
TEST_F(NativeDialogTest, MissingResourcesFailOrLeaveTheAlertUnloaded) {
    DialogTemplate dialog;
    const std::optional<CaughtFailure> failure = CatchFailure([&] { dialog.LoadDialog(1); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code, kFailNullObject);

    DialogTemplate alert;
    alert.LoadAlert(1);
    EXPECT_FALSE(alert.IsLoaded());
    // Running an unloaded alert returns 0 right away instead of waiting for a button.
    EXPECT_EQ(alert.RunModal(), 0);

    // An alert whose item list is missing.
    DialogTemplate itemless;
    const std::optional<CaughtFailure> missing =
        CatchFailure([&] { itemless.LoadAlert(kAlertWithoutItems); });
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->code, kFailNullObject);
}

}  // namespace
