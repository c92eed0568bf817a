/*
 * Checks how cursors are set by number and how a cursor resource becomes a pair of one-bit planes.
 * The fixture tests go through SetCursorById and compare GetCursor with a system cursor or with
 * the handle in the cache entry, so each step depends on what earlier calls in the same test left
 * current or cached. The CursorResourceTest cases call ConvertCursorResource directly on a mostly
 * zero buffer and read the planes and the hot spot back.
 */
#include <array>

#include "platform/toolbox/CursorResource.h"
#include "tests/support/platform/ToolboxTestSupport.h"

namespace {

using test_support::ToolboxTest;

constexpr int kCursorSize = 32;  // SM_CXCURSOR and SM_CYCURSOR of winsys
constexpr int kRowBytes = kCursorSize / 8;

// Column 0 is the top bit of its byte. Row 15, column 16 is byte 15 * 4 + 2 = 62 with mask 0x80.
bool Bit(const uint8_t* plane, int row, int column) {
    return (plane[row * kRowBytes + column / 8] & (0x80 >> (column % 8))) != 0;
}

TEST_F(ToolboxTest, SystemCursorsAreSetById) {
    EXPECT_NE(SetCursorById(kArrowCursor), 0);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_NE(SetCursorById(kWaitCursor), 0);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));
    EXPECT_NE(SetCursorById(kIBeamCursor), 0);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_IBEAM));
}

TEST_F(ToolboxTest, TheBusyCursorHoldsUntilReset) {
    ShowBusyCursor();
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));
    // While the busy cursor is up, these requests still report success with a non-zero result, but
    // they change neither the current cursor nor the cache.
    EXPECT_NE(SetCursorById(kArrowCursor), 0);
    EXPECT_NE(SetCursorById(128), 0);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));
    EXPECT_EQ(FindCachedCursor(128), nullptr);

    ResetCursor();
    EXPECT_FALSE(IsBusyCursorShown());
    // The reset asks the client once for a cursor update; the 128 requested during the busy time
    // does not come back.
    EXPECT_EQ(client_.cursorUpdates, 1);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
}

TEST_F(ToolboxTest, AResourceCursorIsMadeOnceAndCached) {
    ASSERT_NE(SetCursorById(128), 0);
    const CachedCursor* cached = FindCachedCursor(128);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(GetCursor(), cached->cursor);
    EXPECT_EQ(CountScreenCursors(), 1);

    SetCursorById(kArrowCursor);
    EXPECT_NE(SetCursorById(128), 0);
    EXPECT_EQ(GetCursor(), cached->cursor);
    // The count stays at 1, so the second request reused the cached handle and made no new cursor.
    EXPECT_EQ(CountScreenCursors(), 1);

    // Black, inverted, white, transparent; the last pixel of the 16 x 16 black; beyond
    // it, transparent.
    struct Pixel {
        int row, column;
        bool andBit, xorBit;
    };
    // Windows ANDs the screen with the first plane and then XORs it with the second. That makes
    // 0/0 black, 1/1 inverted, 0/1 white and 1/0 transparent.
    const Pixel pixels[] = {{0, 0, false, false},  {0, 1, true, true},     {0, 2, false, true},
                            {0, 3, true, false},   {15, 15, false, false}, {15, 16, true, false},
                            {16, 15, true, false}, {31, 31, true, false}};
    for (const Pixel& p : pixels) {
        EXPECT_EQ(Bit(cached->andPlane, p.row, p.column), p.andBit) << p.row << "," << p.column;
        EXPECT_EQ(Bit(cached->xorPlane, p.row, p.column), p.xorBit) << p.row << "," << p.column;
    }
}

TEST_F(ToolboxTest, ACursorWithoutMaskOnlyInverts) {
    ASSERT_NE(SetCursorById(129), 0);
    const CachedCursor* cached = FindCachedCursor(129);
    ASSERT_NE(cached, nullptr);
    for (int row = 0; row < kCursorSize; ++row) {
        for (int column = 0; column < kCursorSize; ++column) {
            // An AND bit of 1 keeps the screen pixel, so only the XOR bits can show: the first 16
            // pixels of row 0 here. ASSERT stops at the first wrong pixel, not after up to 1024
            // reports.
            ASSERT_TRUE(Bit(cached->andPlane, row, column));
            ASSERT_EQ(Bit(cached->xorPlane, row, column), row == 0 && column < 16);
        }
    }
}

