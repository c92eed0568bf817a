/*
 * Prints through the PDF printer and a pass-through printer and examines what comes out. For a
 * page, the job's port is drawn on, the job is ended, pdftoppm renders the PDF, and each pixel is
 * compared with a function that computes its expected colour. For escape data, the recorded blocks
 * are joined and compared with the bytes written. In each test the dialog has to be confirmed
 * before the job starts, and the output is examined after EndJob.
 */
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <utility>

#include "foundation/streams/RStream.h"
#include "platform/ports/RGDPort.h"
#include "tests/support/platform/PrinterTestSupport.h"

namespace {

// Holds three bytes per pixel, row by row from the top. At does no range check, so callers must
// stay within width and height.
struct Raster {
    int width = 0;
    int height = 0;
    std::string rgb;
    uint32_t At(int x, int y) const {
        // In an image 612 wide, pixel (1, 2) starts at (2 * 612 + 1) * 3 = 3675. The casts to
        // uint8_t keep a signed char from spreading its sign bit over the other channels.
        size_t at = (size_t(y) * width + x) * 3;
        return uint32_t(uint8_t(rgb[at])) << 16 | uint32_t(uint8_t(rgb[at + 1])) << 8 |
               uint8_t(rgb[at + 2]);
    }
};

// The binary PPM that pdftoppm writes.
Raster ReadPpm(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string magic;
    int maximum = 0;
    Raster raster;
    file >> magic >> raster.width >> raster.height >> maximum;
    // Extraction stops right after the maximum; the single whitespace byte that follows must be
    // skipped, or it would count as pixel data and the size check would fail.
    file.get();
    raster.rgb.assign(std::istreambuf_iterator<char>(file), {});
    // A missing, cut off or different file gives an empty raster, so the caller's check of the
    // width fails before a pixel is read.
    if (magic != "P6" || maximum != 255 ||
        raster.rgb.size() != size_t(raster.width) * raster.height * 3)
        return {};
    return raster;
}

// Compares channel by channel with a slack of 2. Between white and red, 0xFF8080 passes, while
// 0x808080 fails because its red lies below 0xFF - 2.
bool Between(uint32_t value, uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16}) {
        int v = (value >> shift) & 0xFF, low = (a >> shift) & 0xFF, high = (b >> shift) & 0xFF;
        if (low > high) std::swap(low, high);
        if (v < low - 2 || v > high + 2) return false;
    }
    return true;
}

// The renderer blends the pixels along an image's edges: a pixel may lie between its own
// colour and a neighbour's.
template <typename Expected>
bool MatchesNearby(uint32_t value, int x, int y, Expected expected) {
    // The neighbours include the pixel itself, so an exact match passes. At the page edge expected
    // is asked for coordinates one step outside, which is why it must be defined there as well.
    uint32_t own = expected(x, y);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (Between(value, own, expected(x + dx, y + dy))) return true;
    return false;
}

bool HavePdfToPpm() {
    return std::system("command -v pdftoppm > /dev/null 2>&1") == 0;
}

TEST_F(PrinterTest, AJobsFileShowsThePageThePortDrew) {
    if (!HavePdfToPpm()) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    // The printer and pdftoppm both work at 72 dpi, so one unit on the port becomes one pixel and
    // a page of 8.5 by 11 inches becomes 612 by 792.
    SetResolution("Winsys PDF", 72);
    auto printer = MakePrinter();
    Confirm();
    ASSERT_TRUE(printer->PrintDialog());
    RGDPort* port = printer->StartJob();
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(printer->GetJobPort(), port);
    port->FillRectWithColor(ShortRect{10, 20, 40, 60}, 0xFFFF, 0, 0);
    port->FillRectWithColor(ShortRect{100, 100, 130, 110}, 0, 0, 0xFFFF);
    printer->EndJob();
    EXPECT_EQ(printer->GetJobPort(), nullptr);
    ASSERT_EQ(Files(), std::vector<std::string>{"Print File.pdf"});

    // The quotes keep the spaces in the file name from splitting the argument. pdftoppm adds the
    // page number and extension to the given prefix.
    std::string command = "pdftoppm -r 72 '" + Path("Print File.pdf") + "' '" + Path("page") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    Raster page = ReadPpm(Path("page-1.ppm"));
    ASSERT_EQ(page.width, 612);
    ASSERT_EQ(page.height, 792);
    // The printable area starts a quarter inch (18 pixels) in from the paper's edges.
    auto expected = [](int x, int y) -> uint32_t {
        // Moves from paper to printable area: paper pixel (38, 28) gives h = 20 and v = 10, the
        // first red one.
        int h = x - 18, v = y - 18;
        if (v >= 10 && v < 40 && h >= 20 && h < 60) return 0xFF0000;
        if (v >= 100 && v < 130 && h >= 100 && h < 110) return 0x0000FF;
        return 0xFFFFFF;
    };
    // Counting gives one failure for the page instead of up to 612 * 792 = 484704 messages.
    int wrong = 0;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) wrong += !MatchesNearby(page.At(x, y), x, y, expected);
    EXPECT_EQ(wrong, 0);
}

TEST_F(PrinterTest, EscapeDataReachesAPostScriptPrinterInBlocks) {
    InstallPassThroughPrinter("PostScript");
    WriteProfileStringA("windows", "device", "PostScript,WINSYSPS,FILE:");
    auto printer = MakePrinter();
    Confirm();
    ASSERT_TRUE(printer->PrintDialog());
    EXPECT_TRUE(printer->SupportsEPSPrinting());
    printer->StartJob();
    RStream* stream = printer->OpenEscapeStream();
    std::string data(70000, 'x');
    // The period of 251 does not divide the block size of 32512, so swapped or shifted blocks
    // would show in the joined data.
    for (size_t i = 0; i < data.size(); ++i) data[i] = char(i % 251);
    stream->Write(data.data(), 60000);
    stream->Write(data.data() + 60000, 10000);
    printer->EndJob();

    // 70000 = 2 * 32512 + 4976. The second block covers bytes 32512 to 65023 and so spans both
    // writes: blocks are filled across calls, and the short rest has arrived by the end of the
    // job.
    const auto& blocks = RecordedPassThroughBlocks();
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].size(), 32512u);
    EXPECT_EQ(blocks[1].size(), 32512u);
    EXPECT_EQ(blocks[2].size(), 4976u);
    std::string joined;
    for (const auto& block : blocks) joined.append(block.begin(), block.end());
    EXPECT_EQ(joined, data);
}

TEST_F(PrinterTest, APrinterWithoutPassThroughGetsNoEscapeData) {
    auto printer = MakePrinter();
    Confirm();
    ASSERT_TRUE(printer->PrintDialog());
    EXPECT_FALSE(printer->SupportsEPSPrinting());
    printer->StartJob();
    // The write is accepted and its data dropped, and the job still produces its file.
    printer->OpenEscapeStream()->Write("%!PS", 4);
    printer->EndJob();
    EXPECT_TRUE(RecordedPassThroughBlocks().empty());
    EXPECT_EQ(Files(), std::vector<std::string>{"Print File.pdf"});
}

}  // namespace
