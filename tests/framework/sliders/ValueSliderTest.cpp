/*
 * Checks the value sliders through the same path a user takes: a press or key goes in, and the
 * knob values, the current knob, the scale and the events at the root are read back. Every fixture
 * test starts from a fresh window built from one template, with a linear slider, a dial, a percent
 * slider and a slider with two knobs. Expected numbers follow from the template's geometry, so a
 * change to its sizes or starting values shifts them. Values are 16.16 fixed-point numbers, and
 * dial values are angles in radians.
 */
#include <cmath>
#include <string>
#include <vector>

#include "foundation/strings/RHeapString.h"
#include "framework/drawing/OffscreenBuffer.h"
#include "framework/valuesliders/KVMinMaxSliders.h"
#include "framework/valuesliders/KVPercentSliders.h"
#include "framework/valuesliders/LimiterModes.h"
#include "framework/valuesliders/LimiterPopup.h"
#include "framework/widgets/MeasuringUnits.h"
#include "tests/framework/sliders/SliderTestSupport.h"
#include "tests/support/foundation/FailureTestHelpers.h"

namespace framework_test {
namespace {

// 1.0 in 16.16 fixed point, so 10 * kOne is the raw form of 10.
constexpr int32_t kOne = 0x10000;
constexpr uint16_t kLeft = 28, kRight = 29, kUp = 30, kDown = 31;

// Uses the stored byte length and does not rely on a terminating zero.
std::string TextOf(const RString& text) {
    return std::string(text.GetBuffer(), static_cast<size_t>(text.GetByteLength()));
}

// Raw fixed-point radians: 180 degrees is pi, about 3.14159 * 65536 = 205887.
int32_t Degrees(double degrees) {
    return FixedFromDoubleUnchecked(degrees * 3.14159265358979323846 / 180.0).raw;
}

class ValueSliderTest : public SliderTest {
protected:
    // The base SetUp has to run first, since it opens the resources that the units and the
    // template are read from.
    void SetUp() override {
        SliderTest::SetUp();
        SetCurrent3DUnit(0);  // read the default again
        root = Build(210, 300, 230);
        // Must be fatal: Find dereferences root, and a fatal failure in SetUp keeps the test body
        // from running.
        ASSERT_NE(root, nullptr);
        line = Find<KVMinMaxValueSlider>(root, "LINE");
        dial = Find<KVMinMaxValueAngle>(root, "DIAL");
        percent = Find<KVPercentSlider>(root, "PERC");
        pair = Find<KVNoOverlapSlider>(root, "OVER");
    }
    // A knob's position in the window, on the slider's knob line.
    ShortPoint KnobAt(KVSliderBase* slider, int16_t knob) {
        // Leaves out GetKnobOffset, so it suits sliders whose knobs are drawn at their plain
        // position; the tests of the two-knob slider give their points as numbers.
        LongPoint position;
        slider->GetKnobPosition(&position, knob);
        return At(slider, position.h, position.v);
    }
    ShortPoint Moved(ShortPoint point, int dh, int dv = 0) {
        return {static_cast<int16_t>(point.h + dh), static_cast<int16_t>(point.v + dv)};
    }

