/*
 * Drives the arrows beside a number field through their mouse tracker, with a virtual clock in
 * place of real waiting. A test builds a tracker at the press point and sends it press, move and
 * release phases through Track. The tracker changes the field's number, and a spy on the field
 * records the events that follow. Time matters while the mouse rests on an arrow, distance once it
 * has left.
 */
#include <memory>
#include <string>
#include <vector>

#include "foundation/strings/RHeapString.h"
#include "framework/fields/REditNumber.h"
#include "framework/fields/RNumberArrows.h"
#include "tests/framework/TemplateWindowSupport.h"
#include "winsys/control/WinsysControl.h"

namespace framework_test {
namespace {

// The length of one tick on the test clock: a hold of 15 ticks moves it by 240 milliseconds.
constexpr DWORD kTickMilliseconds = 16;

class NumberArrowsTest : public TemplateWindowTest {
protected:
    void SetUp() override {
        TemplateWindowTest::SetUp();
        dialog = OpenTemplate(520);
        field = Item<REditNumber>(dialog, "NMBR");
        ASSERT_NE(field, nullptr);
        // The template allows 1 to 10. The wider range keeps the limit from hiding a wrong step,
        // since the tests expect values such as -4 and 12.
        field->SetRange(-1000, 1000);
        arrows = field->GetArrows();
        ASSERT_NE(arrows, nullptr);
        // The spy comes last, so events from the setup above are not in its list.
        spy = std::make_unique<EventSpy>(field);
    }
    void TearDown() override {
        // The spy is attached to the field, so it is released before the base class does its own
        // teardown.
        spy.reset();
        TemplateWindowTest::TearDown();
    }
    // A point of the arrows' own coordinates over the part.
    LongPoint PointIn(int32_t part) {
        const ShortRect& rect = part == RNumberArrows::kUpPart     ? arrows->GetUpRect()
                                : part == RNumberArrows::kDownPart ? arrows->GetDownRect()
                                                                   : arrows->GetMiddleRect();
        LongPoint point;
        // The part rectangles are in window coordinates, packed as the vertical value in the high
        // 16 bits and the horizontal one in the low 16. A rectangle from 0 to 10 with its right
        // edge at 80 gives 5 << 16 | 77.
        arrows->WindowToLocalPoint(
            (int32_t{rect.top} + (rect.bottom - rect.top) / 2) << 16 | (rect.right - 3), &point);
        return point;
    }
    void Track(RNumberArrowsTracker& tracker, int32_t phase, LongPoint point) {
        // Anchor and previous are copies of the current point, so a drag's distance has to come
        // from the press point given to the tracker's constructor.
        LongPoint anchor = point;
        LongPoint previous = point;
        tracker.TrackMouse(phase, &anchor, &previous, &point, true);
    }

