/*
 * Prints small pixel maps with colour tables and reads the pixels back from the job's device
 * context. Each map is described by a PixelMapDesc, given to an offscreen bitmap that is first set
 * up for the printer's port, and then copied to that port. The pixels have to be read while the
 * job is still open.
 */
#include <cstdint>
#include <vector>

#include "platform/bitmaps/RWinOffscreenBitmap.h"
#include "platform/palette/ScreenPalette.h"
#include "platform/ports/RGDPort.h"
#include "platform/ports/RWinGDPort.h"
#include "tests/support/foundation/FailureTestHelpers.h"
#include "tests/support/platform/PrinterTestSupport.h"

namespace {

class PrintedPixelMapTest : public PrinterTest {
protected:
    // The printer fixture comes up before the screen graphics and goes down after them, so
    // teardown mirrors setup.
    void SetUp() override {
        PrinterTest::SetUp();
        InitScreenGraphics();
    }
    void TearDown() override {
        FreeScreenGraphics();
        PrinterTest::TearDown();
    }
};

struct IndexedCase {
    uint16_t depth;
    std::vector<uint8_t> rows;  // two rows of rowBytes each
    uint16_t rowBytes;
};

// Indices 0 1 2 3 1 over 3 2 1 0 2, through a table of red, green, blue and white: an odd
// width leaves part of a byte at the end of each row. Bitmaps have no 2-bit form: those
// indices are printed widened to 4 bits.
TEST_F(PrintedPixelMapTest, IndexedMapsPrintThroughTheirTable) {
    // Entries are four bytes in the order blue, green, red, unused, so 0, 0, 255, 0 is red.
    const uint8_t table[] = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};
    const COLORREF colors[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255)};
    const int indices[2][5] = {{0, 1, 2, 3, 1}, {3, 2, 1, 0, 2}};
    // Pixels are packed from the high bits down: 0x1B is 00 01 10 11, the indices 0 1 2 3, and the
    // fifth index sits in the top bits of 0x40. Five pixels take 10 bits, so 2 bytes, or at 4 bits
    // each 20 bits, so 3 bytes.
    const IndexedCase cases[] = {
        {2, {0x1B, 0x40, 0xE4, 0x80}, 2},
        {4, {0x01, 0x23, 0x10, 0x32, 0x10, 0x20}, 3},
    };
    for (const IndexedCase& c : cases) {
        SCOPED_TRACE(c.depth);
        SetResolution("Winsys PDF", 72);
        auto printer = MakePrinter();
        Confirm();
        ASSERT_TRUE(printer->PrintDialog());
        RGDPort* port = printer->StartJob();
        ASSERT_NE(port, nullptr);
        std::vector<uint8_t> pixels = c.rows;
        PixelMapDesc map;
        // The map holds addresses and no pixels of its own, so pixels and table must outlive the
        // copy to the port.
        map.baseAddress = pixels.data();
        map.width = 5;
        map.height = 2;
        map.depth = c.depth;
        map.pixelStep = 1;
        map.rowBytes = c.rowBytes;
        map.colorTable = table;
        map.colorCount = 4;
        auto* bitmap = static_cast<RWinOffscreenBitmap*>(NewOffscreenBitmap());
        // A code of 0 means that the call raised nothing.
        EXPECT_EQ(RaisedCode([&] { bitmap->SetupForDevice(map, port); }), 0);
        bitmap->SetPixMap(map);
        EXPECT_EQ(RaisedCode([&] {
                      bitmap->CopyToPort(port, {0, 0, 2, 5}, {10, 20, 12, 25}, 0);
                  }),
                  0);
        HDC dc = GetPortContext(port);
        // The target rectangle starts at top 10, left 20, while GetPixel takes x first. Source and
        // target are both 5 by 2, so nothing is scaled.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(GetPixel(dc, 20 + x, 10 + y) & 0xFFFFFF, colors[indices[y][x]])
                    << x << "," << y;
        delete bitmap;
        printer->EndJob();
    }
}

}  // namespace
