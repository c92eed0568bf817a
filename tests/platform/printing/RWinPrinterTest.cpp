/*
 * Follows a printer's settings from the system profile through the print dialogs to the values the
 * program reads. Dialogs are answered by the test: an answer is queued first, then the dialog is
 * opened, and without an answer it counts as cancelled. A queued answer can also be a function
 * that runs while the dialog is open, which is how the rasterize pane is operated through window
 * messages. Paper sizes and printable areas are compared as raw fixed-point numbers in points,
 * with 16 bits of fraction.
 */
#include <cstring>
#include <string>
#include <vector>

#include "foundation/failure/Failure.h"
#include "platform/printing/PaperSizes.h"
#include "tests/support/platform/PrinterTestSupport.h"
#include "winsys/control/WinsysControl.h"

namespace {

TEST_F(PrinterTest, WithoutAPrinterThereIsNothingToPrintTo) {
    // The device entry has the form name, driver, port. The last string names the PDF printer but
    // lacks the other two parts, so it does not count as a printer.
    for (const char* device : {"LaserJet,HPPCL5MS,LPT1:", "", "Winsys PDF"}) {
        SCOPED_TRACE(device);
        WriteProfileStringA("windows", "device", device);
        EXPECT_FALSE(MakePrinter()->HasPrinter());
    }
    WriteProfileStringA("windows", "device", "Winsys PDF,WINSYS,FILE:");
    auto printer = MakePrinter();
    EXPECT_TRUE(printer->HasPrinter());
    EXPECT_GT(printer->GetSystemDiskFreeSpace(), 0u);
}

// The start value is the smaller of the device's dpi and 200, while the device capability still
// reports the full dpi.
TEST_F(PrinterTest, TheRasterizeResolutionStartsAtThePrintersButNotAbove200) {
    const std::pair<int, int16_t> cases[] = {{600, 200}, {200, 200}, {72, 72}};
    for (auto [dpi, expected] : cases) {
        SetResolution("Winsys PDF", dpi);
        auto printer = MakePrinter();
        EXPECT_EQ(printer->GetRasterizeResolution(), expected) << dpi;
        EXPECT_EQ(printer->GetDeviceCapability(), dpi);
    }
}

TEST_F(PrinterTest, ResolutionChoicesStopAtTheMaximum) {
    using Choices = std::vector<int16_t>;
    // The fixed steps below the maximum come first and the maximum closes the list, so 360
    // replaces 600, and 600 itself is listed once. A maximum of 0 gives no choices.
    EXPECT_EQ(ResolutionChoices(360), (Choices{72, 200, 300, 360}));
    EXPECT_EQ(ResolutionChoices(600), (Choices{72, 200, 300, 600}));
    EXPECT_EQ(ResolutionChoices(1200), (Choices{72, 200, 300, 600, 1200}));
    EXPECT_EQ(ResolutionChoices(100), (Choices{72, 100}));
    EXPECT_EQ(ResolutionChoices(0), Choices{});

    // Zero, empty text, letters and numbers above the maximum turn into the maximum; 150 lies
    // within the range and stays, though it is not in the list of choices.
    const std::pair<const char*, int16_t> typed[] = {{"0", 360},   {"900", 360}, {"", 360},
                                                     {"abc", 360}, {"150", 150}, {"360", 360}};
    for (auto [text, expected] : typed) EXPECT_EQ(CheckedResolution(text, 360), expected) << text;
}

TEST_F(PrinterTest, PaperSizesFollowTheDeviceMode) {
    // The fields mask tells which of the other members count. Expected sizes have the whole points
    // in the upper 16 bits: 0x2640000 is 0x264 = 612 points, or 8.5 inches, and 0x3180000 is 792.
    // Custom sizes come in tenths of a millimetre, so 2100 by 2970 gives the same result as paper
    // 9. A scale of 50 percent doubles the size to just under 1224 points, and a scale of 1
    // percent would exceed the range, so it stops at 32767.
    struct Case {
        DWORD fields;
        SHORT paper, width, length, orientation, scale;
        int32_t expectedWidth, expectedHeight;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, 0x2640000, 0x3180000},
        {DM_PAPERSIZE, 9, 0, 0, 0, 0, 0x2534600, 0x349E300},
        {DM_PAPERSIZE | DM_ORIENTATION, 9, 0, 0, DMORIENT_LANDSCAPE, 0, 0x349E300, 0x2534600},
        {DM_PAPERSIZE, 39, 0, 0, 0, 0, 0x42F0000, 0x3180000},
        {DM_PAPERSIZE, 25, 0, 0, 0, 0, 0x2640000, 0x3180000},  // no size: the default
        {DM_PAPERSIZE, 42, 0, 0, 0, 0, 0x2640000, 0x3180000},
        {DM_PAPERWIDTH | DM_PAPERLENGTH, 0, 2100, 2970, 0, 0, 0x2534600, 0x349E300},
        {DM_PAPERWIDTH, 0, 2100, 0, 0, 0, 0x2640000, 0x3180000},  // needs both
        {DM_PAPERSIZE | DM_SCALE, 1, 0, 0, 0, 50, 0x4C7FFC0, 0x62FFFE8},
        {DM_PAPERSIZE | DM_SCALE, 1, 0, 0, 0, 0, 0x2640000, 0x3180000},     // no scale
        {DM_PAPERSIZE | DM_SCALE, 29, 0, 0, 0, 1, 0x7FFF0000, 0x7FFF0000},  // stops at the top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.paper << " " << c.scale);
        DEVMODEA mode{};
        mode.dmFields = c.fields;
        mode.dmPaperSize = c.paper;
        mode.dmPaperWidth = c.width;
        mode.dmPaperLength = c.length;
        mode.dmOrientation = c.orientation;
        mode.dmScale = c.scale;
        FixedNumber width, height;
        PaperSizeOfMode(mode, &width, &height);
        EXPECT_EQ(width.raw, c.expectedWidth);
        EXPECT_EQ(height.raw, c.expectedHeight);
    }
}

