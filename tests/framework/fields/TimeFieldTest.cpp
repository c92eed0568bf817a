/*
 * Checks time codes and the field that edits them as minutes, seconds and frames. Times are counts
 * of ticks, 1800 to the second, and the frame rate decides how many ticks make a frame, so
 * formatting and splitting both depend on it. The field tests type keys, click parts or step the
 * arrows, then compare all three parts at once. A change that would leave the allowed time range
 * is dropped without an event; an accepted one is announced, which the spy counts.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureCodes.h"
#include "foundation/strings/FixedStrings.h"
#include "framework/fields/REditText.h"
#include "framework/fields/REditTime.h"
#include "framework/fields/RNumberArrows.h"
#include "framework/fields/TimeCode.h"
#include "tests/framework/TemplateWindowSupport.h"

namespace framework_test {
namespace {

TEST(TimeCodeText, MinutesSecondsAndFramesWithTheHoursLastDigit) {
    struct Case {
        int32_t ticks;
        int32_t rate;
        const char* text;
    };
    // At 25 frames a second a frame lasts 1800 / 25 = 72 ticks, so 12 * 72 ticks show as 12
    // frames. Part frames are cut off: at 30 a frame is 60 ticks and 1799 ticks give 29. Twelve
    // hours show as 2, no hours show no digit at all, and a negative time shows as zero.
    const Case cases[] = {
        {1800 + 12 * 72, 25, "00:01:12"},
        {kTicksPerHour, 25, "1:00:00:00"},
        {12 * kTicksPerHour + 5 * kTicksPerMinute + 1799, 30, "2:05:00:29"},
        {59 * kTicksPerMinute + 59 * 1800 + 1799, 1, "59:59:00"},
        {-40, 25, "00:00:00"},
    };
    for (const Case& c : cases) {
        RString31 text;
        FormatTimeCode(c.ticks, c.rate, &text);
        EXPECT_STREQ(text.GetBuffer(), c.text) << c.ticks;
    }
    // From 1801 upward the whole-number division 1800 / rate gives 0 ticks to a frame, so such
    // rates fail just as zero and negative ones do.
    for (int32_t rate : {0, -1, 1801, 4000}) {
        RString31 text;
        EXPECT_EQ(FailureOf([&] { FormatTimeCode(100, rate, &text); }), kFailNullObject) << rate;
    }
}

class TimeFieldTest : public TemplateWindowTest {
protected:
    void SetUp() override {
        TemplateWindowTest::SetUp();
        dialog = OpenTemplate(520);
        field = Item<REditTime>(dialog, "TIME");
        ASSERT_NE(field, nullptr);
        // The rate has to be set before the time, since it decides how the ticks split: 2664 ticks
        // are 1 second and 12 frames at 25.
        field->SetFrameRate(25, false);
        field->SetTime(1800 + 12 * 72, true);
        // Created after SetTime, so the count of accepted events starts at zero in each test.
        spy = std::make_unique<EventSpy>(field);
    }
    void TearDown() override {
        spy.reset();
        TemplateWindowTest::TearDown();
    }
    std::vector<int16_t> Parts() const {
        return {field->GetPartValue(REditTime::kMinutes), field->GetPartValue(REditTime::kSeconds),
                field->GetPartValue(REditTime::kFrames)};
    }
    bool Type(uint16_t character) {
        TypedKey key(character);
        // The result tells whether the field took the key, not whether the time changed: a refused
        // value also gives true.
        return field->DoKeyEvent(&key.event);
    }
    void Click(int16_t part) {
        const LongRect& rect = field->GetPartRect(part);
        // Points are given as vertical, then horizontal; the middle of the part's rectangle is
        // hit.
        field->MouseDown({(rect.top + rect.bottom) / 2, (rect.left + rect.right) / 2}, nullptr,
                         nullptr);
    }
    int AcceptedEvents() const {
        // Counts one kind of event, so others recorded by the spy do not disturb the totals.
        return static_cast<int>(
            std::count(spy->events.begin(), spy->events.end(), kFieldValueAcceptedEvent));
    }

    RNumberArrows* arrows() const { return field->GetArrows(); }

    RWindow* dialog = nullptr;
    REditTime* field = nullptr;
    std::unique_ptr<EventSpy> spy;
};

TEST_F(TimeFieldTest, TicksSplitIntoPartsAndBackAtTheFrameRate) {
    EXPECT_EQ(Parts(), (std::vector<int16_t>{0, 1, 12}));
    EXPECT_EQ(field->GetTime(), 1800 + 12 * 72);
    field->SetFrameRate(50, false);
    // The moment stays the same while the count changes: 12 frames of 72 ticks are 24 frames of
    // 36.
    EXPECT_EQ(field->GetPartValue(REditTime::kFrames), 24) << "rescaled with the rate";
    // 61 minutes leave 1 after the full hour, and 36 ticks are exactly one frame at a rate of 50.
    field->SetTime(61 * kTicksPerMinute + 3 * 1800 + 36, false);
    EXPECT_EQ(Parts(), (std::vector<int16_t>{1, 3, 1})) << "minutes keep 0 to 59";

    // The setter takes an unusable rate without complaint; the failure appears when a time is
    // computed from it.
    field->SetFrameRate(0, false);
    EXPECT_EQ(FailureOf([&] { field->GetTime(); }), kFailNullObject);
    EXPECT_EQ(FailureOf([&] { field->SetTime(0, false); }), kFailNullObject);
    // Above 1800 a frame would last 0 ticks.
    field->SetFrameRate(2400, false);
    EXPECT_EQ(FailureOf([&] { field->GetTime(); }), kFailNullObject);
}

TEST_F(TimeFieldTest, KeysEditTheSelectedPartWithinItsRange) {
    field->BecomeTarget();
    EXPECT_EQ(field->GetSelectedPart(), REditTime::kFrames) << "the frames part first";
    Click(REditTime::kSeconds);
    ASSERT_EQ(field->GetSelectedPart(), REditTime::kSeconds);
    // Puts 5 in the seconds part, so that the first key below has a digit to join.
    field->SetTime(5 * 1800, false);
    Snapshot(dialog, "time-field-selected");
    struct Step {
        uint16_t key;
        std::vector<int16_t> parts;
        int16_t selected;
    };
    // The rows are one sequence and their order matters: each key acts on the parts and the
    // selection left by the one before. After 57 the key 9 would make 79, above 59, so the part
    // becomes 9.
    const Step steps[] = {
        {'7', {0, 57, 0}, REditTime::kSeconds},  // 5 then 7
        {'9', {0, 9, 0}, REditTime::kSeconds},   // 79 is too many: the digit alone
        {1, {0, 59, 0}, REditTime::kSeconds},    // Home
        {30, {0, 0, 0}, REditTime::kSeconds},    // up from 59 wraps
        {31, {0, 59, 0}, REditTime::kSeconds},   // and down from 0
        {4, {0, 0, 0}, REditTime::kSeconds},     // End
        {28, {0, 0, 0}, REditTime::kMinutes},    // left
        {28, {0, 0, 0}, REditTime::kFrames},     // left from the first part wraps
        {11, {0, 0, 24}, REditTime::kFrames},    // Page Up: the rate less one
        {29, {0, 0, 24}, REditTime::kMinutes},   // right from frames wraps
        {'+', {1, 0, 24}, REditTime::kMinutes}, {'-', {0, 0, 24}, REditTime::kMinutes},
    };
    for (const Step& step : steps) {
        EXPECT_TRUE(Type(step.key)) << step.key;
        EXPECT_EQ(Parts(), step.parts) << step.key;
        EXPECT_EQ(field->GetSelectedPart(), step.selected) << step.key;
    }
    Snapshot(dialog, "time-field-keys");
    Type('a');
    EXPECT_EQ(Parts(), (std::vector<int16_t>{0, 0, 24})) << "other keys go on";
    EXPECT_TRUE(Type(13));
    // Return takes the selection away, which is why the digit typed next changes nothing.
    EXPECT_EQ(field->GetSelectedPart(), REditTime::kNoPart) << "Return ends the editing";
    Type('5');
    EXPECT_EQ(Parts(), (std::vector<int16_t>{0, 0, 24})) << "without a part the keys go on";
}

TEST_F(TimeFieldTest, ValuesOutsideTheTimeRangeAreRefusedAndAcceptedOnesAnnounced) {
    // The range is 1800 to 3600 ticks and the field holds 2664, so it starts inside.
    field->SetMinimumTime(1800);
    field->SetMaximumTime(2 * 1800);
    Click(REditTime::kSeconds);
    EXPECT_TRUE(Type(1));
    EXPECT_EQ(Parts(), (std::vector<int16_t>{0, 1, 12})) << "59 seconds is past the maximum";
    EXPECT_EQ(AcceptedEvents(), 0);
    EXPECT_TRUE(Type(30));
    // Stepping to 2 seconds keeps the 12 frames: 3600 + 864 = 4464 ticks, above the maximum of
    // 3600.
    EXPECT_EQ(Parts(), (std::vector<int16_t>{0, 1, 12})) << "2 seconds and 12 frames too";
    Click(REditTime::kFrames);
    EXPECT_TRUE(Type(4));
    // 1 second and 0 frames is exactly the minimum of 1800, so the limit itself is allowed.
    EXPECT_EQ(Parts(), (std::vector<int16_t>{0, 1, 0}));
    EXPECT_EQ(AcceptedEvents(), 1);

    // The arrows step the selected part as the up and down keys do.
    arrows()->HandleEvent(kStepUpEvent, arrows(), nullptr);
    EXPECT_EQ(Parts(), (std::vector<int16_t>{0, 1, 1}));
    arrows()->HandleEvent(kStepDownEvent, arrows(), nullptr);
    arrows()->HandleEvent(kStepDownEvent, arrows(), nullptr);
    // The wrap to 24 frames gives 1800 + 24 * 72 = 3528 ticks, still within 3600, so it is
    // accepted.
    EXPECT_EQ(Parts(), (std::vector<int16_t>{0, 1, 24}))
        << "down from 0 wraps to the rate less one";
    // One event from the End key and one from each of the three arrow steps.
    EXPECT_EQ(AcceptedEvents(), 4);
    // The new maximum is 3456 ticks, below the current 3528. The field keeps its time until the
    // next step: had it been cut to 23 frames here, the step down would show 22.
    field->SetMaximumTime(1800 + 23 * 72);
    arrows()->HandleEvent(kStepDownEvent, arrows(), nullptr);
    EXPECT_EQ(Parts(), (std::vector<int16_t>{0, 1, 23})) << "inside again";
    Type(1);
    // Home asks for 24 frames, 3528 ticks, which the lowered maximum refuses.
    EXPECT_EQ(Parts(), (std::vector<int16_t>{0, 1, 23})) << "Home is past the maximum";
}

}  // namespace
}  // namespace framework_test
