#include <gtest/gtest.h>

#include "platform/fonts/GlyphOutlines.h"
#include "platform/fonts/TypeManager.h"
#include "tests/support/platform/OutlineTestSupport.h"

namespace {

using test_support::PathLog;
using test_support::RecordBytes;

TEST(TypeManager, AnswersAsAnAbsentLibrary) {
    EXPECT_FALSE(InitThunkLayer());
    EXPECT_FALSE(InitializeATM());
    int32_t isATM = 7;
    EXPECT_EQ(ATMFontIsAvailable("DejaVu Sans", 700, false, false, false, &isATM), 0);
    EXPECT_EQ(isATM, 0);
    ATMFixedMatrix matrix{0x10000, 0, 0, 0x10000, 0, 0};
    PathLog path;
    TypeManagerOutlineTrace trace(path);
    EXPECT_EQ(GetATMOutline(nullptr, 'A', matrix, TypeManagerOutlineTrace::MoveTo,
                            TypeManagerOutlineTrace::LineTo, TypeManagerOutlineTrace::CurveTo,
                            TypeManagerOutlineTrace::ClosePath, &trace),
              kATMNotLoaded);
    EXPECT_EQ(ShutdownATM(), kATMNotLoaded);
    EXPECT_TRUE(path.calls.empty());
}

// Logs the records; the curve answers what the test says.
struct Walk {
    std::vector<std::string> log;
    bool acceptCurves = true;
};

bool LogMove(const FixedVector2& p, void* walk) {
    static_cast<Walk*>(walk)->log.push_back("move " + std::to_string(p.x.raw));
    return true;
}
bool LogLine(const FixedVector2& p, void* walk) {
    static_cast<Walk*>(walk)->log.push_back("line " + std::to_string(p.x.raw));
    return true;
}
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
    ASSERT_EQ(records.bytes.size(), 40u);
    Walk walk;
    EXPECT_EQ(WalkRecords(records.bytes, walk), 0);
    EXPECT_EQ(walk.log, (std::vector<std::string>{"move 1", "line 2", "line 3", "close"}));

    records.U32(kATMCurveTo).Point(4, 0).Point(5, 0).Point(6, 0).U32(kATMClosePath);
    walk = Walk{};
    EXPECT_EQ(WalkRecords(records.bytes, walk), 0);
    EXPECT_EQ(walk.log.back(), "close");
    EXPECT_EQ(walk.log[4], "curve 4 5 6");

    walk = Walk{};
    walk.acceptCurves = false;
    EXPECT_EQ(WalkRecords(records.bytes, walk), kATMRefused);
    EXPECT_EQ(walk.log.back(), "curve 4 5 6");  // nothing after the refusal

    EXPECT_EQ(WalkOutlineRecords(ATMOutlineBuffer{records.bytes.data(), records.bytes.size()},
                                 LogMove, LogLine, nullptr, LogClose, &walk),
              kATMMissingCallback);
    Walk none;
    EXPECT_EQ(WalkRecords({}, none), 0);
    EXPECT_TRUE(none.log.empty());
}

// Records are read only as far as the data goes.
TEST(TypeManager, ARecordThatDoesNotFitEndsTheWalk) {
    RecordBytes moveOnly;
    moveOnly.U32(kATMMoveTo).Point(1, 0);
    const std::vector<std::vector<uint8_t>> broken = {
        std::vector<uint8_t>(moveOnly.bytes.begin(), moveOnly.bytes.end() - 1),
        RecordBytes().U32(kATMCurveTo).Point(1, 1).Point(2, 2).bytes,
        RecordBytes().U32(9).Point(1, 1).bytes,
        {1, 0},
    };
    for (const std::vector<uint8_t>& bytes : broken) {
        Walk walk;
        EXPECT_EQ(WalkRecords(bytes, walk), kATMRefused) << bytes.size();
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
    EXPECT_EQ(path.calls,
              (std::vector<std::string>{"M 0,0 1", "L 10,0", "C 10,5 5,10 0,10", "L 0,0", "Z",
                                        "M 20,0 1", "L 30,0", "L 20,0", "Z"}));
}

}  // namespace
