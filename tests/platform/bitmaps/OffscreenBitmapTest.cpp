/*
 * Tests the Windows offscreen bitmap, its colour tables and the shared conversion buffer. A
 * bitmap's pixels can exist as a DIB, which code reads and writes through GetBaseAddress, or as a
 * device bitmap reached through a memory DC. PrepareForScreen makes the device form and
 * GetBaseAddress goes back to the DIB, so an address or DC fetched before such a switch has to be
 * fetched again. Rows are stored bottom up, which makes the row step from the top row negative.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "foundation/memory/Memory.h"
#include "foundation/utilities/UISettings.h"
#include "platform/bitmaps/ConversionBuffer.h"
#include "tests/support/platform/BitmapTestSupport.h"

namespace {

class OffscreenBitmapTest : public ScreenGraphicsTest {
protected:
    // The cast is valid only while the installed factory makes RWinOffscreenBitmap objects.
    RWinOffscreenBitmap* Make() { return static_cast<RWinOffscreenBitmap*>(NewOffscreenBitmap()); }
};

TEST_F(OffscreenBitmapTest, ThirtyTwoBitsAreStoredAsTwentyFourAndKeptWhenAskedAgain) {
    RWinOffscreenBitmap* bitmap = Make();
    bitmap->Allocate(32, 5, 3, false);
    int16_t w, h, d;
    bitmap->GetSize(&w, &h, &d);
    EXPECT_EQ(d, 24);
    int32_t rowBytes = 0;
    auto* top = static_cast<uint8_t*>(bitmap->GetBaseAddress(&rowBytes));
    // Five pixels of 3 bytes take 15 bytes, rounded up to a multiple of 4.
    EXPECT_EQ(rowBytes, -16);
    // A marker byte: if the second request allocated afresh, the address or this value could
    // change.
    top[0] = 0x5A;
    bitmap->Allocate(32, 5, 3, false);
    EXPECT_EQ(bitmap->GetBaseAddress(&rowBytes), top);
    EXPECT_EQ(top[0], 0x5A);
}

TEST_F(OffscreenBitmapTest, BaseAddressIsTheTopRowOfTheBottomUpStorage) {
    RWinOffscreenBitmap* bitmap = Make();
    bitmap->Allocate(8, 10, 2, false);
    int32_t rowBytes = 0;
    auto* top = static_cast<uint8_t*>(bitmap->GetBaseAddress(&rowBytes));
    // Ten bytes are padded to 12.
    EXPECT_EQ(rowBytes, -12);
    // The other row lies one step further on.
    top[rowBytes] = 7;
    EXPECT_EQ(bitmap->GetColorEntry(0), (RGB16{0xFF00, 0xFF00, 0xFF00}));
    // A different height needs new storage, so the address is fetched again.
    bitmap->Allocate(8, 10, 3, false);
    EXPECT_NE(bitmap->GetBaseAddress(&rowBytes), nullptr);
}

TEST_F(OffscreenBitmapTest, DefaultColourTables) {
    RWinOffscreenBitmap* mono = Make();
    mono->Allocate(1, 8, 8, false);
    EXPECT_EQ(mono->GetColorEntry(0), (RGB16{0xFF00, 0xFF00, 0xFF00}));
    EXPECT_EQ(mono->GetColorEntry(1), (RGB16{0, 0, 0}));
    RWinOffscreenBitmap* indexed = Make();
    indexed->Allocate(8, 4, 4, false);
    // The cube from white down, each component to the power 0.6: 0xCCCC becomes 0xDF..
    EXPECT_EQ(indexed->GetColorEntry(1), (RGB16{0xFF00, 0xFF00, 0xDF00}));
    // 0x3333: 0.2^0.6 x 65535 = 24951 = 0x6177.
    EXPECT_EQ(indexed->GetColorEntry(4), (RGB16{0xFF00, 0xFF00, 0x6100}));
    EXPECT_EQ(indexed->GetColorEntry(255), (RGB16{0, 0, 0}));
}

// The data file's 'clut' 8: the cube from white down without black, ramps of red, green,
// blue and grey from 0xEE to 0x11, then black; each component to the power 0.6.
TEST_F(OffscreenBitmapTest, EightBitBitmapsStartWithTheDataFilesColours) {
    // Multiplying by 257 widens 8 bits to 16, so 0xEE becomes 0xEEEE. The two shifts clear the low
    // byte, because the table keeps only high bytes.
    auto corrected = [](int level) {
        const double c = level * 257 / 65535.0;
        return static_cast<uint16_t>((static_cast<int>(std::pow(c, 0.6) * 65535.0) >> 8) << 8);
    };
    std::vector<RGB16> expected;
    // The cube has 6 * 6 * 6 = 216 colours and stops one short, as black comes last in the table.
    // Blue changes fastest: entry 1 lowers blue by 51, entry 6 green and entry 36 red.
    for (int i = 0; i < 215; i++) {
        expected.push_back({corrected(255 - 51 * (i / 36)), corrected(255 - 51 * (i / 6 % 6)),
                            corrected(255 - 51 * (i % 6))});
    }
    // The multiples of 0x33 are left out because the cube already has them.
    const int ramp[] = {0xEE, 0xDD, 0xBB, 0xAA, 0x88, 0x77, 0x55, 0x44, 0x22, 0x11};
    // Channels 0 to 2 are red, green and blue alone; 3 sets all of them for grey.
    for (int channel = 0; channel < 4; channel++) {
        for (int level : ramp) {
            const uint16_t v = corrected(level);
            expected.push_back({channel == 0 || channel == 3 ? v : uint16_t(0),
                                channel == 1 || channel == 3 ? v : uint16_t(0),
                                channel == 2 || channel == 3 ? v : uint16_t(0)});
        }
    }
    // 215 cube colours, 40 ramp colours and black make 256.
    expected.push_back({0, 0, 0});
    ASSERT_EQ(expected.size(), 256u);
    RWinOffscreenBitmap* indexed = Make();
    indexed->Allocate(8, 2, 2, false);
    for (int32_t i = 0; i < 256; i++) EXPECT_EQ(indexed->GetColorEntry(i), expected[i]) << i;
}

TEST_F(OffscreenBitmapTest, ColourTableFailures) {
    RWinOffscreenBitmap* indexed = Make();
    indexed->Allocate(8, 4, 4, false);
    RWinOffscreenBitmap* deep = Make();
    deep->Allocate(24, 4, 4, false);
    RWinOffscreenBitmap* empty = Make();
    RGB16 colors[256] = {};
    RGB16* table = colors;
    // One less than the 256 entries of an 8-bit table, so the array counts as too short.
    int32_t count = 255;
    const int16_t kPort = kFailPortNotImplemented;
    // Reading an entry out of range raises a different code from setting one. The last case shows
    // that 255 is still a valid entry.
    struct Case {
        const char* what;
        std::function<void()> call;
        int16_t code;
    } cases[] = {
        {"entry 256", [&] { indexed->GetColorEntry(256); }, kPort},
        {"entry -1", [&] { indexed->GetColorEntry(-1); }, kPort},
        {"set entry 256", [&] { indexed->SetColorEntry(256, {}); }, kFailGeneral},
        {"set entry -1", [&] { indexed->SetColorEntry(-1, {}); }, kFailGeneral},
        {"entry of 24 bits", [&] { deep->GetColorEntry(0); }, kPort},
        {"set entry of 24 bits", [&] { deep->SetColorEntry(0, {}); }, kPort},
        {"entry without pixels", [&] { empty->GetColorEntry(0); }, kPort},
        {"short table", [&] { indexed->SetColorTable(colors, 255); }, kPort},
        {"table of 24 bits", [&] { deep->SetColorTable(colors, 256); }, kPort},
        {"get into a short array", [&] { indexed->GetColorTable(&table, &count); },
         kFailBadBlockHeader},
        {"get table of 24 bits", [&] { deep->GetColorTable(&table, &count); }, kFailBadBlockHeader},
        {"mode 6", [&] { indexed->CopyToPort(nullptr, {}, {}, 6); }, kPort},
        {"depth 3", [&] { empty->Allocate(3, 4, 4, false); }, kFailGeneral},
        {"entry 255", [&] { indexed->GetColorEntry(255); }, 0},
    };
    for (Case& c : cases) EXPECT_EQ(RaisedCode(c.call), c.code) << c.what;
}

TEST_F(OffscreenBitmapTest, ColourTablesRoundTripThroughTheHighBytes) {
    RWinOffscreenBitmap* bitmap = Make();
    bitmap->Allocate(1, 8, 1, false);
    RGB16 colors[2] = {{0x1234, 0x5678, 0x9ABC}, {0xFFFF, 0, 0x00FF}};
    bitmap->SetColorTable(colors, 2);
    // A null pointer makes GetColorTable allocate the array, which the caller then frees with
    // FreeMemory.
    RGB16* read = nullptr;
    int32_t count = 0;
    bitmap->GetColorTable(&read, &count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(read[0], (RGB16{0x1200, 0x5600, 0x9A00}));
    EXPECT_EQ(read[1], (RGB16{0xFF00, 0, 0}));
    FreeMemory(read);
}

TEST_F(OffscreenBitmapTest, DeviceFormAndBackKeepThePixels) {
    RWinOffscreenBitmap* bitmap = Make();
    bitmap->Allocate(24, 2, 2, false);
    int32_t rowBytes = 0;
    auto* top = static_cast<uint8_t*>(bitmap->GetBaseAddress(&rowBytes));
    // Pixels are stored blue first, so red is the third byte.
    const uint8_t red[3] = {0, 0, 255}, green[3] = {0, 255, 0};
    std::memcpy(top, red, 3);
    // The second pixel of the lower row: one row step, which is negative, and then 3 bytes to the
    // right.
    std::memcpy(top + rowBytes + 3, green, 3);
    bitmap->PrepareForScreen();
    // Without the keep flag the DIB is given up once the device form exists.
    EXPECT_FALSE(bitmap->HasDIB());
    ASSERT_NE(bitmap->GetMemoryDC(), nullptr);
    EXPECT_EQ(GetPixel(bitmap->GetMemoryDC(), 0, 0) & 0xFFFFFF, RGB(255, 0, 0));
    top = static_cast<uint8_t*>(bitmap->GetBaseAddress(&rowBytes));
    ASSERT_NE(top, nullptr);
    // Asking for the address brought the DIB back and dropped the device form.
    EXPECT_EQ(bitmap->GetMemoryDC(), nullptr);
    int16_t w, h, d;
    bitmap->GetSize(&w, &h, &d);
    ASSERT_EQ(d, 32);  // read back at the screen's depth
    EXPECT_EQ(top[2], 255);
    // Pixels now take 4 bytes, so the green byte of the second pixel is at 4 + 1.
    EXPECT_EQ(top[rowBytes + 4 + 1], 255);
}

TEST_F(OffscreenBitmapTest, KeepFlagKeepsTheDIBBesideTheDeviceForm) {
    RWinOffscreenBitmap* bitmap = Make();
    bitmap->Allocate(8, 4, 4, false);
    // The flag has to be set before PrepareForScreen, which is where the DIB would be dropped.
    bitmap->SetFlags(RWinOffscreenBitmap::kKeepDIB);
    bitmap->PrepareForScreen();
    EXPECT_TRUE(bitmap->HasDIB());
    EXPECT_NE(bitmap->GetMemoryDC(), nullptr);
    bitmap->GetColorEntry(0);
    int32_t rowBytes;
    // The caller may write through this address, which would leave a device copy out of date, so
    // the device form goes even with the flag set.
    bitmap->GetBaseAddress(&rowBytes);
    EXPECT_EQ(bitmap->GetMemoryDC(), nullptr);
}

TEST_F(OffscreenBitmapTest, DeviceOnlyBitmapsReportNoDepth) {
    RWinOffscreenBitmap* bitmap = Make();
    // The last argument asks for a device bitmap alone. There is no DIB at first, and the depth is
    // reported as 0 until one is read back.
    bitmap->Allocate(1, 16, 8, true);
    int16_t w, h, d;
    bitmap->GetSize(&w, &h, &d);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 8);
    EXPECT_EQ(d, 0);
    EXPECT_NE(bitmap->GetMemoryDC(), nullptr);
    // Pixel access reads the device bitmap back.
    int32_t rowBytes;
    EXPECT_NE(bitmap->GetBaseAddress(&rowBytes), nullptr);
    bitmap->GetSize(&w, &h, &d);
    EXPECT_EQ(d, 1);
}

TEST_F(OffscreenBitmapTest, RegistryDestroysEveryLiveBitmap) {
    ROffscreenBitmap* a = NewOffscreenBitmap();
    // The pointer is not kept, because the registry still knows the bitmap and can destroy it.
    NewOffscreenBitmap();
    EXPECT_EQ(CountLiveOffscreens(), 2);
    // Deleting a bitmap also takes it out of the registry, so DestroyAllOffscreens does not delete
    // it again.
    delete a;
    EXPECT_EQ(CountLiveOffscreens(), 1);
    DestroyAllOffscreens();
    EXPECT_EQ(CountLiveOffscreens(), 0);
}

TEST_F(OffscreenBitmapTest, TransparentFlagAnswersThePreviousSetting) {
    RWinOffscreenBitmap* bitmap = Make();
    EXPECT_FALSE(bitmap->SetTransparent(true));
    EXPECT_TRUE(bitmap->SetTransparent(false));
    int16_t r, g, b, a;
    bitmap->GetChannelOrder(&r, &g, &b, &a);
    // Byte positions of red, green, blue and alpha within a pixel, in line with the blue-first
    // storage.
    EXPECT_EQ((std::vector<int16_t>{r, g, b, a}), (std::vector<int16_t>{2, 1, 0, 3}));
}

TEST_F(OffscreenBitmapTest, PlainBitmapsBlitAndStretch) {
    RWinOffscreenBitmap* bitmap = Make();
    bitmap->Allocate(1, 8, 1, false);
    int32_t rowBytes;
    auto* top = static_cast<uint8_t*>(bitmap->GetBaseAddress(&rowBytes));
    top[0] = 0xF0;  // four black pixels, then four white
    TargetPort port(16, 4);
    bitmap->CopyToPort(&port, {0, 0, 1, 8}, {0, 0, 1, 8}, 0);
    EXPECT_EQ(port.Pixel(3, 0), RGB(0, 0, 0));
    EXPECT_EQ(port.Pixel(4, 0), RGB(255, 255, 255));
    // Twice the width and height: source pixel 3 covers columns 6 and 7, and pixel 4 covers 8 and
    // 9, so the edge falls between 7 and 8.
    bitmap->CopyToPort(&port, {0, 0, 1, 8}, {2, 0, 4, 16}, 0);
    EXPECT_EQ(port.Pixel(7, 3), RGB(0, 0, 0));
    EXPECT_EQ(port.Pixel(8, 3), RGB(255, 255, 255));
    bitmap->CopyToPort(&port, {0, 0, 1, 8}, {0, 0, 1, 8}, 9);  // blackness
    // Pixel 5 is white in the bitmap, so black here shows that the mode ignores the source.
    EXPECT_EQ(port.Pixel(5, 0), RGB(0, 0, 0));
}

TEST_F(OffscreenBitmapTest, SharedConversionBufferGoesToOneHolderAtATime) {
    void* first = GetConversionBuffer(1000);
    // The shared buffer is still held, so this request gets memory of its own.
    void* second = GetConversionBuffer(1000);
    EXPECT_TRUE(IsSharedConversionBuffer(first));
    EXPECT_NE(first, second);
    // One byte too large for the shared buffer.
    void* large = GetConversionBuffer(kConversionBufferSize + 1);
    EXPECT_FALSE(IsSharedConversionBuffer(large));
    ReleaseConversionBuffer(second);
    ReleaseConversionBuffer(large);
    ReleaseConversionBuffer(first);
    // Once its holder has released it, the shared buffer goes to the next request that fits.
    void* again = GetConversionBuffer(10);
    EXPECT_EQ(again, first);
    ReleaseConversionBuffer(again);
}

}  // namespace
