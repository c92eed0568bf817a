/*
 * Tests the slider from its arithmetic up to its dialog. The first tests check geometry, value
 * texts and the logarithmic and cubic scales as plain functions; TSliderTest then drives sliders
 * built from a template with keys, drags and double clicks, comparing values with recorded events,
 * where 1601 marks a change under way and 1600 the final one. A replaceable dialog runner scripts
 * the value dialog there, while SliderValueDialogTest runs the real dialog on queued keyboard
 * input. The runner, the application and the current resource file are shared state that the
 * fixtures restore.
 */
#include <string>
#include <vector>

#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/strings/RHeapString.h"
#include "framework/application/RApplication.h"
#include "framework/sliders/SliderGeometry.h"
#include "framework/sliders/SliderScales.h"
#include "framework/sliders/SliderValueDialog.h"
#include "framework/sliders/TSlider.h"
#include "tests/framework/sliders/SliderTestSupport.h"
#include "tests/support/foundation/FailureTestHelpers.h"
#include "tests/support/framework/ScriptedDialog.h"
#include "winsys/control/WinsysControl.h"

namespace framework_test {
namespace {

// Character codes of keys that print nothing, passed to Key in the same way as printable ones such
// as '5'.
constexpr uint16_t kHome = 1, kEnd = 4, kPageUp = 11, kPageDown = 12, kLeft = 28, kRight = 29;

std::string TextOf(const RString& text) {
    return std::string(text.GetBuffer(), static_cast<size_t>(text.GetByteLength()));
}

class TSliderTest : public SliderTest {
protected:
    void SetUp() override {
        SliderTest::SetUp();
        root = Build(200, 300, 140);
        ASSERT_NE(root, nullptr);
        plain = Find<TSlider>(root, "PLAI");
        kind = Find<TSlider>(root, "KIND");
        differed = Find<TSlider>(root, "DIFF");
        logarithmic = Find<TSlider>(root, "LOG ");
    }
    void TearDown() override {
        // The runner is global, so a scripted one left in place would answer for the real dialog
        // in later tests.
        SetSliderValueDialogRunner(nullptr);
        SliderTest::TearDown();
    }
    // The thumb's centre in the window, on the slider's middle line.
    ShortPoint ThumbCentre(TSlider* slider) {
        ShortRect thumb;
        slider->GetThumbRect(&thumb);
        // Adding 1 before the shift rounds the centre up when left and right add up to an odd
        // number.
        return At(slider, (thumb.left + thumb.right + 1) >> 1, 10);
    }