TEST_F(PrinterTest, PrintableRectanglesComeFromTheChosenSettings) {
    auto printer = MakePrinter();
    FixedNumber rect[4];
    EXPECT_EQ(printer->GetPrintableRect(rect), 0) << "no settings before a dialog";
    FixedNumber width, height;
    // Before a dialog there is no printable area, but the paper size already falls back to 612
    // points.
    printer->GetPaperSize(&width, &height);
    EXPECT_EQ(width.raw, 0x2640000);

    Confirm();
    ASSERT_TRUE(printer->PrintSetupDialog());
    ASSERT_EQ(printer->GetPrintableRect(rect), 1);
    // The order is top, left, bottom, right: about 19.0, 18.3, 773.0 and 593.7 points, within a
    // page of 612 by 792.
    EXPECT_EQ(std::vector<int32_t>({rect[0], rect[1], rect[2], rect[3]}),
              std::vector<int32_t>({1245067, 1198530, 50659446, 38909504}));

    // A4 in landscape: the printable area turns with the paper.
    printer->SetLandscape(true);
    // The pointer is valid only while the block is locked, and the block is unlocked before the
    // next dialog uses it.
    auto mode = static_cast<DEVMODEA*>(GlobalLock(printer->DialogRecord().hDevMode));
    // The paper number counts only when its bit in dmFields is set.
    mode->dmFields |= DM_PAPERSIZE;
    mode->dmPaperSize = DMPAPER_A4;
    GlobalUnlock(printer->DialogRecord().hDevMode);
    // The earlier answer was used up by the first dialog, so the second one needs its own.
    Confirm();
    ASSERT_TRUE(printer->PrintSetupDialog());
    EXPECT_TRUE(printer->IsLandscape());
    printer->GetPaperSize(&width, &height);
    EXPECT_EQ(width.raw, 0x349E300);
    EXPECT_EQ(height.raw, 0x2534600);
    ASSERT_EQ(printer->GetPrintableRect(rect), 1);
    // In points this is about 18.4, 18.4, 576.8 and 823.5, so the right edge now lies beyond the
    // bottom one, as on a sheet 841.9 wide and 595.3 high.
    EXPECT_EQ(std::vector<int32_t>({rect[0], rect[1], rect[2], rect[3]}),
              std::vector<int32_t>({1207739, 1207840, 37804103, 53966050}));
}

