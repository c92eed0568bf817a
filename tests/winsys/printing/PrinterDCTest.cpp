/*
 * Prints through device contexts made by CreateDCA and checks which printers open, what they
 * report and what a job leaves in the print folder. Settings such as the resolution and the folder
 * come from the profile, so tests write them before the step that depends on them. The last test
 * covers the raw data path, where bytes go to a pass-through printer and are read back from a
 * record.
 */
#include <cstring>
#include <fstream>
#include <iterator>

#include "tests/support/winsys/PrintTestSupport.h"
#include "winsys/control/PrintControl.h"

namespace {

using PrinterDCTest = PrintFolderTest;

// Opened as binary so no byte is translated; a file that cannot be opened gives an empty string.
std::string FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Runs a whole job in the order it needs: document, page, drawing, end of page, end of document.
// Gives EndDoc's result, or SP_ERROR from the first step that fails.
int PrintOnePage(HDC dc, const char* name) {
    DOCINFOA info{sizeof(DOCINFOA), name, nullptr, nullptr, 0};
    if (StartDocA(dc, &info) <= 0 || StartPage(dc) <= 0) return SP_ERROR;
    RECT box{10, 10, 40, 40};
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0));
    FillRect(dc, &box, brush);
    DeleteObject(brush);
    if (EndPage(dc) <= 0) return SP_ERROR;
    return EndDoc(dc);
}

TEST_F(PrinterDCTest, OnlyPrintersOfKnownDriversOpen) {
    EXPECT_NE(CreateDCA("WINSYS", "Winsys PDF", "FILE:", nullptr), nullptr);
    // "winspool" stands in for the driver's own name, and the port may then be left out; the
    // printer must still exist.
    EXPECT_NE(CreateDCA("winspool", "Winsys PDF", nullptr, nullptr), nullptr);
    EXPECT_EQ(CreateDCA("winspool", "Nobody's Printer", nullptr, nullptr), nullptr);
    EXPECT_EQ(CreateDCA("HPPCL5MS", "LaserJet", "LPT1:", nullptr), nullptr);
    EXPECT_EQ(CreateDCA("WINSYSPS", "PostScript", "FILE:", nullptr), nullptr);  // not installed

    // With no mode flags the call only tells how large a DEVMODEA the caller needs. The driver
    // that is not known answers -1.
    EXPECT_EQ(ExtDeviceMode(nullptr, "C:\\WINDOWS\\SYSTEM\\WINSYS.DRV", nullptr, "Winsys PDF",
                            "FILE:", nullptr, nullptr, 0),
              int(sizeof(DEVMODEA)));
    EXPECT_EQ(ExtDeviceMode(nullptr, "C:\\WINDOWS\\SYSTEM\\HPPCL5MS.DRV", nullptr, "LaserJet",
                            "LPT1:", nullptr, nullptr, 0),
              -1);
}

TEST_F(PrinterDCTest, CapabilitiesFollowResolutionPaperAndOrientation) {
    struct Case {
        const char* resolution;
        SHORT paper;
        SHORT orientation;
        int dpi, physicalWidth, physicalHeight, horzRes, horzSizeMm;
    };
    // Letter is 8.5 inches wide: at 300 dpi that is 2550 dots, less 75 on either side gives 2400,
    // or 8 inches, or 203 mm. The millimetres are cut, not rounded: 805 dots at 72 dpi are 283.99
    // mm and read 283. The last row asks for 5 dpi and gets 36.
    const Case cases[] = {
        {nullptr, DMPAPER_LETTER, DMORIENT_PORTRAIT, 300, 2550, 3300, 2400, 203},
        {"600", DMPAPER_A4, DMORIENT_PORTRAIT, 600, 4960, 7015, 4660, 197},
        {"72", DMPAPER_A4, DMORIENT_LANDSCAPE, 72, 841, 595, 805, 283},
        {"5", DMPAPER_LETTER, DMORIENT_PORTRAIT, 36, 306, 396, 288, 203},  // clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        // A null value removes the entry, so the first row tests the default of 300 dpi.
        WriteProfileStringA("Winsys PDF", "Resolution", c.resolution);
        DEVMODEA mode{};
        mode.dmFields = DM_PAPERSIZE | DM_ORIENTATION;
        mode.dmPaperSize = c.paper;
        mode.dmOrientation = c.orientation;
        HDC dc = CreateDCA("WINSYS", "Winsys PDF", "FILE:", &mode);
        ASSERT_NE(dc, nullptr);
        EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), c.dpi);
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), c.physicalWidth);
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), c.physicalHeight);
        EXPECT_EQ(GetDeviceCaps(dc, HORZRES), c.horzRes);
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), c.dpi / 4);
        EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), c.horzSizeMm);
        DeleteDC(dc);
    }
}

