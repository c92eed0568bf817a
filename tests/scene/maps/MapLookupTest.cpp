/*
 * Checks how an image map turns a point on a surface into a pixel, a colour and a darkness value.
 * A lookup takes a placement box, a surface box and a point, in 16.16 fixed point, and uses the
 * map's own parameters unless a record is passed or lent. PointToPixel is tested for the geometry
 * alone; GetColor and GetValue add depth, interpolation, inversion and brightness. A map keeps its
 * prepared scale and the neighbours it last read, so several tests look up, change something and
 * look up again to see what is renewed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "scene/maps/ImageMap.h"
#include "tests/support/images/PixelTestSupport.h"

namespace {

constexpr int32_t kHalf = 0x8000;
constexpr int32_t kQuarter = 0x4000;

// Converts to 16.16 by multiplying by 65536 and cutting off the fraction: 0.25 becomes 0x4000.
// Values with no exact form end up slightly nearer zero, which can move a result to the pixel
// before.
FixedBBox2 Box(double left, double top, double right, double bottom) {
    FixedBBox2 box;
    box.min.Set(FixedNumber{static_cast<int32_t>(left * 65536)},
                FixedNumber{static_cast<int32_t>(top * 65536)});
    box.max.Set(FixedNumber{static_cast<int32_t>(right * 65536)},
                FixedNumber{static_cast<int32_t>(bottom * 65536)});
    return box;
}

FixedVector2 Point(double u, double v) {
    FixedVector2 p;
    p.Set(FixedNumber{static_cast<int32_t>(u * 65536)},
          FixedNumber{static_cast<int32_t>(v * 65536)});
    return p;
}

const FixedBBox2 kUnit = Box(0, 0, 1, 1);

class MapLookupTest : public ImageTest {
protected:
    TImageMap* NewMap(int32_t width, int32_t height, int16_t depth) {
        auto* map = new TImageMap;
        map->Setup(NewCache(1 << 16), width, height, kWhiteRGB16, depth, 1);
        return map;
    }
    static void Put32(TImageMap* map, int32_t x, int32_t y, uint32_t pixel) {
        map->MoveCursor(x, y);
        map->WritePixel32(pixel);
    }
    // Every pixel of a 32-bit picture a colour of its own place.
    static void PaintPattern(TImageMap* map) {
        // Red holds the column, green the row and blue 3x + 5y, each modulo 256. Pixel (10, 20)
        // becomes 0x0A, 0x14, 0x82. Column 299 has red 0x2B, the same as column 43, and blue then
        // helps to tell them apart.
        for (int32_t y = 0; y < map->GetHeight(); ++y)
            for (int32_t x = 0; x < map->GetWidth(); ++x)
                Put32(map, x, y,
                      static_cast<uint32_t>((x & 0xFF) << 16 | (y & 0xFF) << 8 |
                                            ((x * 3 + y * 5) & 0xFF)));
    }
};

TEST_F(MapLookupTest, PointsFallOnPixelsThroughFlipsTurnsTilesAndSeams) {
    struct Case {
        const char* name;
        std::function<void(TMapParams&)> set;
        FixedBBox2 placement;
        FixedVector2 point;
        int32_t x;
        int32_t y;
    };
    // The picture is 100 x 50, so the plain point gives 0.25 * 100 = 25 and 0.625 * 50 = 31.25,
    // cut to 31. One turn takes x from v and y from 1 - u: 62.5 and 37.5, cut to 62 and 37. Three
    // turns take x from 1 - v and y from u: 37 and 12.
    const Case cases[] = {
        {"plain", [](TMapParams&) {}, kUnit, Point(0.25, 0.625), 25, 31},
        {"far edge is the last pixel", [](TMapParams&) {}, kUnit, Point(1, 1), 99, 49},
        {"before the placement", [](TMapParams&) {}, kUnit, Point(-0.5, -3), 0, 0},
        {"flip horizontally", [](TMapParams& p) { p.flipHorizontal = 1; }, kUnit,
         Point(0.25, 0.625), 75, 31},
        {"flip vertically", [](TMapParams& p) { p.flipVertical = 1; }, kUnit, Point(0.25, 0.625),
         25, 18},
        {"one turn", [](TMapParams& p) { p.rotation = 1; }, kUnit, Point(0.25, 0.625), 62, 37},
        {"two turns", [](TMapParams& p) { p.rotation = 2; }, kUnit, Point(0.25, 0.625), 75, 18},
        {"three turns", [](TMapParams& p) { p.rotation = 3; }, kUnit, Point(0.25, 0.625), 37, 12},
        // The surface's x runs down the picture's rows: the wide extent is exchanged.
        {"one turn on a wide placement", [](TMapParams& p) { p.rotation = 1; }, Box(0, 0, 2, 1),
         Point(0.5, 0.25), 25, 37},
        {"counts without tiling", [](TMapParams& p) { p.SetCounts(2, 2); }, kUnit,
         Point(0.75, 0.75), 75, 37},
        {"tiled 2 x 2",
         [](TMapParams& p) {
             // Position 0.75 * 2 = 1.5 lies half way into the second copy, which gives 50 and 25.
             // The case before has the same counts without tiling, and there they have no effect.
             p.tile = 1;
             p.SetCounts(2, 2);
         },
         kUnit, Point(0.75, 0.75), 50, 25},
        {"seamless 2 x 2 mirrors the second copy",
         [](TMapParams& p) {
             // The second copy runs backwards, so pixel 50 becomes 99 - 50 = 49 and pixel 25
             // becomes 49 - 25 = 24.
             p.tile = 1;
             p.seamless = 1;
             p.SetCounts(2, 2);
         },
         kUnit, Point(0.75, 0.75), 49, 24},
        {"a count of 0 stays on the first pixel",
         [](TMapParams& p) {
             p.tile = 1;
             p.SetCounts(0, 0);
         },
         kUnit, Point(0.75, 0.75), 0, 0},
        {"a negative count stays inside",
         [](TMapParams& p) {
             // The products are negative, -1.5 and -0.5; reduced to one copy they both lie half
             // way in, so the pixel is (50, 25) and not a negative index.
             p.tile = 1;
             p.SetCounts(-3, -1);
         },
         kUnit, Point(0.5, 0.5), 50, 25},
        // The placement starts left of the surface: past the surface's edge it wraps round.
        {"wrap-around", [](TMapParams&) {}, Box(-0.5, 0, 0.5, 1), Point(0.75, 0.5), 25, 25},
    };
    TImageMap* map = NewMap(100, 50, 32);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMapParams params;
        c.set(params);
        MapPixel pixel;
        // The record passed with the call takes the place of the map's own, which lets one map
        // serve all the cases. The second box is the surface. In the wrap-around case 0.75 lies
        // past the placement's end at 0.5, so one surface width is taken off: -0.25 is a quarter
        // of the way in, column 25.
        ASSERT_TRUE(map->PointToPixel(c.placement, kUnit, c.point, &pixel, &params));
        EXPECT_EQ(pixel.x, c.x);
        EXPECT_EQ(pixel.y, c.y);
    }
}

TEST_F(MapLookupTest, PlacementsAndPointsAtTheLimitsOfSixteenSixteenStayInThePicture) {
    const auto raw = [](int32_t left, int32_t top, int32_t right, int32_t bottom) {
        FixedBBox2 box;
        box.min.Set(FixedNumber{left}, FixedNumber{top});
        box.max.Set(FixedNumber{right}, FixedNumber{bottom});
        return box;
    };
    const auto at = [](int32_t u, int32_t v) {
        FixedVector2 p;
        p.Set(FixedNumber{u}, FixedNumber{v});
        return p;
    };
    constexpr int32_t kLow = INT32_MIN;
    constexpr int32_t kHigh = INT32_MAX;
    // The extent is 0xFFFFFFFF steps, which does not fit in a signed 32-bit number, so the
    // subtraction has to be done in a wider type.
    const FixedBBox2 widest = raw(kLow, kLow, kHigh, kHigh);
    // One step wide, so the scale saturates; the surface behind it wraps the far point
    // round, further than 32 bits.
    const FixedBBox2 narrow = raw(kLow, kLow, kLow + 1, kLow + 1);
    // The corners are the wrong way round: the far edge lies one step before the near one. A
    // surface box like this is accepted, while a placement box like this gives no colour.
    const FixedBBox2 behind = raw(kLow + 1, kLow + 1, kLow, kLow);
    struct Case {
        const char* name;
        std::function<void(TMapParams&)> set;
        FixedBBox2 placement;
        FixedBBox2 surface;
        FixedVector2 point;
        int32_t x;
        int32_t y;
    };
    const Case cases[] = {
        {"the widest placement's first corner", [](TMapParams&) {}, widest, widest,
         at(kLow, kLow), 0, 0},
        {"the widest placement's last corner", [](TMapParams&) {}, widest, widest,
         at(kHigh, kHigh), 99, 49},
        {"the widest placement turned and flipped",
         [](TMapParams& p) {
             // The expected pixel depends on the flip coming before the turn. The point has u at
             // its end and v at its start; flipping moves u to the start, and three turns then
             // give the last column and row 0. The other order would give column 0 and the last
             // row.
             p.rotation = 3;
             p.flipHorizontal = 1;
         },
         widest, widest, at(kHigh, kLow), 99, 0},
        {"a saturated scale far on", [](TMapParams&) {}, narrow, behind, at(kHigh, kHigh), 99,
         49},
        {"a saturated scale far back", [](TMapParams& p) { p.flipHorizontal = 1; }, narrow,
         behind, at(kHigh, kHigh), 0, 49},
        {"a saturated scale far on, tiled", [](TMapParams& p) { p.tile = 1; }, narrow, behind,
         at(kHigh, kHigh), 23, 23},
    };
    TImageMap* map = NewMap(100, 50, 32);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMapParams params;
        c.set(params);
        MapPixel pixel;
        ASSERT_TRUE(map->PointToPixel(c.placement, c.surface, c.point, &pixel, &params));
        EXPECT_EQ(pixel.x, c.x);
        EXPECT_EQ(pixel.y, c.y);
    }
    delete map;
}

TEST_F(MapLookupTest, ChangesOfTheLayoutAreNotLookedUpWithTheScaleBefore) {
    TImageMap* map = NewMap(100, 50, 32);
    TMapParams& params = map->GetOwnParams();
    const FixedBBox2 wide = Box(0, 0, 2, 1);
    MapPixel pixel;
    // Sets up a scale of 100 pixels over a placement two units wide, so u = 1 is column 50. The
    // changes below must not be looked up with it.
    ASSERT_TRUE(map->PointToPixel(wide, kUnit, Point(1, 0.5), &pixel));
    EXPECT_EQ(pixel.x, 50);
    params.rotation = 1;
    // After the turn x comes from v, over a height of one unit: 0.5 * 100 = 50. The scale from
    // before, 50 pixels a unit, would give 25.
    ASSERT_TRUE(map->PointToPixel(wide, kUnit, Point(1, 0.5), &pixel));
    EXPECT_EQ(pixel.x, 50);
    EXPECT_EQ(pixel.y, 25);
    params.rotation = 0;
    params.tile = 1;
    params.SetCounts(1, 1);
    ASSERT_TRUE(map->PointToPixel(wide, kUnit, Point(1, 0.5), &pixel));
    // Four copies over two units put u = 0.75 at 1.5 copies, column 50. With the count of 1 used
    // just before, the column would be 37.
    params.SetCounts(4, 1);
    ASSERT_TRUE(map->PointToPixel(wide, kUnit, Point(0.75, 0.5), &pixel));
    EXPECT_EQ(pixel.x, 50);
}

TEST_F(MapLookupTest, EmptyPlacementsAndPicturesGiveNoColour) {
    TImageMap* map = NewMap(4, 4, 32);
    auto* empty = new TImageMap;
    // Odd starting values show that a failed lookup leaves its outputs as they were, so a caller
    // may keep a default in them.
    const RGB16 untouched{1, 2, 3};
    struct Case {
        TImageMap* map;
        FixedBBox2 placement;
    };
    // In turn: no width, no height, corners exchanged, and a map that was given no picture.
    for (const Case& c : {Case{map, Box(0.5, 0, 0.5, 1)}, Case{map, Box(0, 1, 1, 1)},
                          Case{map, Box(1, 1, 0, 0)}, Case{empty, kUnit}}) {
        RGB16 color = untouched;
        FixedNumber value{7};
        EXPECT_FALSE(c.map->GetColor(c.placement, kUnit, Point(0.5, 0.5), &color));
        EXPECT_FALSE(c.map->GetValue(c.placement, kUnit, Point(0.5, 0.5), &value));
        EXPECT_EQ(color, untouched);
        EXPECT_EQ(value.raw, 7);
    }
    delete empty;
}

TEST_F(MapLookupTest, ColoursAndValuesByDepth) {
    struct Case {
        int16_t depth;
        std::function<void(TImageMap*)> paint;
        RGB16 color;
        int32_t value;
    };
    // The value is darkness: 1 less (red + 2 green + blue) / 4, in 16.16. For 0x20, 0x40, 0x80 the
    // sum is 0x120, a quarter of it is 0x48, and the value is 0x10000 - 0x4800 = 0xB800. One-bit
    // pixels give exactly 0 or 0x10000, where the formula would leave 0x100 for white.
    const Case cases[] = {
        {1, [](TImageMap* m) { m->MoveCursor(0, 0), m->WriteBit(1); }, {0, 0, 0}, 0x10000},
        {1, [](TImageMap* m) { m->MoveCursor(0, 0), m->WriteBit(0); }, {0xFF00, 0xFF00, 0xFF00}, 0},
        {8,
         [](TImageMap* m) {
             const uint32_t table[2] = {0x000000, 0x204080};
             m->SetColorTable(table, 2);
             m->MoveCursor(0, 0);
             m->WritePixel8(1);
         },
         {0x2000, 0x4000, 0x8000},
         0x10000 - ((0x20 + 2 * 0x40 + 0x80) << 8) / 4},
        {16,
         [](TImageMap* m) {
             m->MoveCursor(0, 0);
             // The red field is the five bits from bit 10 up. Its full value of 31 widens to 0xFF,
             // not to 0xF8, so full red stays full.
             const uint16_t red = 0x1F << 10;
             uint8_t bytes[4] = {};
             std::memcpy(bytes, &red, 2);
             m->WritePixel(bytes);
         },
         {0xFF00, 0, 0},
         0x10000 - (0xFF << 8) / 4},
        {32,
         [](TImageMap* m) { Put32(m, 0, 0, 0x00102030); },
         {0x1000, 0x2000, 0x3000},
         0x10000 - ((0x10 + 2 * 0x20 + 0x30) << 8) / 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        TImageMap* map = NewMap(1, 1, c.depth);
        // Without interpolation the result is the painted pixel itself, which keeps the expected
        // numbers independent of neighbours.
        map->GetOwnParams().interpolate = 0;
        c.paint(map);
        RGB16 color;
        FixedNumber value;
        ASSERT_TRUE(map->GetColor(kUnit, kUnit, Point(0.5, 0.5), &color));
        ASSERT_TRUE(map->GetValue(kUnit, kUnit, Point(0.5, 0.5), &value));
        EXPECT_EQ(color, c.color);
        EXPECT_EQ(value.raw, c.value);
    }
}

TEST_F(MapLookupTest, PicturesAreHeldAtEightOrThirtyTwoBits) {
    // Each pair is the depth asked for and the depth held. One bit stays one bit; 2 and 4 are
    // raised to 8, and 16 and 24 to 32, so code after Allocate must ask GetDepth and not assume
    // its own argument.
    const int16_t held[][2] = {{1, 1}, {2, 8}, {4, 8}, {8, 8}, {16, 32}, {24, 32}, {32, 32}};
    for (const auto& depth : held) {
        TImageMap map;
        map.SetCache(NewCache(1 << 16));
        map.Allocate(2, 2, depth[0]);
        EXPECT_EQ(map.GetDepth(), depth[1]) << depth[0];
    }
}

TEST_F(MapLookupTest, InterpolationMixesNeighboursAndKeepsThemForThePixel) {
    TImageMap* map = NewMap(2, 2, 32);
    Put32(map, 0, 0, 0x000000);
    Put32(map, 1, 0, 0xFFFFFF);
    Put32(map, 0, 1, 0x000000);
    Put32(map, 1, 1, 0xFFFFFF);
    RGB16 color;
    // Half way from pixel 0 to pixel 1 across.
    ASSERT_TRUE(map->GetColor(kUnit, kUnit, Point(0.25, 0.25), &color));
    // The point lies at position 0.5 in a picture two pixels wide: half of 255 is 127.5, cut to
    // 127.
    EXPECT_EQ(color.red, 127 << 8);
    // The last column has no right neighbour: its own colour counts whole.
    ASSERT_TRUE(map->GetColor(kUnit, kUnit, Point(0.875, 0.25), &color));
    EXPECT_EQ(color.red, 0xFF00);
    // The same pixel again reuses the neighbours read before; another reads them anew.
    Put32(map, 1, 1, 0x000000);
    // This point lies in pixel (1, 0), whose lower neighbour has just been painted black. The
    // answer is still full white because writing a pixel does not drop the neighbours kept from
    // the lookup before.
    ASSERT_TRUE(map->GetColor(kUnit, kUnit, Point(0.875, 0.25), &color));
    EXPECT_EQ(color.red, 0xFF00);
    ASSERT_TRUE(map->GetColor(kUnit, kUnit, Point(0.25, 0.25), &color));
    // Moving to pixel (0, 0) reads the picture again. One of its four pixels is now white, with
    // equal weights: 255 / 4 = 63.75, cut to 63.
    EXPECT_EQ(color.red, 63 << 8);
}

// Interpolated colours at the picture's edges, across its tiles' seams and through the
// layouts, on a 300 x 200 picture of 128 x 128 tiles.
TEST_F(MapLookupTest, InterpolatedColoursAtEdgesSeamsAndWraps) {
    struct Case {
        const char* name;
        std::function<void(TMapParams&)> set;
        FixedBBox2 placement;
        FixedVector2 point;
        RGB16 color;
    };
    const auto none = [](TMapParams&) {};
    // The point over pixel position (x, y) of the unit placement.
    const auto at = [](double x, double y) { return Point(x / 300, y / 200); };
    // Where four tiles meet, the blue parts of the four pixels are 248, 251, 253 and 0, the last
    // having passed 255. Their mean is 188, or 0xBC, so a wrong pixel from one of the tiles would
    // show. The same point without interpolation gives pixel (127, 127) alone, with blue 0xF8.
    const Case cases[] = {
        {"inside a tile", none, kUnit, at(10.25, 20.75), {0x0A00, 0x1400, 0x8500}},
        {"across the seam of two columns of tiles",
         none,
         kUnit,
         at(127.5, 40.5),
         {0x7F00, 0x2800, 0x4800}},
        {"across the seam of two rows of tiles",
         none,
         kUnit,
         at(40.5, 127.5),
         {0x2800, 0x7F00, 0xF600}},
        {"where four tiles meet", none, kUnit, at(127.5, 127.5), {0x7F00, 0x7F00, 0xBC00}},
        {"the last column", none, kUnit, at(299.5, 50.5), {0x2B00, 0x3200, 0x7D00}},
        {"the last row", none, kUnit, at(50.5, 199.5), {0x3200, 0xC700, 0x7A00}},
        {"the last pixel", none, kUnit, Point(1, 1), {0x2B00, 0xC700, 0x6400}},
        {"before the placement", none, kUnit, Point(-0.25, -2), {0x0000, 0x0000, 0x0000}},
        {"beyond the placement", none, kUnit, Point(1.5, 3), {0x2B00, 0xC700, 0x6400}},
        {"wrap-around", none, Box(-0.5, 0, 0.5, 1), Point(0.75, 0.5), {0x4B00, 0x6400, 0xD500}},
        {"tiled, at the copies' seam",
         [](TMapParams& p) {
             // 0.499 * 2 = 0.998 lies in the last column and the last row of the first copy. The
             // result is the last pixel's own colour: the next copy's first pixel is not mixed in.
             p.tile = 1;
             p.SetCounts(2, 2);
         },
         kUnit,
         Point(0.499, 0.499),
         {0x2B00, 0xC700, 0x6400}},
        {"seamless, in the mirrored copy",
         [](TMapParams& p) {
             // 0.7 lies 0.4 into the second copy, which mirrored is 0.6 of 300, column 180 or
             // 0xB4. Down the picture, 0.8 lies 0.6 in, mirrored 0.4 of 200, row 80 or 0x50.
             p.tile = 1;
             p.seamless = 1;
             p.SetCounts(2, 2);
         },
         kUnit,
         Point(0.7, 0.8),
         {0xB400, 0x5000, 0xAC00}},
        {"flipped and turned once",
         [](TMapParams& p) {
             // The flip comes first and makes u 0.7. The turn then takes x from v, 0.6 * 300, and
             // y from 1 - u, 0.3 * 200. The fixed-point values fall just short of 180 and 60,
             // hence 0xB3 and 0x3B.
             p.flipHorizontal = 1;
             p.rotation = 1;
         },
         kUnit,
         Point(0.3, 0.6),
         {0xB300, 0x3B00, 0x4600}},
        {"turned three times on a wide placement",
         [](TMapParams& p) { p.rotation = 3; },
         Box(0, 0, 2, 1),
         Point(1.3, 0.2),
         {0xF000, 0x8200, 0x5A00}},
        {"inverted and brightened past white",
         [](TMapParams& p) {
             // Inversion comes before brightness: red 127 becomes 128, doubled 256, held at 255.
             // Blue 171 becomes 84, doubled 168 or 0xA8. In the other order red would end near
             // black.
             p.invert = 1;
             p.brightness = FixedNumber{0x20000};
         },
         kUnit,
         at(127.5, 60.25),
         {0xFF00, 0xFF00, 0xA800}},
        {"darkened",
         [](TMapParams& p) { p.brightness = FixedNumber{0x6000}; },
         kUnit,
         at(200.75, 150.5),
         {0x4B00, 0x3800, 0x1B00}},
        {"not interpolated",
         [](TMapParams& p) { p.interpolate = 0; },
         kUnit,
         at(127.5, 127.5),
         {0x7F00, 0x7F00, 0xF800}},
    };
    TImageMap* map = NewMap(300, 200, 32);
    PaintPattern(map);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMapParams params;
        c.set(params);
        RGB16 color;
        ASSERT_TRUE(map->GetColor(c.placement, kUnit, c.point, &color, &params));
        EXPECT_EQ(color, c.color);
    }
}

// A map prepares its lookup once and keeps it: whatever changes afterwards, in the
// record, the lent record, the placement or the picture, the next lookups give what a map
// that never looked up gives.
TEST_F(MapLookupTest, LookupsSeeEveryChangeAfterThePreparedOne) {
    struct Case {
        const char* name;
        std::function<void(TImageMap*)> change;
        FixedBBox2 placement;
    };
    const auto own = [](TImageMap* m) -> TMapParams& { return m->GetOwnParams(); };
    // Lent by address and declared outside the loop, so it outlives the maps that use it.
    TMapParams lent;
    lent.flipVertical = 1;
    const Case cases[] = {
        {"flipped across", [&](TImageMap* m) { own(m).flipHorizontal = 1; }, kUnit},
        {"flipped down", [&](TImageMap* m) { own(m).flipVertical = 1; }, kUnit},
        {"turned", [&](TImageMap* m) { own(m).rotation = 1; }, kUnit},
        {"other counts", [&](TImageMap* m) { own(m).SetCounts(3, 2); }, kUnit},
        {"seamless", [&](TImageMap* m) { own(m).seamless = 1; }, kUnit},
        {"no longer tiled", [&](TImageMap* m) { own(m).tile = 0; }, kUnit},
        {"not interpolated", [&](TImageMap* m) { own(m).interpolate = 0; }, kUnit},
        {"inverted", [&](TImageMap* m) { own(m).invert = 1; }, kUnit},
        {"darker", [&](TImageMap* m) { own(m).brightness = FixedNumber{0x8000}; }, kUnit},
        {"a record lent", [&](TImageMap* m) { m->SetActiveParams(&lent); }, kUnit},
        {"a wider placement", [](TImageMap*) {}, Box(0, 0, 3, 1)},
        {"a placement further on", [](TImageMap*) {}, Box(0.25, 0, 1.25, 1)},
        {"a new set-up of another size",
         [&](TImageMap* m) {
             m->Setup(NewCache(1 << 16), 70, 90, kWhiteRGB16, 32, 1);
             PaintPattern(m);
         },
         kUnit},
        {"a picture allocated again",
         [&](TImageMap* m) {
             m->Allocate(50, 100, 32);
             PaintPattern(m);
         },
         kUnit},
        {"a copy of another map",
         [&](TImageMap* m) {
             // The source is deleted straight after the copy, so the lookups that follow must not
             // depend on its pixels or its record.
             TImageMap* source = NewMap(40, 30, 32);
             PaintPattern(source);
             source->GetOwnParams().rotation = 2;
             m->CopyFrom(*source, 1);
             delete source;
         },
         kUnit},
    };
    // The last point lies beyond the unit placement, so the lookups also cover positions outside
    // it.
    const FixedVector2 points[] = {Point(0.1, 0.2), Point(0.45, 0.7), Point(0.9, 0.35),
                                   Point(1.2, 0.5)};
    // A tiled map of 100 x 50 pixels.
    const auto newMap = [&] {
        TImageMap* map = NewMap(100, 50, 32);
        PaintPattern(map);
        // Tiling is on from the start; otherwise the changes to the counts would have no effect
        // and "no longer tiled" would change nothing.
        map->GetOwnParams().tile = 1;
        return map;
    };
    const auto colours = [&](TImageMap* map, const FixedBBox2& placement) {
        std::vector<RGB16> seen;
        for (const FixedVector2& point : points) {
            RGB16 color{};
            EXPECT_TRUE(map->GetColor(placement, kUnit, point, &color));
            seen.push_back(color);
        }
        return seen;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TImageMap* prepared = newMap();
        // This lookup makes the map prepare itself. The fresh map below gets the same change with
        // no lookup before it and so serves as the reference.
        const std::vector<RGB16> before = colours(prepared, kUnit);
        c.change(prepared);
        TImageMap* fresh = newMap();
        c.change(fresh);
        const std::vector<RGB16> after = colours(prepared, c.placement);
        // Guards the comparison below: if the change had no visible effect, a map still using its
        // old preparation would pass as well.
        EXPECT_NE(after, before);
        EXPECT_EQ(after, colours(fresh, c.placement));
        delete prepared;
        delete fresh;
    }
}

TEST_F(MapLookupTest, InversionAndBrightnessChangeEachComponent) {
    struct Case {
        uint8_t invert;
        int32_t brightness;
        uint16_t red;
        int32_t value;
    };
    // Red 0x40, green and blue 0: darkness 1 - 0x40 / 4 / 256.
    const int32_t dark = 0x10000 - (0x40 << 8) / 4;
    // Brightness scales both results, but just the colour is capped. At five times, red 0x40 would
    // be 0x140 and stops at 0xFF, while the value goes on to 5 * 0xF000 = 0x4B000. Inverted at a
    // quarter, red is (255 - 64) / 4 = 47, or 0x2F.
    const Case cases[] = {
        {0, 0x10000, 0x4000, dark},
        {1, 0x10000, 0xBF00, 0x10000 - dark},
        {0, kHalf, 0x2000, dark / 2},
        {0, 0x50000, 0xFF00, (int64_t{dark} * 5)},
        {1, kQuarter, 0x2F00, (0x10000 - dark) / 4},
    };
    TImageMap* map = NewMap(1, 1, 32);
    Put32(map, 0, 0, 0x400000);
    for (const Case& c : cases) {
        TMapParams params;
        params.interpolate = 0;
        params.invert = c.invert;
        params.brightness = FixedNumber{c.brightness};
        RGB16 color;
        FixedNumber value;
        ASSERT_TRUE(map->GetColor(kUnit, kUnit, Point(0.5, 0.5), &color, &params));
        ASSERT_TRUE(map->GetValue(kUnit, kUnit, Point(0.5, 0.5), &value, &params));
        EXPECT_EQ(color.red, c.red) << int(c.invert) << " " << c.brightness;
        // Green is 0, so it shows inversion alone: 255 scaled by the brightness, for instance 63
        // at a quarter. No cap is needed in the formula, as no inverted case is brighter than 1.
        EXPECT_EQ(color.green, c.invert ? ((255 * c.brightness) >> 16) << 8 : 0);
        EXPECT_EQ(value.raw, c.value);
    }
}

TEST_F(MapLookupTest, TheMapInterfaceLooksUpColoursAndHasNoTime) {
    TImageMap* map = NewMap(1, 1, 32);
    Put32(map, 0, 0, 0x102030);
    KVMapInterface* face = map->GetCOMInterface();
    EXPECT_EQ(face, map->GetCOMInterface());
    void* object = face;
    // The pointer starts out set, so this also shows that a refused query clears it.
    EXPECT_EQ(face->lpVtbl->QueryInterface(face, nullptr, &object), KV_E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    // Both calls return 0 and the interface goes on working after Release: its life is the map's,
    // not a count's.
    EXPECT_EQ(face->lpVtbl->AddRef(face), 0u);
    EXPECT_EQ(face->lpVtbl->Release(face), 0u);
    KVColor16 color{};
    int32_t value = 0;
    EXPECT_EQ(face->lpVtbl->GetColor(face, kHalf, kHalf, &color, &value), 0);
    EXPECT_EQ(color.red, 0x1000);
    EXPECT_EQ(color.blue, 0x3000);
    EXPECT_EQ(value, 0x10000 - ((0x10 + 2 * 0x20 + 0x30) << 8) / 4);
    EXPECT_EQ(face->lpVtbl->GetTime(face), 0);
    // A still map refuses a time, where a movie map's interface returned 0 for the same call.
    EXPECT_EQ(face->lpVtbl->SetTime(face, 5), KV_E_NOTIMPL);
}

}  // namespace