    TEventRecorder* root = nullptr;
    TSlider* plain = nullptr;
    TSlider* kind = nullptr;
    TSlider* differed = nullptr;
    TSlider* logarithmic = nullptr;
};

TEST(SliderGeometryTest, TrackAndThumbFollowTheValue) {
    const ShortRect extent = {10, 10, 30, 255};
    // The rectangle is written top, left, bottom, right. The track starts 3 inside the left edge,
    // 10 + 3 = 13, and ends 3 before the 35 kept free on the right, 255 - 35 - 3 = 217.
    const ShortRect track = slider_geometry::TrackRect(extent, 35, 6);
    EXPECT_EQ(track.top, 16);
    EXPECT_EQ(track.bottom, 22);
    EXPECT_EQ(track.left, 13);
    EXPECT_EQ(track.right, 217);
    // A thicker thumb leaves a thinner track: d = (12 - 8) >> 1.
    EXPECT_EQ(slider_geometry::TrackRect(extent, 0, 8).top, 15);
    struct Case {
        int32_t value, minimum, maximum;
        int16_t x;
    };
    // The track is 204 wide, so 50 of 200 lies at 13 + 51 = 64. Values outside the range stop at
    // the ends, and an empty range puts the thumb at the left. The last case spans the full 32
    // bits, where maximum minus minimum does not fit into an int32_t.
    const Case cases[] = {
        {50, 0, 200, 64},   {0, 0, 200, 13},
        {200, 0, 200, 217}, {999, 0, 200, 217},
        {-5, 0, 200, 13},   {7, 7, 7, 13},
        {-1, -2, 0, 115},   {INT32_MAX, INT32_MIN, INT32_MAX, 217},
    };
    for (const Case& c : cases)
        EXPECT_EQ(slider_geometry::ThumbPosition(c.value, c.minimum, c.maximum, track), c.x)
            << c.value << " in " << c.minimum << ".." << c.maximum;
    // The inverse of ThumbPosition: (115 - 13) * 200 / 204 = 100. Positions off the track give the
    // nearest end of the range, which is what a drag past the slider needs.
    EXPECT_EQ(slider_geometry::PositionValue(115, 0, 200, track), 100);
    EXPECT_EQ(slider_geometry::PositionValue(-400, 0, 200, track), 0);
    EXPECT_EQ(slider_geometry::PositionValue(900, 0, 200, track), 200);
    EXPECT_EQ(slider_geometry::PositionValue(217, INT32_MIN, INT32_MAX, track), INT32_MAX);
}

TEST(SliderGeometryTest, ValueTextPerMarkerAndKind) {
    struct Case {
        const char* pattern;
        int32_t v, raw, kind;
        const char* text;
        int32_t step;
        double factor;
    };
    // '^' prints the value rounded, '*' prints it times 100, and '~' prints the raw number. A
    // pattern without a marker has its first character replaced, hence 3lain. Halves round
    // upwards, so 2.5 gives 3 but -2.5 gives -2. The step 655 is one hundredth in 16.16, cut to a
    // whole number; the whole-number kinds step by a full 0x10000, and '~' reports 0.
    const Case cases[] = {
        {"^", 0x28000, 0x28000, 0, "3", 655, 1.0},  // 2.5 rounds half up
        {"^ mm", 0x28000, 0x28000, 2001, "3 mm", 0x10000, 1.0},
        {"^", 0x10000, 1, 2004, "1", 0x10000, 1.0},
        {"*%", 0x8000, 0x8000, 0, "50%", 655, 100.0},
        {"~", 0x30000, 3, 2003, "3", 0, 1.0},
        {"~", 0x28000, 0x28000, 0, "163840", 0, 1.0},  // the stored value itself
        {"plain", 0x28000, 0x28000, 0, "3lain", 0, 1.0},
        {"^", -0x28000, -0x28000, 0, "-2", 655, 1.0},
    };
    for (const Case& c : cases) {
        RHeapString pattern(c.pattern), text;
        const slider_geometry::ValueText shown =
            slider_geometry::FormatValueText(pattern, c.v, c.raw, c.kind, &text);
        EXPECT_EQ(TextOf(text), c.text) << c.pattern << " kind " << c.kind;
        EXPECT_EQ(shown.step, c.step) << c.pattern;
        EXPECT_EQ(shown.factor, c.factor) << c.pattern;
    }
    // Two decimals for kind 2008.
    RHeapString pattern("^"), text;
    slider_geometry::FormatValueText(pattern, 0x18000, 0x18000, 2008, &text);
    EXPECT_EQ(TextOf(text), "1.50");
    // Printed from the exact value: a tie rounds to even.
    slider_geometry::FormatValueText(pattern, 0x2000, 0x2000, 2008, &text);
    EXPECT_EQ(TextOf(text), "0.12");
    // A text that would reach 255 characters loses its marker and gets no number.
    RHeapString longPattern(("^" + std::string(252, 'x')).c_str());
    slider_geometry::FormatValueText(longPattern, 0x10000 * 100, 0, 0, &text);
    EXPECT_EQ(TextOf(text), std::string(252, 'x'));
}

TEST(SliderScalesTest, LogarithmicAndCubicBothWays) {
    struct Case {
        int32_t position, maximum, kind, value;
    };
    // The scale is centred on the maximum: halfway along the track the value equals it. Kind 0
    // runs from a tenth to ten times the maximum, here 10 to 1000, and kind 2008 from a hundredth
    // to a hundred times, 1 to 10000.
    const Case log[] = {
        {50, 100, 0, 100}, {0, 100, 0, 10},         {100, 100, 0, 1000},
        {0, 100, 2008, 1}, {100, 100, 2008, 10000},
    };
    for (const Case& c : log) {
        EXPECT_EQ(slider_scales::LogValue(c.position, c.maximum, c.kind), c.value) << c.position;
        EXPECT_EQ(slider_scales::LogPosition(c.value, c.maximum, c.kind), c.position) << c.value;
    }
    // The cubic value is position cubed over maximum squared, in 16.16, so position 10 of 10 gives
    // 10 again.
    EXPECT_EQ(slider_scales::CubicValue(10, 10), 10 * 0x10000);
    EXPECT_EQ(slider_scales::CubicPosition(10 * 0x10000, 10), 10);
    EXPECT_EQ(slider_scales::CubicValue(5, 10), 0x14000);  // 125 / 100
    EXPECT_EQ(slider_scales::CubicPosition(0x14000, 10), 5);
    // 1000 cubed over 1 is far beyond 16.16, which raises a failure, whereas the logarithmic scale
    // saturates.
    EXPECT_EQ(RaisedCode([] { slider_scales::CubicValue(1000, 1); }), 32000);
}

TEST(SliderScalesTest, UndefinedMappingsAnswerZero) {
    // A zero maximum would be divided by, and zero or negative values have no logarithm, so these
    // cases answer 0 instead of failing.
    EXPECT_EQ(slider_scales::LogValue(50, 0, 0), 0);
    EXPECT_EQ(slider_scales::LogPosition(100, 0, 0), 0);
    EXPECT_EQ(slider_scales::LogPosition(0, 100, 0), 0);
    EXPECT_EQ(slider_scales::LogPosition(-5, 100, 0), 0);
    EXPECT_EQ(slider_scales::CubicValue(5, 0), 0);
    EXPECT_EQ(slider_scales::CubicPosition(-0x10000, 10), 0);
    EXPECT_EQ(slider_scales::CubicPosition(0x10000, 0), 0);
    // Results past 32 bits saturate instead of wrapping.
    EXPECT_EQ(slider_scales::LogValue(INT32_MAX, INT32_MAX, 2008), INT32_MAX);
    EXPECT_EQ(slider_scales::LogValue(INT32_MIN, -2, 0), 0);
}

TEST_F(TSliderTest, TemplateFieldsAndKinds) {
    EXPECT_EQ(plain->GetValue(), 50);
    EXPECT_EQ(plain->GetMinimum(), 0);
    EXPECT_EQ(plain->GetMaximum(), 200);
    EXPECT_TRUE(plain->ShowsValueText());
    EXPECT_EQ(plain->GetThumbHeight(), 6);
    EXPECT_TRUE(plain->WantsToBeTarget());
    EXPECT_FALSE(differed->ShowsValueText());
    // Kind 2003 takes its text from 'STR#' 2003 and reads whole numbers as 16.16.
    RHeapString text;
    kind->GetText(&text);
    EXPECT_EQ(TextOf(text), "~ px");
    EXPECT_EQ(kind->GetFixedValue(), 5 * 0x10000);
    kind->SetFixedValue(0x28000, false);
    // 2.5 is rounded to a whole 3, because this kind stores whole numbers and converts on the way
    // in and out.
    EXPECT_EQ(kind->GetValue(), 3);
    kind->FormatValue(&text);
    EXPECT_EQ(TextOf(text), "3 px");
    // The logarithmic slider's initial value is its maximum: the middle of the track.
    EXPECT_EQ(logarithmic->GetStoredValue(), 50);
    EXPECT_EQ(logarithmic->GetValue(), 100);
}

TEST_F(TSliderTest, ValuesClampAndRangesReset) {
    plain->SetValue(500, false);
    EXPECT_EQ(plain->GetValue(), 200);
    plain->SetValue(-1, false);
    EXPECT_EQ(plain->GetValue(), 0);
    plain->SetValue(50, false);
    plain->SetRange(10, 20);
    // A value outside a new range goes to the minimum and not to the nearest end: 50 becomes 10,
    // although 20 would be closer.
    EXPECT_EQ(plain->GetValue(), 10);
    plain->SetMixed(true, false);
    plain->SetValue(15, false);
    // Setting a value ends the mixed state, as the slider then has a single value to show.
    EXPECT_FALSE(plain->IsMixed());
}

TEST_F(TSliderTest, KeysSetAndStepTheValue) {
    struct Case {
        uint16_t key;
        int32_t before, after;
        std::vector<int32_t> events;
    };
    // A digit picks tenths of the range, so '5' is half of 200, and '0' stands for the whole
    // range. Digits, Home, End and the page keys send 1601 and then 1600, while the stepping keys
    // send just 1600, even when the value is already at its limit, as '-' at 0 shows.
    const Case cases[] = {
        {'5', 0, 100, {1601, 1600}},   {'0', 0, 200, {1601, 1600}},
        {kHome, 70, 0, {1601, 1600}},  {kPageUp, 70, 0, {1601, 1600}},
        {kEnd, 70, 200, {1601, 1600}}, {kPageDown, 70, 200, {1601, 1600}},
        {'0', 200, 200, {}},  // no change, no event
        {kRight, 70, 71, {1600}},      {'+', 70, 71, {1600}},
        {kLeft, 70, 69, {1600}},       {'-', 0, 0, {1600}},
    };
    differed->SetRange(0, 200);
    // The slider normally holds back its 1601 events, which would hide half of what the table
    // expects.
    differed->SetSilent(false);
    for (const Case& c : cases) {
        // The starting value is set before the recorder is cleared, so the list holds what the key
        // caused and nothing else.
        differed->SetValue(c.before, false);
        root->events.clear();
        EXPECT_TRUE(Key(differed, c.key)) << c.key;
        EXPECT_EQ(differed->GetValue(), c.after) << c.key;
        EXPECT_EQ(root->events, c.events) << c.key;
    }
    // Other keys go on through the view.
    EXPECT_EQ(differed->GetValue(), 0);
    Key(differed, 'x');
    EXPECT_EQ(differed->GetValue(), 0);
}

TEST_F(TSliderTest, DrawingTheValueTextTakesTheMarkersStep) {
    // The open window drew the sliders: the plain one steps by its marker's hundredths.
    SavePng("slider-initial");
    // Drawing the text replaced the step with 655, the hundredth that belongs to its marker, while
    // the slider without a text still steps by 1.
    EXPECT_EQ(plain->GetStep(), 655);
    EXPECT_EQ(differed->GetStep(), 1);
    // A step set after the drawing is the one the key uses: 50 + 3 = 53.
    plain->SetStep(3);
    Key(plain, kRight);
    EXPECT_EQ(plain->GetValue(), 53);
}

TEST_F(TSliderTest, DraggingTheThumbSendsChangesAndOneFinalEvent) {
    const ShortPoint centre = ThumbCentre(plain);
    // The track starts 3 inside the slider and is 204 long, so value 50 of 200 lies at 3 + 51 =
    // 54.
    EXPECT_EQ(centre.h, At(plain, 54, 0).h);
    // The centre and the last point are repeated on purpose: staying in place sends nothing, so
    // two real moves, to 100 and 150, give two 1601 events before the final 1600.
    Drag(plain, {centre, centre, At(plain, 105, 10), At(plain, 156, 10), At(plain, 156, 10)});
    EXPECT_EQ(plain->GetValue(), 150);
    EXPECT_EQ(root->events, (std::vector<int32_t>{1601, 1601, 1600}));
    EXPECT_EQ(plain->GetHilite(), 0);
    SavePng("slider-dragged");
    // A press beside the thumb's centre keeps its offset.
    Drag(plain, {At(plain, 158, 10), At(plain, 107, 10)});
    EXPECT_EQ(plain->GetValue(), 100);
}

TEST_F(TSliderTest, PressOnTheTrackMovesTheThumbAtOnce) {
    Drag(plain, {At(plain, 190, 8)});
    // (190 - 3) * 200 / 204 is 183 after rounding.
    EXPECT_EQ(plain->GetValue(), 183);
    EXPECT_EQ(root->events, (std::vector<int32_t>{1601, 1600}));
    // Below the track and away from the thumb nothing happens.
    root->events.clear();
    Drag(plain, {At(plain, 100, 18)});
    EXPECT_EQ(plain->GetValue(), 183);
    EXPECT_TRUE(root->events.empty());
}

TEST_F(TSliderTest, DifferedSliderSendsOnlyTheFinalEvent) {
    Drag(differed, {ThumbCentre(differed), At(differed, 40, 10), At(differed, 90, 10),
                    At(differed, 140, 10)});
    EXPECT_EQ(differed->GetValue(), 70);
    EXPECT_EQ(root->events, (std::vector<int32_t>{1600}));
    root->events.clear();
    // Keys follow the same rule as drags here: the 1601 that a digit sends on other sliders is
    // left out.
    Key(differed, '5');
    EXPECT_EQ(root->events, (std::vector<int32_t>{1600}));
}

// The keys name values: a logarithmic slider's thumb goes where that value lies.
TEST_F(TSliderTest, LogarithmicSliderKeysSetItsValue) {
    Key(logarithmic, kEnd);
    EXPECT_EQ(logarithmic->GetValue(), 100);
    EXPECT_EQ(logarithmic->GetStoredValue(), 50);
    Key(logarithmic, '5');
    // '5' asks for the value 50, half the maximum of 100, and not for half the track. On the scale
    // centred on 100 the value 50 lies at 34.9, stored as 35.
    EXPECT_EQ(logarithmic->GetStoredValue(), 35);
    Key(logarithmic, kHome);
    // The minimum 0 has no place on a logarithmic scale, so the thumb goes to the left end.
    EXPECT_EQ(logarithmic->GetStoredValue(), 0);
}

TEST_F(TSliderTest, LogarithmicSliderDragsOnItsScale) {
    ShortRect track;
    logarithmic->GetTrackRect(&track);
    // The thumb can be dragged past the slider's nominal maximum of 100: the right end of the
    // track means ten times that.
    Drag(logarithmic, {ThumbCentre(logarithmic), At(logarithmic, track.right, 10)});
    EXPECT_EQ(logarithmic->GetStoredValue(), 100);
    EXPECT_EQ(logarithmic->GetValue(), 1000);
    Drag(logarithmic, {ThumbCentre(logarithmic), At(logarithmic, track.left, 10)});
    EXPECT_EQ(logarithmic->GetValue(), 10);
}

// The scripted value dialog: what it answers and what it was given.
struct DialogScript {
    void Answer(bool confirmed, int32_t value) {
        confirm = confirmed;
        answer = value;
    }
    bool confirm = true;
    int32_t answer = 0;
    int32_t given = 0;
    std::string minimum, maximum;
    int calls = 0;
};
// The script is global because the runner is a plain function with no object of its own. A test
// has to assign a fresh DialogScript first, or it would see the calls and limits of an earlier
// one.
DialogScript gDialog;

bool ScriptedDialog(FixedNumber* value, const RString& minimum, const RString& maximum) {
    ++gDialog.calls;
    // What the slider passed in has to be recorded before the answer overwrites it. The answer is
    // a raw 16.16 number, and on a cancel the value stays untouched.
    gDialog.given = value->raw;
    gDialog.minimum = TextOf(minimum);
    gDialog.maximum = TextOf(maximum);
    if (gDialog.confirm) *value = gDialog.answer;
    return gDialog.confirm;
}

TEST_F(TSliderTest, DoubleClickTypesAValue) {
    SetSliderValueDialogRunner(ScriptedDialog);
    gDialog = DialogScript();
    gDialog.Answer(true, 7 * 0x10000);
    Drag(kind, {ThumbCentre(kind)}, 2);
    EXPECT_EQ(gDialog.calls, 1);
    EXPECT_EQ(gDialog.given, 5 * 0x10000);
    // The limits arrive as finished texts in the slider's own pattern, unit included, not as
    // numbers.
    EXPECT_EQ(gDialog.minimum, "0 px");
    EXPECT_EQ(gDialog.maximum, "10 px");
    EXPECT_EQ(kind->GetValue(), 7);
    // A typed value is final at once, so there is no 1601 before the 1600.
    EXPECT_EQ(root->events, (std::vector<int32_t>{1600}));
    // Cancelled: nothing changes and nothing is sent.
    root->events.clear();
    gDialog.Answer(false, 0);
    Drag(kind, {ThumbCentre(kind)}, 2);
    EXPECT_EQ(kind->GetValue(), 7);
    EXPECT_TRUE(root->events.empty());
}

TEST_F(TSliderTest, PercentValueTextScalesTheTypedValue) {
    SetSliderValueDialogRunner(ScriptedDialog);
    gDialog = DialogScript();
    plain->SetTextFromList(3000, 2, false);
    // The range is 0 to 1.0 in 16.16, so 0x8000 is a half and shows as 50 %.
    plain->SetRange(0, 0x10000);
    plain->SetValue(0x8000, false);
    RHeapString text;
    plain->FormatValue(&text);
    EXPECT_EQ(TextOf(text), "50 %");
    gDialog.Answer(true, 25 * 0x10000);
    Drag(plain, {ThumbCentre(plain)}, 2);
    EXPECT_EQ(gDialog.given, 50 * 0x10000);
    // The dialog works in percent and the slider in fractions: the shown 50 goes in, and the typed
    // 25 is divided by 100 to give 0.25, or 0x4000.
    EXPECT_EQ(plain->GetValue(), 0x4000);
}

// The platform's message queue is the event source: scripted keys reach the dialog as a
// user's would, and the dialog ends as cancelled once the script has nothing left.
using PlatformApplication = test_support::ScriptedDialogApplication;

// The dialog comes from the program's data file, as the program shows it.
class SliderValueDialogTest : public SliderTest {
protected:
    void SetUp() override {
        SliderTest::SetUp();
        program_ = OpenResourceFile(VELMORA_DATA_FILE);
        ASSERT_NE(program_, nullptr);
        // The dialog's resources are looked up through the current resource file, so this has to
        // happen before a test runs the dialog.
        SetCurrentResourceFile(program_);
        dialogApplication_ = new PlatformApplication;
    }
    void TearDown() override {
        // The order matters: the test's own application goes first and the fixture's is put back,
        // then the slider resources become current again before the program's file is closed, so
        // the current file is not a closed one when the base is torn down.
        delete dialogApplication_;
        SetApplication(&application);
        SetCurrentResourceFile(sliderResources);
        CloseResourceFile(program_);
        SliderTest::TearDown();
    }
    static void Type(int key) { PlatformApplication::Type(key); }
    // Clears the field whether its text is selected or the caret is at its end.
    static void ScriptClearing() {
        ScriptInput([] {
            // End drops a selection and puts the caret behind the text, so both starting states
            // become the same one. Eight backspaces are enough for up to eight characters.
            Type(VK_END);
            for (int i = 0; i < 8; ++i) Type(VK_BACK);
        });
    }
    static bool Run(FixedNumber* value) {
        return RunSliderValueDialog(value, RHeapString("0"), RHeapString("10"));
    }

