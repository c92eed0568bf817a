/*
 * Runs PrintDlgA with answers queued beforehand and checks the record it fills in: the printer's
 * DC, its names and its settings. An answer is a function that gets the dialog's window, may work
 * its controls and returns true to accept. A hook writes the messages it sees to a shared log,
 * which shows the course of the dialog.
 */
#include <string>
#include <vector>

#include "tests/support/winsys/PrintTestSupport.h"
#include "winsys/control/PrintControl.h"

namespace {

std::vector<std::string> hookLog;

// Commands are logged as control id, slash, notification code. Returning 0 leaves the message to
// the dialog's own handling.
UINT_PTR LoggingHook(HWND, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) hookLog.push_back("init");
    if (message == WM_COMMAND)
        hookLog.push_back(std::to_string(LOWORD(wParam)) + "/" + std::to_string(HIWORD(wParam)));
    return 0;
}

class PrintDialogTest : public PrintFolderTest {
protected:
    void SetUp() override {
        PrintFolderTest::SetUp();
        hookLog.clear();
        record_.lStructSize = sizeof(PRINTDLGA);
        record_.Flags = PD_RETURNDC | PD_ENABLEPRINTHOOK;
        record_.lpfnPrintHook = LoggingHook;
    }
    // The handles left in the record belong to the caller. A cancelled dialog leaves them null,
    // hence the checks.
    void TearDown() override {
        if (record_.hDC) DeleteDC(record_.hDC);
        if (record_.hDevMode) GlobalFree(record_.hDevMode);
        if (record_.hDevNames) GlobalFree(record_.hDevNames);
        PrintFolderTest::TearDown();
    }
    // The offset counts characters from the start of the DEVNAMES block, so it is added to a char
    // pointer. The name is copied out before the block is unlocked.
    std::string DeviceName() {
        auto names = static_cast<const char*>(GlobalLock(record_.hDevNames));
        std::string device = names + reinterpret_cast<const DEVNAMES*>(names)->wDeviceOffset;
        GlobalUnlock(record_.hDevNames);
        return device;
    }
    PRINTDLGA record_{};
};

TEST_F(PrintDialogTest, WithoutAnAnswerTheDialogIsCancelled) {
    EXPECT_FALSE(PrintDlgA(&record_));
    EXPECT_EQ(ShownPrintDialogCount(), 1);
    // With no answer queued the dialog ends as if Cancel had been pressed: 2 is IDCANCEL.
    EXPECT_EQ(hookLog, (std::vector<std::string>{"init", "2/0"}));
    EXPECT_EQ(record_.hDC, nullptr);
    EXPECT_EQ(record_.hDevMode, nullptr);
}

TEST_F(PrintDialogTest, AChosenPrinterComesBackWithItsSettingsAndDC) {
    InstallPassThroughPrinter("PostScript");
    QueuePrintDialogAnswer([](HWND dialog) {
        HWND combo = GetWindow(dialog, GW_CHILD);
        EXPECT_EQ(GetWindowLongPtrA(combo, GWLP_ID), cmb4);
        SetWindowTextA(combo, "PostScript");
        // Setting the text from code does not notify the dialog, so the selection is announced by
        // hand.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(cmb4, CBN_SELENDOK), LPARAM(combo));
        return true;
    });
    ASSERT_TRUE(PrintDlgA(&record_));
    // 1139 is cmb4 and 9 is CBN_SELENDOK; 1 is IDOK, which follows from the answer returning true.
    EXPECT_EQ(hookLog, (std::vector<std::string>{"init", "1139/9", "1/0"}));
    EXPECT_EQ(DeviceName(), "PostScript");
    ASSERT_NE(record_.hDC, nullptr);
    int16_t query = EPSPRINTING;
    EXPECT_NE(Escape(record_.hDC, QUERYESCSUPPORT, 2, reinterpret_cast<LPCSTR>(&query), nullptr),
              0);
}

TEST_F(PrintDialogTest, SetupKeepsTheCallersPaperAndSkipsTheHook) {
    // The hook flag stays set, so the empty log below shows that setup passes the hook over.
    record_.Flags |= PD_PRINTSETUP;
    record_.hDevMode = GlobalAlloc(GHND, sizeof(DEVMODEA));
    auto mode = static_cast<DEVMODEA*>(GlobalLock(record_.hDevMode));
    // GHND memory starts zeroed, and dmFields marks the orientation as the one member that counts.
    mode->dmFields = DM_ORIENTATION;
    mode->dmOrientation = DMORIENT_LANDSCAPE;
    GlobalUnlock(record_.hDevMode);
    QueuePrintDialogAnswer([](HWND) { return true; });
    ASSERT_TRUE(PrintDlgA(&record_));
    EXPECT_TRUE(hookLog.empty());
    EXPECT_EQ(DeviceName(), "Winsys PDF");
    mode = static_cast<DEVMODEA*>(GlobalLock(record_.hDevMode));
    EXPECT_EQ(mode->dmOrientation, DMORIENT_LANDSCAPE);
    GlobalUnlock(record_.hDevMode);
    EXPECT_GT(GetDeviceCaps(record_.hDC, PHYSICALWIDTH),
              GetDeviceCaps(record_.hDC, PHYSICALHEIGHT));
}

}  // namespace