TEST_F(PrinterDCTest, EachJobWritesANewFileAndAFailedJobNone) {
    WriteProfileStringA("Winsys PDF", "Resolution", "72");
    HDC dc = CreateDCA("WINSYS", "Winsys PDF", "FILE:", nullptr);
    EXPECT_EQ(PrintOnePage(dc, "Print File"), 1);
    EXPECT_EQ(PrintOnePage(dc, "Print File"), 1);
    // A second job of the same name gets a number instead of overwriting the first. It stands
    // first here because a space sorts before a dot.
    EXPECT_EQ(Files(), (std::vector<std::string>{"Print File 2.pdf", "Print File.pdf"}));
    EXPECT_EQ(FileBytes(Path("Print File.pdf")).substr(0, 5), "%PDF-");

    // Aborted, or the DC deleted in the middle of a job: nothing stays behind.
    DOCINFOA info{sizeof(DOCINFOA), "Print File", nullptr, nullptr, 0};
    ASSERT_EQ(StartDocA(dc, &info), 1);
    StartPage(dc);
    EXPECT_EQ(AbortDoc(dc), 1);
    ASSERT_EQ(StartDocA(dc, &info), 1);
    DeleteDC(dc);
    // Still the two files from the finished jobs.
    EXPECT_EQ(Files().size(), 2u);

    // A document name that cannot name a file is not used as one.
    dc = CreateDCA("WINSYS", "Winsys PDF", "FILE:", nullptr);
    EXPECT_EQ(PrintOnePage(dc, "..\\..\\escape"), 1);
    EXPECT_EQ(Files().back(), "Untitled.pdf");

    WriteProfileStringA("winsys", "PrintFolder", "C:\\no\\such\\folder");
    // The folder is looked up when a job starts, so the DC already open meets the bad path. With
    // no job begun, StartPage fails too.
    EXPECT_EQ(StartDocA(dc, &info), SP_ERROR);
    EXPECT_EQ(StartPage(dc), SP_ERROR);
    DeleteDC(dc);
}

TEST_F(PrinterDCTest, PassThroughReachesOnlyThePassThroughDriver) {
    // The escape's number is passed as a 16-bit value by address, which is why it is copied into
    // an int16_t first.
    auto supports = [](HDC dc, int escape) {
        int16_t query = int16_t(escape);
        return Escape(dc, QUERYESCSUPPORT, sizeof query, reinterpret_cast<LPCSTR>(&query), nullptr);
    };
    HDC own = CreateDCA("WINSYS", "Winsys PDF", "FILE:", nullptr);
    EXPECT_EQ(supports(own, EPSPRINTING), 0);
    EXPECT_EQ(supports(own, QUERYESCSUPPORT), 1);
    DeleteDC(own);

    InstallPassThroughPrinter("PostScript");
    HDC dc = CreateDCA("winspool", "PostScript", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_NE(supports(dc, EPSPRINTING), 0);
    EXPECT_NE(supports(dc, PASSTHROUGH), 0);
    // The data starts with its length as a 16-bit number, low byte first: 3, then three bytes, 5
    // in all. The literal is split because "a", "b" and "c" would otherwise be read as further hex
    // digits.
    const char block[] =
        "\x03\x00"
        "abc";
    EXPECT_EQ(Escape(dc, PASSTHROUGH, 5, block, nullptr), 3);
    // Announces 9 bytes where only 3 follow. The call must fail and record nothing, so the count
    // below stays at one.
    const char overlong[] =
        "\x09\x00"
        "abc";
    EXPECT_EQ(Escape(dc, PASSTHROUGH, 5, overlong, nullptr), SP_ERROR);
    ASSERT_EQ(RecordedPassThroughBlocks().size(), 1u);
    EXPECT_EQ(RecordedPassThroughBlocks()[0], (std::vector<BYTE>{'a', 'b', 'c'}));
    DeleteDC(dc);
}

}  // namespace