    RResourceFile* program_ = nullptr;
    PlatformApplication* dialogApplication_ = nullptr;
};

// The tests' own application queues nothing: the loop must end instead of spinning.
TEST_F(TSliderTest, ValueDialogNoInputCanReachEndsCancelled) {
    FixedNumber value{5 * 0x10000};
    EXPECT_FALSE(RunSliderValueDialog(&value, RHeapString("0"), RHeapString("10")));
    // A cancelled dialog must leave the caller's number as it was.
    EXPECT_EQ(value.raw, 5 * 0x10000);
}

TEST_F(SliderValueDialogTest, TypedValueAndReturnAreTaken) {
    // The field starts out with the current value 2, which must go first, or the typed 7 would be
    // added to it.
    ScriptClearing();
    ScriptInput([] {
        Type('7');
        Type(VK_RETURN);
    });
    FixedNumber value{2 * 0x10000};
    EXPECT_TRUE(Run(&value));
    EXPECT_EQ(value.raw, 7 * 0x10000);
    // No pending step means that the Return was the last input needed and the dialog closed on it.
    EXPECT_EQ(PendingScriptSteps(), 0u);
}

TEST_F(SliderValueDialogTest, EscapeAndExhaustedInputCancelWithoutChange) {
    for (const bool escape : {true, false}) {
        const char* name = escape ? "escape" : "no more input";
        ScriptClearing();
        ScriptInput([escape] {
            Type('9');
            if (escape) Type(VK_ESCAPE);
        });
        // Escape must end the dialog by itself, before the input runs dry.
        if (escape) ScriptInput([] {});
        FixedNumber value{2 * 0x10000};
        EXPECT_FALSE(Run(&value)) << name;
        EXPECT_EQ(value.raw, 2 * 0x10000) << name;
        // After Escape the empty extra step must still be waiting, which proves that the key
        // closed the dialog. Without Escape the script runs dry and the dialog ends as cancelled;
        // the typed 9 is discarded either way.
        EXPECT_EQ(PendingScriptSteps(), escape ? 1u : 0u) << name;
        // Looking for messages makes the unused step run, so that it does not leak into the next
        // pass or a later test.
        MSG message;
        while (PendingScriptSteps() != 0) PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);
    }
}

}  // namespace
}  // namespace framework_test