    RWindow* dialog = nullptr;
    REditNumber* field = nullptr;
    RNumberArrows* arrows = nullptr;
    std::unique_ptr<EventSpy> spy;
};

TEST_F(NumberArrowsTest, PartsSplitTheArrowsAroundAMiddleThatGrowsByOnePixelForHits) {
    const ShortRect& up = arrows->GetUpRect();
    const ShortRect& down = arrows->GetDownRect();
    const ShortRect& middle = arrows->GetMiddleRect();
    EXPECT_EQ(up.left, 1) << "from the window's left edge";
    // Two arrows of 10 pixels in a height of 22 leave a middle part of 2.
    EXPECT_EQ(up.bottom - up.top, 10) << "22 / 2 - 1";
    EXPECT_EQ(down.bottom - down.top, 10);
    EXPECT_EQ(middle.top, up.bottom);
    EXPECT_EQ(middle.bottom, down.top);
    EXPECT_EQ(arrows->PartAt(PointIn(RNumberArrows::kUpPart)), RNumberArrows::kUpPart);
    EXPECT_EQ(arrows->PartAt(PointIn(RNumberArrows::kDownPart)), RNumberArrows::kDownPart);
    EXPECT_EQ(arrows->PartAt(PointIn(RNumberArrows::kMiddlePart)), RNumberArrows::kMiddlePart);
    EXPECT_EQ(arrows->PartAt({5, -3}), RNumberArrows::kNoPart) << "outside the arrows";
}

// Steps come after more than 15 ticks, then every 15, and every 7 after the third; the
// release over the arrow adds one more and ends the use.
TEST_F(NumberArrowsTest, AHeldArrowStepsWithTheRepeatRuleAndOnceMoreOnRelease) {
    RNumberArrowsTracker tracker(arrows, PointIn(RNumberArrows::kUpPart));
    const LongPoint up = PointIn(RNumberArrows::kUpPart);
    Track(tracker, kTrackPress, up);
    struct Hold {
        int ticks;
        const char* shown;
    };
    // The field starts at 5 and the press alone adds nothing. Counted from the press, the steps
    // fall at ticks 16, 32 and 48, then at 56, 64 and 72. The rows of 15 and 7 ticks stop just
    // short of a step to show that the wait must be exceeded, not merely reached.
    const Hold holds[] = {{15, "5"}, {1, "6"}, {15, "6"}, {1, "7"}, {16, "8"},
                          {7, "8"},  {1, "9"}, {8, "10"}, {8, "11"}};
    for (const Hold& hold : holds) {
        AdvanceClock(hold.ticks * kTickMilliseconds);
        Track(tracker, kTrackMove, up);
        RHeapString text;
        field->GetText(&text);
        EXPECT_STREQ(text.GetBuffer(), hold.shown) << "after " << hold.ticks;
    }
    Snapshot(dialog, "number-arrows-held");
    Track(tracker, kTrackRelease, up);
    EXPECT_EQ(field->GetNumber(), 12);
    // Seven steps, from 5 to 12, end in a single event: the value is accepted once, when the mouse
    // is released.
    EXPECT_EQ(spy->events, std::vector<int32_t>{kFieldValueAcceptedEvent});
}

TEST_F(NumberArrowsTest, ADragFollowsTheMouseButNeverAgainstTheArrowPressed) {
    struct Case {
        int32_t part;
        int32_t offset;  // vertical travel from the press, off the arrows to the right
        int32_t value;
    };
    // One pixel is worth one unit and upward travel adds. Up by 5 from the up arrow gives 5 + 5 =
    // 10; down by 7 from it would give -2, but the value stays 5. The middle part follows both
    // ways: 5 + 3 = 8 and 5 - 9 = -4.
    const Case cases[] = {
        {RNumberArrows::kUpPart, -5, 10},    {RNumberArrows::kUpPart, 7, 5},
        {RNumberArrows::kDownPart, 6, -1},   {RNumberArrows::kDownPart, -4, 5},
        {RNumberArrows::kMiddlePart, -3, 8}, {RNumberArrows::kMiddlePart, 9, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part * 100 + c.offset);
        // Each row starts again from 5 with an empty event list, so the result of one drag does
        // not carry into the next.
        field->SetNumber(5, false);
        spy->events.clear();
        const LongPoint press = PointIn(c.part);
        RNumberArrowsTracker tracker(arrows, press);
        Track(tracker, kTrackPress, press);
        // The arrows are 12 pixels wide, so 40 to the right is clear of them. The release there
        // adds no last step.
        const LongPoint away{press.v + c.offset, press.h + 40};
        Track(tracker, kTrackMove, away);
        EXPECT_EQ(field->GetNumber(), c.value);
        Track(tracker, kTrackRelease, away);
        EXPECT_EQ(field->GetNumber(), c.value) << "no step on a release away";
        EXPECT_EQ(spy->events, std::vector<int32_t>{kFieldValueAcceptedEvent});
    }
}

TEST_F(NumberArrowsTest, APressOutsideThePartsTracksNothing) {
    const LongPoint outside{-5, 4};
    RNumberArrowsTracker tracker(arrows, outside);
    LongPoint anchor = outside;
    LongPoint previous = outside;
    LongPoint current = outside;
    // Calls the tracker directly because Track drops the result, and the null result is what shows
    // that tracking does not go on.
    EXPECT_EQ(tracker.TrackMouse(kTrackPress, &anchor, &previous, &current, false), nullptr);
}

}  // namespace
}  // namespace framework_test