TEST_F(PrinterTest, ACancelledDialogStartsNoJob) {
    auto printer = MakePrinter();
    // No answer was queued, so the dialog is cancelled. StartJob then has no device context to
    // work with and fails with -36, leaving neither a port nor a file.
    EXPECT_FALSE(printer->PrintDialog());
    EXPECT_EQ(printer->DialogRecord().hDC, nullptr);
    EXPECT_EQ(printer->DialogRecord().hDevMode, nullptr) << "the block made for the dialog goes";
    auto failure = CatchFailure([&] { printer->StartJob(); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code, -36);
    EXPECT_EQ(printer->GetJobPort(), nullptr);
    EXPECT_TRUE(Files().empty());
}

// The pane's controls as the user sees them.
std::vector<std::string> ComboChoices(HWND combo) {
    std::vector<std::string> choices;
    for (LRESULT i = 0; i < SendMessageA(combo, CB_GETCOUNT, 0, 0); ++i) {
        // CB_GETLBTEXT is given no buffer size, so entries must be shorter than 16 characters; the
        // resolutions listed here are.
        char text[16] = {};
        SendMessageA(combo, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
        choices.push_back(text);
    }
    return choices;
}

std::string TextOf(HWND window) {
    char text[32] = {};
    // Longer texts are cut to 31 characters; the longest label compared here has 25.
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// Typed into the focused field, then the focus moves on to the check box.
void TypeAndLeave(HWND field, HWND next, const char* typed) {
    SetFocus(field);
    // A combo box passes the focus to its edit field, so GetFocus finds the window that takes the
    // text. Selecting everything makes the typed characters replace the old number.
    SendMessageA(GetFocus(), EM_SETSEL, 0, -1);
    for (const char* c = typed; *c; ++c) InjectCharacter(BYTE(*c));
    MSG message;
    // The queue must be emptied before the focus moves, or the characters would not yet be in the
    // field when it is left and its number is checked.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    SetFocus(next);
}

TEST_F(PrinterTest, TheRasterizePaneOffersTheChosenPrintersResolutions) {
    SetResolution("Winsys PDF", 360);
    InstallPassThroughPrinter("Draft");
    SetResolution("Draft", 150);
    auto printer = MakePrinter();
    printer->SetShowRasterizeOption(true);
    // The printer object keeps its owner; the answer function only borrows it and runs inside
    // PrintDialog, while the printer still exists.
    RWinPrinter* seen = printer.get();
    QueuePrintDialogAnswer([seen](HWND dialog) {
        HWND pane = seen->OptionsPane();
        EXPECT_NE(pane, nullptr);
        EXPECT_EQ(GetParent(pane), dialog);
        EXPECT_EQ(GetWindowLongA(pane, GWL_STYLE) & (WS_CHILD | WS_CAPTION), LONG(WS_CHILD));
        RECT client, placed;
        GetClientRect(dialog, &client);
        GetWindowRect(pane, &placed);
        // Converts from screen to dialog client coordinates, treating the RECT as two points;
        // without this the edges could not be compared with the client area.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&placed), 2);
        EXPECT_EQ(placed.left, 0);
        EXPECT_EQ(placed.bottom, client.bottom);

        HWND box = GetDlgItem(pane, 1040);
        HWND combo = GetDlgItem(pane, 1041);
        EXPECT_EQ(TextOf(box), "Rasterize Before Printing");
        EXPECT_EQ(TextOf(GetDlgItem(pane, 1050)), "dpi");
        // CBS_DROPDOWNLIST covers the bits of the combo box type. Finding only CBS_DROPDOWN among
        // them means that the field can be typed into.
        EXPECT_EQ(GetWindowLongA(combo, GWL_STYLE) & CBS_DROPDOWNLIST, LONG(CBS_DROPDOWN));
        EXPECT_TRUE(SendMessageA(combo, CB_GETEXTENDEDUI, 0, 0));
        EXPECT_EQ(ComboChoices(combo), (std::vector<std::string>{"72", "200", "300", "360"}));
        // The opened list has room for every choice.
        RECT field, dropped;
        GetWindowRect(combo, &field);
        SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, LPARAM(&dropped));
        const LRESULT itemHeight = SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0);
        // Four choices need four item heights, plus 2 pixels for the list's borders.
        EXPECT_EQ(dropped.bottom - field.bottom, 4 * itemHeight + 2);
        EXPECT_EQ(IsDlgButtonChecked(pane, 1040), UINT(BST_UNCHECKED));
        EXPECT_FALSE(IsWindowEnabled(combo));
        EXPECT_EQ(TextOf(combo), "200");

        // BM_CLICK acts like a click by the user: the box becomes checked and its parent is
        // notified, which enables the field.
        SendMessageA(box, BM_CLICK, 0, 0);
        EXPECT_TRUE(IsWindowEnabled(combo));
        // 36000 does not fit in an int16_t, yet it has to end at the maximum of 360 just as 900
        // does.
        const std::pair<const char*, const char*> typed[] = {
            {"0", "360"}, {"900", "360"}, {"150", "150"}, {"36000", "360"}};
        for (auto [keys, shown] : typed) {
            TypeAndLeave(combo, box, keys);
            EXPECT_EQ(TextOf(combo), shown) << keys;
        }
        // A printer of lower resolution lowers the number.
        TypeAndLeave(combo, box, "300");
        HWND printers = GetDlgItem(dialog, cmb4);
        SetWindowTextA(printers, "Draft");
        // Setting the text by program sends no selection notice, so the message a user's choice
        // would cause is sent by hand. The pane then rebuilds its list for 150 dpi and lowers the
        // 300 typed before.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(cmb4, CBN_SELENDOK), LPARAM(printers));
        EXPECT_EQ(ComboChoices(combo), (std::vector<std::string>{"72", "150"}));
        EXPECT_EQ(TextOf(combo), "150");
        return true;
    });
    ASSERT_TRUE(printer->PrintDialog());
    // The choices made in the pane outlive it: the printer keeps the checked box and 150 dpi,
    // while the pane's handle is null again once the dialog has closed.
    EXPECT_TRUE(printer->RasterizeBeforePrinting());
    EXPECT_EQ(printer->GetRasterizeResolution(), 150);
    EXPECT_EQ(printer->OptionsPane(), nullptr);
}

}  // namespace
