/*
 * Checks how native TrueType outline bytes become path calls. Contour builds a buffer laid out as
 * GDI's polygon header and curve records, Then joins buffers, and Trace runs TraceNativeOutline
 * over the result and returns the calls that a PathLog noted as text. The tests compare that text,
 * so both the order of the calls and their coordinates count. The last test scales coordinates at
 * the edge of 32 bits and looks at the failure code instead.
 */
#include <gtest/gtest.h>

#include "foundation/failure/Failure.h"
#include "platform/fonts/NativeOutline.h"
#include "tests/support/platform/OutlineTestSupport.h"
#include "winsys/api/WinGDI.h"

namespace {

using test_support::PathLog;
using test_support::RecordBytes;

constexpr int32_t kOne = 0x10000;

// Tells Finish to write the built length; a case that wants a false size passes that size instead.
constexpr uint32_t kActualSize = UINT32_MAX;

// One contour starting at (x, y); Finish writes its size, the actual one unless told.
class Contour {
public:
    // The header takes 16 bytes: size, type and start point. The size goes in as 0 because it is
    // known only after the curves are added, and Finish overwrites it.
    Contour(int32_t x, int32_t y) { bytes_.U32(0).U32(TT_POLYGON_TYPE).Point(x, y); }
    // A record is a type, a point count and the points, so a line to one point takes 2 + 2 + 8 =
    // 12 bytes. Returning the contour lets records be chained.
    Contour& Curve(uint16_t type, std::vector<std::pair<int32_t, int32_t>> points) {
        bytes_.U16(type).U16(static_cast<uint16_t>(points.size()));
        for (auto [x, y] : points) bytes_.Point(x, y);
        return *this;
    }
    std::vector<uint8_t> Finish(uint32_t size = kActualSize) const {
        // The size is patched into a copy, low byte first: 40 becomes 28 00 00 00 in hex.
        std::vector<uint8_t> bytes = bytes_.bytes;
        if (size == kActualSize) size = static_cast<uint32_t>(bytes.size());
        for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(size >> (8 * i));
        return bytes;
    }

private:
    RecordBytes bytes_;
};

std::vector<uint8_t> Then(std::vector<uint8_t> first, const std::vector<uint8_t>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

std::vector<std::string> Trace(const std::vector<uint8_t>& bytes, int32_t scale = kOne) {
    PathLog path;
    TraceNativeOutline(bytes.data(), bytes.size(), FixedNumber(scale), path);
    return path.calls;
}

struct TraceCase {
    const char* what;
    std::vector<uint8_t> bytes;
    std::vector<std::string> calls;
};

TEST(NativeOutline, RecordsBecomePathCalls) {
    // In the case cut at 39 bytes, the header and first line end at byte 28 and the second line
    // would end at 40, one byte too far. The contour still closes, but the one joined after it is
    // not visited. The header alone is 15 bytes, one short of 16.
    const TraceCase cases[] = {
        {"lines closed back to the start",
         Contour(0, 0).Curve(TT_PRIM_LINE, {{10, 0}, {10, 10}}).Finish(),
         {"M 0,0 0", "L 10,0", "L 10,10", "L 0,0", "Z"}},
        {"a contour ending at its start gets no closing line",
         Contour(0, 0).Curve(TT_PRIM_LINE, {{10, 0}, {0, 0}}).Finish(),
         {"M 0,0 0", "L 10,0", "L 0,0", "Z"}},
        {"a two-point spline is one quadratic piece",
         Contour(0, 0).Curve(TT_PRIM_QSPLINE, {{4, 8}, {8, 0}}).Finish(),
         {"M 0,0 0", "Q 4,8 8,0", "L 0,0", "Z"}},
        {"a three-point spline joins at the controls' midpoint",
         Contour(0, 0).Curve(TT_PRIM_QSPLINE, {{0, 10}, {10, 20}, {20, 0}}).Finish(),
         {"M 0,0 0", "Q 0,10 5,15", "Q 10,20 20,0", "L 0,0", "Z"}},
        {"a spline ending at the start",
         Contour(0, 0)
             .Curve(TT_PRIM_LINE, {{8, 0}})
             .Curve(TT_PRIM_QSPLINE, {{8, 8}, {0, 0}})
             .Finish(),
         {"M 0,0 0", "L 8,0", "Q 8,8 0,0", "Z"}},
        {"cubic points three at a time",
         Contour(0, 0).Curve(TT_PRIM_CSPLINE, {{1, 1}, {2, 2}, {3, 0}}).Finish(),
         {"M 0,0 0", "C 1,1 2,2 3,0", "L 0,0", "Z"}},
        {"a record that does not fit ends the walk, closing its contour",
         Then(Contour(0, 0).Curve(TT_PRIM_LINE, {{5, 0}}).Curve(TT_PRIM_LINE, {{5, 5}}).Finish(39),
              Contour(9, 9).Curve(TT_PRIM_LINE, {{1, 1}}).Finish()),
         {"M 0,0 0", "L 5,0", "L 0,0", "Z"}},
        {"a contour larger than the data is not read",
         Contour(0, 0).Curve(TT_PRIM_LINE, {{5, 0}}).Finish(1000),
         {}},
        {"a contour of size zero ends the walk",
         Then(Contour(0, 0).Finish(0), Contour(9, 9).Curve(TT_PRIM_LINE, {{1, 1}}).Finish()),
         {}},
        {"an unknown record is passed over",
         Contour(0, 0).Curve(7, {{3, 3}}).Curve(TT_PRIM_LINE, {{5, 0}}).Finish(),
         {"M 0,0 0", "L 5,0", "L 0,0", "Z"}},
        {"a header alone", std::vector<uint8_t>(15, 0), {}},
    };
    for (const TraceCase& c : cases) EXPECT_EQ(Trace(c.bytes), c.calls) << c.what;
}

TEST(NativeOutline, ContoursFollowOneAnotherAndPointsAreScaled) {
    std::vector<uint8_t> bytes = Contour(0, 0).Curve(TT_PRIM_LINE, {{kOne, 0}}).Finish();
    std::vector<uint8_t> second =
        Contour(2 * kOne, 0).Curve(TT_PRIM_QSPLINE, {{2 * kOne, 2 * kOne}, {0, 0}}).Finish();
    bytes.insert(bytes.end(), second.begin(), second.end());
    // At half scale the second start, 2 * kOne = 131072, becomes 65536. Its spline ends at 0,0, so
    // the closing line has to return to the scaled start.
    EXPECT_EQ(Trace(bytes, kOne / 2),
              (std::vector<std::string>{"M 0,0 0", "L 32768,0", "L 0,0", "Z", "M 65536,0 0",
                                        "Q 65536,65536 0,0", "L 65536,0", "Z"}));
}

TEST(NativeOutline, PointsThatOverflowWhenScaledRaise) {
    struct Case {
        int32_t x, scale;
        bool overflows;
    };
    // INT32_MIN times -1 is 2147483648, one more than an int32_t holds. With the scale one step
    // nearer zero the product is 2147450880, which fits.
    const Case cases[] = {
        {0x7FFF0000, 4 * kOne, true},
        {INT32_MIN, -kOne, true},
        {INT32_MIN, kOne, false},
        {INT32_MIN, -kOne + 1, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = Contour(0, 0).Curve(TT_PRIM_LINE, {{c.x, 0}}).Finish();
        // The frame lives inside the loop, so each case raises and catches under its own.
        CatchFrame frame;
        int16_t code = 0;
        try {
            Trace(bytes, c.scale);
        } catch (const FailureException& failure) {
            code = failure.code;
        }
        EXPECT_EQ(code, c.overflows ? kFailFixedOverflow : 0) << c.x << " x " << c.scale;
    }
}

}  // namespace