TEST_F(ToolboxTest, AMissingCursorLeavesTheCursorAlone) {
    SetCursorById(kIBeamCursor);
    // A failed request returns 0, and the I-beam set just before stays current.
    EXPECT_EQ(SetCursorById(300), 0);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_IBEAM));
    EXPECT_EQ(CountScreenCursors(), 0);
}

// No entry is left that names a cursor the screen graphics destroy at quit: a later
// request makes the cursor afresh.
TEST_F(ToolboxTest, FreeingThePlanesEmptiesTheCache) {
    SetCursorById(128);
    // The handle is copied out because the cache entry is gone after the next call.
    HCURSOR first = FindCachedCursor(128)->cursor;
    EXPECT_EQ(SetCursorById(kFreeCursorPlanes), 0);
    EXPECT_EQ(FindCachedCursor(128), nullptr);
    ASSERT_NE(SetCursorById(128), 0);
    ASSERT_NE(FindCachedCursor(128), nullptr);
    EXPECT_NE(FindCachedCursor(128)->cursor, first);
    EXPECT_EQ(GetCursor(), FindCachedCursor(128)->cursor);
}

TEST_F(ToolboxTest, TheScreenGraphicsDestroyMadeCursorsAtQuit) {
    ASSERT_NE(SetCursorById(128), 0);
    HCURSOR made = FindCachedCursor(128)->cursor;
    // The cache is emptied first to show that the screen graphics find the cursor without it: no
    // entry names the handle when they destroy it.
    SetCursorById(kFreeCursorPlanes);
    FreeScreenGraphics();
    // Destroying a handle a second time fails, which proves that it was already gone.
    EXPECT_FALSE(DestroyCursor(made));
    // The screen graphics are set up again before the fixture's own teardown runs.
    InitScreenGraphics();
}

TEST(CursorResourceTest, ReadsTheHotSpotVThenH) {
    std::array<uint8_t, kCursorResourceSize> data{};
    // The hot spot follows 32 bytes of image and 32 of mask, as two 16-bit values with the high
    // byte first. 0x00, 0x05 at 64 is v = 5, and 0x00, 0x07 at 66 is h = 7.
    data[64] = 0x00;
    data[65] = 0x05;
    data[66] = 0x00;
    data[67] = 0x07;
    std::array<uint8_t, 128> andPlane{}, xorPlane{};
    ShortPoint hotSpot;
    ASSERT_TRUE(ConvertCursorResource(data.data(), kCursorResourceSize, 32, 32, andPlane.data(),
                                      xorPlane.data(), &hotSpot));
    EXPECT_EQ(hotSpot.v, 5);
    EXPECT_EQ(hotSpot.h, 7);
}

TEST(CursorResourceTest, RefusesDataTooShortForACursor) {
    // One byte less than a whole resource is already refused; the size is checked against the full
    // length.
    std::array<uint8_t, kCursorResourceSize - 1> data{};
    std::array<uint8_t, 128> andPlane{}, xorPlane{};
    ShortPoint hotSpot;
    EXPECT_FALSE(ConvertCursorResource(data.data(), static_cast<int32_t>(data.size()), 32, 32,
                                       andPlane.data(), xorPlane.data(), &hotSpot));
    // The first byte keeps its initial 0, as a refusal is expected to leave the caller's planes
    // alone.
    EXPECT_EQ(andPlane[0], 0);
    EXPECT_FALSE(
        ConvertCursorResource(nullptr, 0, 32, 32, andPlane.data(), xorPlane.data(), &hotSpot));
}

TEST(CursorResourceTest, SmallCursorsTakeTheTopLeftOfTheImage) {
    std::array<uint8_t, kCursorResourceSize> data{};
    data[0] = 0xFF;   // image row 0
    data[32] = 0xFF;  // mask row 0
    // An 8 x 8 cursor has rows of one 16-bit word.
    EXPECT_EQ(CursorPlaneBytes(8, 8), 16);
    std::array<uint8_t, 16> andPlane{}, xorPlane{};
    ShortPoint hotSpot;
    ASSERT_TRUE(ConvertCursorResource(data.data(), kCursorResourceSize, 8, 8, andPlane.data(),
                                      xorPlane.data(), &hotSpot));
    // Set in both image and mask, the eight pixels are black: AND 0 and XOR 0.
    EXPECT_EQ(andPlane[0], 0x00);
    // Byte 1 holds columns 8 to 15, the part of the 16-bit row beyond the cursor's width. Its AND
    // bits are set, so it leaves the screen as it is.
    EXPECT_EQ(andPlane[1], 0xFF);
    EXPECT_EQ(xorPlane[0], 0x00);
}

}  // namespace