    TEventRecorder* root = nullptr;
    // On the linear slider and the dial, knob 0 is the lower limiter, knob 1 the value and knob 2
    // the upper limiter.
    KVMinMaxValueSlider* line = nullptr;
    KVMinMaxValueAngle* dial = nullptr;
    KVPercentSlider* percent = nullptr;
    KVNoOverlapSlider* pair = nullptr;
};

// Casting a NaN or an out-of-range float to an integer is undefined in C++, so the conversion has
// to sort these out first. NaN becomes 0, and large values stop at plus or minus 32767.0, the same
// distance on both sides.
TEST(MeasuringUnitsTest, FloatsConvertWithoutUndefinedCasts) {
    struct Case {
        uint32_t bits;
        int32_t fixed;
    };
    const Case cases[] = {
        {0x40228F5C, 166461},       // 2.54, truncated
        {0xBF800000, -kOne},        // -1.0
        {0x7FC00000, 0},            // not a number
        {0x7F800000, 0x7FFF0000},   // infinity
        {0xFF800000, -0x7FFF0000},  // minus infinity
        {0x4E6E6B28, 0x7FFF0000},   // 1e9
        {0x46FFFE00, 0x7FFF0000},   // 32767.0
        {0x00000001, 0},            // the smallest subnormal
    };
    for (const Case& c : cases) {
        // Lays the bits out with the highest byte first, whatever the byte order of the machine.
        const uint8_t bytes[] = {static_cast<uint8_t>(c.bits >> 24),
                                 static_cast<uint8_t>(c.bits >> 16),
                                 static_cast<uint8_t>(c.bits >> 8), static_cast<uint8_t>(c.bits)};
        EXPECT_EQ(FixedFromBigEndianFloat(bytes).raw, c.fixed) << std::hex << c.bits;
    }
}

TEST_F(ValueSliderTest, UnitEntriesComeFromTheResources) {
    FixedNumber factor;
    RHeapString name;
    Read3DUnitEntry(2, &factor, &name);
    EXPECT_EQ(factor.raw, 6553);  // 0.1 truncated
    EXPECT_EQ(TextOf(name), "mm");
    // Entries count from 1, so 0 is refused just like a number past the end.
    EXPECT_EQ(RaisedCode([&] { Read3DUnitEntry(9, &factor, &name); }), -5);
    EXPECT_EQ(RaisedCode([&] { Read3DUnitEntry(0, &factor, &name); }), -5);
    // SetUp stored 0, which makes this read fetch the default, entry 1.
    EXPECT_EQ(GetCurrent3DUnit(), 1);
    EXPECT_DOUBLE_EQ(Get3DUnitFactor(0), 1.0);
    // The stored factor is truncated: 166461 / 65536 is about 2.539993, hence the tolerance.
    EXPECT_NEAR(Get3DUnitFactor(4), 2.54, 1e-4);
    // The factor lookup falls back to 1.0 for a number that Read3DUnitEntry refuses with an error.
    EXPECT_DOUBLE_EQ(Get3DUnitFactor(9), 1.0);
}

TEST_F(ValueSliderTest, LinearSliderStartsInItsUnit) {
    EXPECT_EQ(line->GetClassSignature(), KVSliderBase::kClassSignature);
    EXPECT_EQ(line->GetCurrentKnob(), 1);
    EXPECT_EQ(line->GetKnobValue(0).raw, -10 * kOne);
    EXPECT_EQ(line->GetKnobValue(2).raw, 10 * kOne);
    EXPECT_EQ(line->GetScale().raw, 20 * kOne);
    EXPECT_EQ(TextOf(line->GetUnitName()), "cm");
    RHeapString text;
    // 0x18000 is 1.5 in fixed point.
    line->FormatKnobValue(0x18000, &text);
    EXPECT_EQ(TextOf(text), "1.50 cm");
    line->FormatKnobValue(kFixedMax, &text);
    EXPECT_EQ(TextOf(text), "32767.00 cm");
    // The track spans -scale at x 10 to +scale at x 160.
    LongPoint position;
    // The 150 pixels of track cover 40 units, so one unit is 3.75 pixels and zero lies at x 85.
    // The pixel counts in the tests below rest on this.
    line->ValueToPosition(-20 * kOne, &position);
    EXPECT_EQ(position.h, 10);
    line->ValueToPosition(20 * kOne, &position);
    EXPECT_EQ(position.h, 160);
    // Points are vertical first: x 200 and x -50 lie beyond the track and give its end values.
    EXPECT_EQ(line->PositionToValue({12, 200}).raw, 20 * kOne);
    EXPECT_EQ(line->PositionToValue({12, -50}).raw, -20 * kOne);
}

TEST_F(ValueSliderTest, LimitsFollowTheMode) {
    // Off: nothing is enabled, keys change nothing.
    EXPECT_FALSE(line->IsKnobEnabled(1));
    Key(line, kRight);
    EXPECT_EQ(line->GetKnobValue(1), kFixedZero);
    // Limited: the value stays between the limiters, also when dragged.
    line->SetLimiterMode(kLimiterLimited);
    line->SetKnobValue(1, 15 * kOne);
    EXPECT_EQ(line->GetKnobValue(1).raw, 10 * kOne);
    line->SetKnobValue(1, 0);
    const ShortPoint knob = KnobAt(line, 1);
    // 40 pixels are about 10.7 units, already past the limiter at 10, and 80 pixels would pass the
    // end of the scale.
    Drag(line, {knob, Moved(knob, 40), Moved(knob, 80)});
    EXPECT_EQ(line->GetKnobValue(1).raw, 10 * kOne);
    EXPECT_EQ(root->events.back(), 1600);
    SavePng("value-slider-limited");
    // Free: the same drag goes on to the end of the scale.
    line->SetLimiterMode(kLimiterFree);
    line->SetKnobValue(1, 0);
    // 80 pixels are about 21.3 units, so only the scale's end at 20 stops the knob.
    Drag(line, {KnobAt(line, 1), Moved(KnobAt(line, 1), 80)});
    EXPECT_EQ(line->GetKnobValue(1).raw, 20 * kOne);
    SavePng("value-slider-free");
}

TEST_F(ValueSliderTest, LimitersNeverCrossZeroOrTheValue) {
    line->SetLimiterMode(kLimiterLimited);
    line->SetKnobValue(1, -3 * kOne);
    const ShortPoint minimum = KnobAt(line, 0);
    // The press 6 pixels beside the limiter still takes it. Ending 54 pixels right of its position
    // means about 14.4 units, from -10 to beyond 4, so the value at -3 stops it.
    Drag(line, {Moved(minimum, -6), Moved(minimum, 54)});
    EXPECT_EQ(line->GetCurrentKnob(), 0);
    EXPECT_EQ(line->GetKnobValue(0).raw, -3 * kOne);
    line->SetKnobValue(1, 5 * kOne);
    // With the value at 5, zero is the nearer bound for the lower limiter.
    line->SetKnobValue(0, 4 * kOne);
    EXPECT_EQ(line->GetKnobValue(0), kFixedZero);
    // Here the value stops the upper limiter: -4 is raised to 5.
    line->SetKnobValue(2, -4 * kOne);
    EXPECT_EQ(line->GetKnobValue(2).raw, 5 * kOne);
}

TEST_F(ValueSliderTest, ScaleNormalisesAndZooms) {
    line->SetLimiterMode(kLimiterLimited);
    line->SetKnobValue(0, -kOne);
    line->SetKnobValue(1, kOne / 2);
    line->SetKnobValue(2, 2 * kOne);
    // Moving the limiters in has pulled the scale down from 20. With 2 as the largest knob
    // magnitude, it now stays between 2 and 16, that is one to eight times that magnitude.
    EXPECT_EQ(line->GetScale().raw, 16 * kOne);
    line->SetScale(40 * kOne);
    EXPECT_EQ(line->GetScale().raw, 16 * kOne);
    line->SetScale(kOne);
    EXPECT_EQ(line->GetScale().raw, 2 * kOne);
    // Zoom in halves, zoom out doubles, both within the knobs' bounds.
    const int middle = line->GetMiddleLine();
    // A path of one point is a plain click, since the button reads as up once that point has been
    // read.
    Drag(line, {At(line, KVMinMaxValueSlider::kZoomOutX + 4, middle)});
    EXPECT_EQ(line->GetScale().raw, 4 * kOne);
    Drag(line, {At(line, KVMinMaxValueSlider::kZoomInX + 4, middle)});
    EXPECT_EQ(line->GetScale().raw, 2 * kOne);
    // Halving again would give 1, which no longer holds the limiter at 2, so the scale stays.
    Drag(line, {At(line, KVMinMaxValueSlider::kZoomInX + 4, middle)});
    EXPECT_EQ(line->GetScale().raw, 2 * kOne);
    // Switched off, the icons do nothing.
    line->SetLimiterMode(kLimiterOff);
    // The scale of 20 stands in this mode, although limited mode held it to 16.
    line->SetScale(20 * kOne);
    Drag(line, {At(line, KVMinMaxValueSlider::kZoomOutX + 4, middle)});
    EXPECT_EQ(line->GetScale().raw, 20 * kOne);
}

TEST_F(ValueSliderTest, KeysMoveAmongEnabledKnobs) {
    line->SetLimiterMode(kLimiterLimited);
    // Drops what was recorded so far, so that the comparison below sees only the events of the
    // three keys.
    root->events.clear();
    Key(line, kUp);
    EXPECT_EQ(line->GetCurrentKnob(), 2);
    // The order wraps: up from knob 2 leads to 0, and down from 0 leads back to 2.
    Key(line, kUp);
    EXPECT_EQ(line->GetCurrentKnob(), 0);
    Key(line, kDown);
    EXPECT_EQ(line->GetCurrentKnob(), 2);
    EXPECT_EQ(root->events, (std::vector<int32_t>{1601, 1601, 1601}));
    // One pixel left of the limiter's position, x 123.
    Key(line, kLeft);
    // The limiter at 10 is 37.5 pixels right of the middle and rounds to x 123. The key converts x
    // 122 back, 37 pixels from the middle, which gives 37 * 20 / 75 = 9.867 and not 10 less a full
    // pixel's 0.267.
    EXPECT_NEAR(line->GetKnobValue(2).raw / 65536.0, 37 * 20.0 / 75, 1e-3);
    // Back to free mode, the current limiter is no longer enabled: the value knob is.
    line->SetLimiterMode(kLimiterFree);
    EXPECT_EQ(line->GetCurrentKnob(), 1);
    Key(line, kUp);
    EXPECT_EQ(line->GetCurrentKnob(), 1);
}

TEST_F(ValueSliderTest, LimiterPopupAppliesItsItemAtEachValueAndSelection) {
    auto* popup = new LimiterPopup;
    // The popup joins the root that holds the sliders before it gets a value, so that its item can
    // reach them.
    root->AddSubview(popup);
    // Item 1 is off, 2 is limited and 3 is free.
    popup->SetValues(1, 1, 3, false);
    EXPECT_EQ(line->GetLimiterMode(), kLimiterOff);
    popup->SetValue(2, false);
    EXPECT_EQ(line->GetLimiterMode(), kLimiterLimited);
    EXPECT_EQ(dial->GetLimiterMode(), kLimiterLimited);
    // A selection re-applies the item even where a slider was switched by hand.
    line->SetLimiterMode(kLimiterFree);
    // The value stays at 2, so the hit event alone has to bring the mode back.
    popup->DoEvent(RPopupView::kHitEvent, popup, nullptr);
    EXPECT_EQ(line->GetLimiterMode(), kLimiterLimited);
}

TEST_F(ValueSliderTest, LimiterItemsSwitchEverySliderBeside) {
    ApplyLimiterItem(root, 2);
    EXPECT_EQ(line->GetLimiterMode(), kLimiterLimited);
    EXPECT_EQ(dial->GetLimiterMode(), kLimiterLimited);
    EXPECT_TRUE(line->IsKnobEnabled(0));
    ApplyLimiterItem(root, 3);
    EXPECT_EQ(line->GetLimiterMode(), kLimiterFree);
    EXPECT_FALSE(dial->IsKnobEnabled(2));
    // Off: nothing can be dragged or stepped.
    ApplyLimiterItem(root, 1);
    EXPECT_EQ(line->GetLimiterMode(), kLimiterOff);
    const FixedNumber before = line->GetKnobValue(1);
    // In free mode these 40 pixels would move the value by more than 10 units.
    Drag(line, {KnobAt(line, 1), Moved(KnobAt(line, 1), 40)});
    Key(line, kRight);
    EXPECT_EQ(line->GetKnobValue(1), before);
    SavePng("value-sliders-off");
}

TEST_F(ValueSliderTest, DialContinuesPastTheHalfTurn) {
    EXPECT_EQ(dial->GetKnobValue(0).raw, -kFixedPi.raw / 2);
    EXPECT_EQ(dial->GetKnobValue(2).raw, kFixedPi.raw / 2);
    // Limited mode would hold the knob at the limiter, 90 degrees, and never let it reach 170.
    dial->SetLimiterMode(kLimiterFree);
    dial->SetCurrentKnob(1);
    dial->SetKnobValue(1, Degrees(170));
    const ShortPoint start = KnobAt(dial, 1);
    LongPoint at190;
    dial->ValueToPosition(Degrees(190), &at190);
    const ShortPoint end = At(dial, at190.h, at190.v);
    // Goes on from 170 across the half turn. The value has to carry on to 190 and not jump to
    // -170, though both are the same spot on the dial.
    Drag(dial, {start, Moved(start, 0, 4), end});
    // Points are whole pixels, so the angle read back may be off by up to 2 degrees.
    EXPECT_NEAR(dial->GetKnobValue(1).raw / 65536.0 * 180 / 3.14159265, 190, 2.0);
    RHeapString text;
    dial->FormatKnobValue(Degrees(90), &text);
    EXPECT_EQ(TextOf(text), "90");
    SavePng("value-slider-dial");
    // Steps are one degree.
    const int32_t before = dial->GetKnobValue(1).raw;
    Key(dial, kRight);
    // Integer division truncates: 205887 / 180 gives a step of 1143.
    EXPECT_EQ(dial->GetKnobValue(1).raw - before, kFixedPi.raw / 180);
}

TEST_F(ValueSliderTest, PercentKnobsSitSideBySide) {
    RHeapString text;
    percent->FormatKnobValue(kOne / 2, &text);
    EXPECT_EQ(TextOf(text), "50%");
    percent->SetKnobValue(0, 3 * kOne);
    // 300 % is cut to the upper end, 1.0.
    EXPECT_EQ(percent->GetKnobValue(0), kFixedOne);
    // Two knobs at 30 %: the second is drawn and hit 6 pixels right of the first.
    pair->SetKnobValue(0, FixedFromDoubleUnchecked(0.3));
    pair->SetKnobValue(1, FixedFromDoubleUnchecked(0.3));
    LongPoint first, second;
    pair->GetKnobPosition(&first, 0);
    pair->GetKnobPosition(&second, 1);
    EXPECT_EQ(first.h, 36);
    // The position follows the value alone, 36 for both knobs; the offset adds the 6 pixels for
    // drawing and hitting.
    EXPECT_EQ(second.h + pair->GetKnobOffset(1), 42);
    // The press at 45 takes knob 1, shown at 42. The track has 100 pixels for 100 %, so 20 pixels
    // take it from 0.3 to 0.5.
    Drag(pair, {At(pair, 45, 10), At(pair, 65, 10)});
    EXPECT_EQ(pair->GetCurrentKnob(), 1);
    EXPECT_EQ(pair->GetKnobValue(1), FixedFromDoubleUnchecked(0.5));
    // Knob 0 cannot pass knob 1.
    Drag(pair, {At(pair, 38, 10), At(pair, 98, 10)});
    EXPECT_EQ(pair->GetCurrentKnob(), 0);
    EXPECT_EQ(pair->GetKnobValue(0), pair->GetKnobValue(1));
    SavePng("value-slider-percent");
    // Both at zero: the press takes the last knob.
    pair->SetKnobValue(0, 0);
    pair->SetKnobValue(1, 0);
    // Knob 0 could not move up past knob 1 from here, so taking it would leave both stuck at zero.
    Drag(pair, {At(pair, 8, 10)});
    EXPECT_EQ(pair->GetCurrentKnob(), 1);
}

}  // namespace
}  // namespace framework_test

namespace framework_test {
namespace {

// A slider far larger than its window composes only what is in sight.
TEST_F(ValueSliderTest, AHugeSliderDrawsOnlyItsVisiblePart) {
    // Drops the shared buffer, so the size read below comes from this drawing and not from an
    // earlier, larger one.
    OffscreenBuffer::FreeShared();
    // Sizes are vertical first: the percent slider becomes 30000 pixels wide, and the linear one
    // 30000 both ways.
    percent->SetSize({20, 30000}, false);
    line->SetSize({30000, 30000}, false);
    window->UpdateNow();
    percent->Redraw();
    line->Redraw();
    int16_t width = 0, height = 0;
    OffscreenBuffer::GetSharedSize(&width, &height);
    // The window is only 300 by 230, so these bounds leave room to spare, yet a buffer of the
    // sliders' full size would break them.
    EXPECT_LE(width, 800);
    EXPECT_LE(height, 600);
}

}  // namespace
}  // namespace framework_test
