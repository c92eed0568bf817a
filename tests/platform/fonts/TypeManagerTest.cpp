/*
 * Exercises the path from the 16-bit kernel's selectors and ordinals, through the thunk layer and
 * the Type Manager's calls, to the outline records and the path they draw. The first tests vary
 * what the simulated kernel and Type Manager offer, and that state is shared by the whole process,
 * so they set it up before starting the layer and put it back at the end. The later tests need
 * neither library nor fonts: they build records by hand and pass them to WalkOutlineRecords, with
 * logging callbacks or with those of TypeManagerOutlineTrace.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "drawing2d/text/TextStyle.h"
#include "foundation/strings/FixedStrings.h"
#include "platform/fonts/GlyphOutlines.h"
#include "platform/fonts/Thunks16.h"
#include "platform/fonts/TypeManager.h"
#include "tests/support/platform/OutlineTestSupport.h"
#include "winsys/typemanager/Kernel16.h"

namespace {

using test_support::PathLog;
using test_support::RecordBytes;

// Without the Type Manager's module the thunk layer still starts, and every answer is
// that of an absent library.
TEST(TypeManager, AnswersAsAnAbsentLibrary) {
    SetTypeManagerInstalled(false);
    ResetKernel16();
    StartKernel16();
    EXPECT_TRUE(InitThunkLayer());
    EXPECT_FALSE(InitializeATM());
    // Starts at 7 so that the 0 expected below can only have been written by the call.
    int32_t isATM = 7;
    EXPECT_EQ(ATMFontIsAvailable("Nimbus Sans", 700, false, false, false, &isATM), 0);
    EXPECT_EQ(isATM, 0);
    // The identity in 16.16 fixed point, where 0x10000 is one.
    ATMFixedMatrix matrix{0x10000, 0, 0, 0x10000, 0, 0};
    PathLog path;
    TypeManagerOutlineTrace trace(path);
    EXPECT_EQ(GetATMOutline(nullptr, 'A', matrix, TypeManagerOutlineTrace::MoveTo,
                            TypeManagerOutlineTrace::LineTo, TypeManagerOutlineTrace::CurveTo,
                            TypeManagerOutlineTrace::ClosePath, &trace),
              kATMNotLoaded);
    EXPECT_EQ(ShutdownATM(), kATMNotLoaded);
    EXPECT_TRUE(path.calls.empty());
    // Later tests in the same process expect the module to be there again.
    SetTypeManagerInstalled(true);
    ResetKernel16();
    StartKernel16();
}

// KERNEL is found by walking selectors and its entries by ordinal; an ordinal its entry
// table lacks answers 0, and a layer that misses one never starts.
TEST(TypeManager, AMissingOrdinalStopsTheThunkLayer) {
    ResetKernel16();
    // The ordinal is left out between the reset and the start, so the kernel starts with the gap
    // in place.
    OmitKernel16Ordinal(171);
    StartKernel16();
    const WORD kernel = FindModuleSelector("KERNEL");
    ASSERT_NE(kernel, 0);
    EXPECT_EQ(FindModuleSelector("NOTHERE"), 0);
    EXPECT_EQ(GetEntryByOrdinal16(kernel, 171), 0u);
    EXPECT_NE(GetEntryByOrdinal16(kernel, 176), 0u);
    EXPECT_NE(GetEntryByOrdinal16(kernel, 15), 0u);
    EXPECT_EQ(GetEntryByOrdinal16(kernel, 14), 0u);
    EXPECT_EQ(GetEntryByOrdinal16(kernel, 900), 0u);
    // This style runs the test binary again for the child, which repeats the test up to the death
    // statement.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A failed start must make InitThunkLayer return false, which the child turns into exit code
    // 0. Running it in a child keeps the gap at 176 and the failed start out of this process.
    EXPECT_EXIT(
        {
            ResetKernel16();
            OmitKernel16Ordinal(176);
            std::exit(InitThunkLayer() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    ResetKernel16();
    StartKernel16();
}

// Returns true when the caller should skip. With CI set in the environment it also records a
// failure, so missing fonts cannot pass there unnoticed. The skip itself is left to the test body,
// since GTEST_SKIP only returns from the function it stands in.
bool SkipWithoutType1Fonts() {
    if (!Type1Families().empty()) return false;
    if (std::getenv("CI") != nullptr) ADD_FAILURE() << "fonts-urw-base35 is not installed";
    return true;
}

// The Type Manager serves the installed Type 1 faces: an "o" of Nimbus Sans is two
// closed contours of cubic pieces, within its 72-point size.
TEST(TypeManager, Type1FacesGiveCubicOutlines) {
    SetTypeManagerInstalled(true);
    if (SkipWithoutType1Fonts()) GTEST_SKIP() << "no Type 1 faces";
    // Drops a Type Manager that an earlier test may have left loaded. The answer is ignored
    // because kATMNotLoaded is just as good here.
    ShutdownATM();
    ResetKernel16();
    StartKernel16();
    ASSERT_TRUE(InitializeATM());
    int32_t isATM = 0;
    EXPECT_EQ(ATMFontIsAvailable("Nimbus Sans", 700, false, false, false, &isATM), 1);
    EXPECT_EQ(isATM, 1);
    EXPECT_EQ(ATMFontIsAvailable("DejaVu Sans", 0, false, false, false, &isATM), 0);
    HDC dc = GetDC(nullptr);
    HFONT font = CreateFontA(-72, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Nimbus Sans");
    HFONT old = SelectObject(dc, font);
    PathLog path;
    TypeManagerOutlineTrace trace(path);
    // The size travels in the matrix, 72 in 16.16 on the diagonal, so the points come back in the
    // same units as the 72 << 16 limit below.
    const ATMFixedMatrix matrix{72 << 16, 0, 0, 72 << 16, 0, 0};
    EXPECT_EQ(GetATMOutline(dc, 'o', matrix, TypeManagerOutlineTrace::MoveTo,
                            TypeManagerOutlineTrace::LineTo, TypeManagerOutlineTrace::CurveTo,
                            TypeManagerOutlineTrace::ClosePath, &trace),
              0);
    // The old font goes back first, because a font must not be deleted while a device context has
    // it selected.
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(path.Count('M'), 2);
    EXPECT_EQ(path.Count('Z'), 2);
    EXPECT_GT(path.Count('C'), 4);
    EXPECT_EQ(path.Count('Q'), 0);
    for (const FixedVector2& p : path.points) {
        // A round letter dips slightly under the baseline, so up to two units below zero are
        // allowed.
        EXPECT_GE(p.y.raw, -2 << 16);
        EXPECT_LE(p.y.raw, 72 << 16);
    }
    // Only the first shutdown finds something loaded; the second must say so rather than succeed
    // again.
    EXPECT_EQ(ShutdownATM(), 0);
    EXPECT_EQ(ShutdownATM(), kATMNotLoaded);
}

// Logs the records; the curve answers what the test says.
struct Walk {
    std::vector<std::string> log;
    // LogCurve returns this as its answer, and false makes the walk stop.
    bool acceptCurves = true;
};

// Only x is logged, so the tests give each point its own x to tell the records apart.
bool LogMove(const FixedVector2& p, void* walk) {
    static_cast<Walk*>(walk)->log.push_back("move " + std::to_string(p.x.raw));
    return true;
}
bool LogLine(const FixedVector2& p, void* walk) {
    static_cast<Walk*>(walk)->log.push_back("line " + std::to_string(p.x.raw));
    return true;
}
// The curve is logged before the answer is given, so a refused one still shows as the last entry.
bool LogCurve(const FixedVector2& a, const FixedVector2& b, const FixedVector2& c, void* walk) {
    auto* self = static_cast<Walk*>(walk);
    self->log.push_back("curve " + std::to_string(a.x.raw) + " " + std::to_string(b.x.raw) + " " +
                        std::to_string(c.x.raw));
    return self->acceptCurves;
}
bool LogClose(void* walk) {
    static_cast<Walk*>(walk)->log.push_back("close");
    return true;
}

int16_t WalkRecords(const std::vector<uint8_t>& bytes, Walk& walk) {
    return WalkOutlineRecords(ATMOutlineBuffer{bytes.data(), bytes.size()}, LogMove, LogLine,
                              LogCurve, LogClose, &walk);
}

TEST(TypeManager, RecordsReachTheCallbacksInOrder) {
    RecordBytes records;
    records.U32(kATMMoveTo).Point(1, 0).U32(kATMLineTo).Point(2, 0).U32(kATMLineTo).Point(3, 0);
    records.U32(kATMClosePath);
    // Four 4-byte tags and three 8-byte points: 16 + 24 = 40. A close record has a tag and no
    // point.
    ASSERT_EQ(records.bytes.size(), 40u);
    Walk walk;
    EXPECT_EQ(WalkRecords(records.bytes, walk), 0);
    EXPECT_EQ(walk.log, (std::vector<std::string>{"move 1", "line 2", "line 3", "close"}));

    // Added behind the first close, so the walk must go on past it. Entries 0 to 3 are the earlier
    // records, which puts the curve at index 4.
    records.U32(kATMCurveTo).Point(4, 0).Point(5, 0).Point(6, 0).U32(kATMClosePath);
    walk = Walk{};
    EXPECT_EQ(WalkRecords(records.bytes, walk), 0);
    EXPECT_EQ(walk.log.back(), "close");
    EXPECT_EQ(walk.log[4], "curve 4 5 6");

    walk = Walk{};
    walk.acceptCurves = false;
    EXPECT_EQ(WalkRecords(records.bytes, walk), kATMRefused);
    EXPECT_EQ(walk.log.back(), "curve 4 5 6");  // nothing after the refusal

    // A missing callback has its own code, distinct from a refusal.
    EXPECT_EQ(WalkOutlineRecords(ATMOutlineBuffer{records.bytes.data(), records.bytes.size()},
                                 LogMove, LogLine, nullptr, LogClose, &walk),
              kATMMissingCallback);
    // No bytes at all is a valid, empty outline and answers 0, unlike the cut records of the next
    // test.
    Walk none;
    EXPECT_EQ(WalkRecords({}, none), 0);
    EXPECT_TRUE(none.log.empty());
}

// Records are read only as far as the data goes.
TEST(TypeManager, ARecordThatDoesNotFitEndsTheWalk) {
    RecordBytes moveOnly;
    moveOnly.U32(kATMMoveTo).Point(1, 0);
    // In turn: a 12-byte move cut to 11, a curve with two of its three points, a tag the walk does
    // not know, and two bytes where a tag needs four.
    const std::vector<std::vector<uint8_t>> broken = {
        std::vector<uint8_t>(moveOnly.bytes.begin(), moveOnly.bytes.end() - 1),
        RecordBytes().U32(kATMCurveTo).Point(1, 1).Point(2, 2).bytes,
        RecordBytes().U32(9).Point(1, 1).bytes,
        {1, 0},
    };
    for (const std::vector<uint8_t>& bytes : broken) {
        Walk walk;
        EXPECT_EQ(WalkRecords(bytes, walk), kATMRefused) << bytes.size();
        // No callback may run for a record that is incomplete, not even with the points that did
        // fit.
        EXPECT_TRUE(walk.log.empty());
    }
}

TEST(TypeManager, TheTraceMarksContoursAndClosesThem) {
    RecordBytes records;
    records.U32(kATMMoveTo).Point(0, 0).U32(kATMLineTo).Point(10, 0);
    records.U32(kATMCurveTo).Point(10, 5).Point(5, 10).Point(0, 10).U32(kATMClosePath);
    records.U32(kATMMoveTo).Point(20, 0).U32(kATMLineTo).Point(30, 0);
    records.U32(kATMLineTo).Point(20, 0).U32(kATMClosePath);
    PathLog path;
    TypeManagerOutlineTrace trace(path);
    EXPECT_EQ(WalkOutlineRecords(ATMOutlineBuffer{records.bytes.data(), records.bytes.size()},
                                 TypeManagerOutlineTrace::MoveTo, TypeManagerOutlineTrace::LineTo,
                                 TypeManagerOutlineTrace::CurveTo,
                                 TypeManagerOutlineTrace::ClosePath, &trace),
              0);
    // The first contour ends at 0,10, away from its start, and gets a closing line; the second is
    // already back at 20,0 and gets none. The number after an M point is 1 here, while the native
    // outline walk logs 0.
    EXPECT_EQ(path.calls,
              (std::vector<std::string>{"M 0,0 1", "L 10,0", "C 10,5 5,10 0,10", "L 0,0", "Z",
                                        "M 20,0 1", "L 30,0", "L 20,0", "Z"}));
}

}  // namespace
