/*
 * Checks how number fields turn text into 16.16 fixed-point values and back, including scale,
 * range, measuring units and validation. NumberFieldsTest builds a plain fixed field, two unit
 * fields and a 3D unit field under a recorder root. Typing just changes a field's text; the tests
 * then read its value, check it, or accept it and look at the recorded events. The program-wide
 * units are shared state, so the fixture sets them before building and restores them afterwards.
 */
#include <string>
#include <vector>

#include "foundation/events/REvent.h"
#include "foundation/strings/RHeapString.h"
#include "framework/dialogitems/RPopupView.h"
#include "framework/fields/REditText.h"
#include "framework/numberfields/TFixedNumberText.h"
#include "framework/numberfields/UnitNumberTexts.h"
#include "framework/widgets/MeasuringUnits.h"
#include "tests/framework/sliders/SliderTestSupport.h"
#include "tests/support/foundation/FailureTestHelpers.h"

namespace framework_test {
namespace {

// One in 16.16 fixed point: the upper 16 bits hold the whole part, so 1.5 is 0x18000.
constexpr int32_t kOne = 0x10000;

std::string TextOf(RView* field) {
    RHeapString text;
    // The cast is unchecked, so the caller must pass a view that really is an edit text.
    static_cast<REditText*>(field)->GetText(&text);
    return std::string(text.GetBuffer(), static_cast<size_t>(text.GetByteLength()));
}

class NumberFieldsTest : public SliderTest {
protected:
    void SetUp() override {
        SliderTest::SetUp();
        // The units are set before Build so that the fields are created under known ones.
        SetCurrentUnit(1);
        SetCurrent3DUnit(0);
        root = Build(240, 300, 120);
        ASSERT_NE(root, nullptr);
        fixed = Find<TFixedNumberText>(root, "FIXD");
        unit = Find<TUnitNumberText>(root, "UNIT");
        other = Find<TUnitNumberText>(root, "UNI2");
        unit3D = Find<T3DUnitNumberText>(root, "UN3D");
    }
    void TearDown() override {
        // Units changed by a test would otherwise carry over into the next one, as they belong to
        // the program and not to the fixture.
        SetCurrentUnit(1);
        SetCurrent3DUnit(0);
        SliderTest::TearDown();
    }
    void Type(REditText* field, const char* text) { field->SetText(RHeapString(text), false); }
    int CountProblemAlerts() {
        int count = 0;
        // A problem alert is a command waiting in the application's queue. Since the queue is not
        // run here, an alert stays there and is counted again by later calls.
        for (RCommandBase* command : application.queue)
            count += dynamic_cast<RProblemAlertCommand*>(command) != nullptr ? 1 : 0;
        return count;
    }

    TEventRecorder* root = nullptr;
    TFixedNumberText* fixed = nullptr;
    TUnitNumberText* unit = nullptr;
    TUnitNumberText* other = nullptr;
    T3DUnitNumberText* unit3D = nullptr;
};

TEST_F(NumberFieldsTest, FixedFieldsScaleTheirText) {
    fixed->SetScale(2 * kOne);
    Type(fixed, "1.5");
    // The value is the text times the scale: 1.5 * 2 = 3.
    EXPECT_EQ(fixed->GetValue(), 3 * kOne);
    // A new scale keeps the stored value and rewrites the text, which goes from 1.5 to 3.00.
    fixed->SetScale(kOne);
    EXPECT_EQ(fixed->GetValue(), 3 * kOne);
    EXPECT_EQ(TextOf(fixed), "3.00");
    // The text it wrote answers the stored value, not the rounded text.
    fixed->SetValue(0x18001, false);
    EXPECT_EQ(TextOf(fixed), "1.50");
    EXPECT_EQ(fixed->GetValue(), 0x18001);
    // Steps are one displayed unit; values stay within the range.
    fixed->Step(true);
    // The step starts from the stored 0x18001 and not from the displayed 1.50, so the last bit
    // survives.
    EXPECT_EQ(fixed->GetValue(), 0x28001);
    fixed->SetValue(500 * kOne, false);
    EXPECT_EQ(fixed->GetValue(), 100 * kOne);
    EXPECT_EQ(fixed->GetNumber(), fixed->GetValue());
}

TEST_F(NumberFieldsTest, ParsingSaturatesTypedValuesAndFailsOnScaleOverflow) {
    struct Case {
        const char* text;
        int32_t value;
    };
    // A 16.16 value cannot hold 40000, so parsing stops at 32767, which is 0x7FFF0000, with the
    // same limit on the negative side.
    const Case cases[] = {{"40000", 0x7FFF0000}, {"-40000", -0x7FFF0000}, {"2.25", 0x24000}};
    for (const Case& c : cases)
        EXPECT_EQ(fixed->ParseValue(RHeapString(c.text)), c.value) << c.text;
    fixed->SetScale(2 * kOne);
    // 20000 fits by itself, but 20000 * 2 does not, and an overflow from the scale raises a
    // failure instead of saturating.
    EXPECT_EQ(RaisedCode([&] { fixed->ParseValue(RHeapString("20000")); }), 32000);
}

TEST_F(NumberFieldsTest, CheckValueNamesTheProblem) {
    struct Case {
        const char* text;
        int32_t problem;
    };
    const Case cases[] = {
        {"", kFieldProblemNotANumber},
        {"abc", kFieldProblemNotANumber},
        {"-101", kFieldProblemBelowMinimum},
        {"101", kFieldProblemAboveMaximum},
        {"99.5", kFieldValid},
    };
    for (const Case& c : cases) {
        Type(fixed, c.text);
        EXPECT_EQ(fixed->CheckValue(), c.problem) << c.text;
    }
    // The text that makes ParseValue fail is reported here as above the maximum, so CheckValue can
    // be called on whatever was typed.
    fixed->SetScale(2 * kOne);
    Type(fixed, "20000");
    EXPECT_EQ(fixed->CheckValue(), kFieldProblemAboveMaximum);
    fixed->SetMixed(true, false);
    // A mixed field stands for several values, so it passes even though the text before was out of
    // range.
    EXPECT_EQ(fixed->CheckValue(), kFieldValid);
}

TEST_F(NumberFieldsTest, UnitFieldsFollowTheirUnitAndTheProgramsUnit) {
    // Unit 1 is the point: 72 internal units show as 72.
    EXPECT_EQ(unit->GetUnit(), 1);
    EXPECT_EQ(TextOf(unit), "72.00");
    unit->SetUnit(2);  // inches
    EXPECT_EQ(unit->GetValue(), 72 * kOne);
    EXPECT_EQ(TextOf(unit), "1.00");
    // A step is one displayed unit, so in inches it is 72 internal units and a step down from 72
    // reaches 0.
    EXPECT_EQ(unit->GetStep(true), 72 * kOne);
    unit->Step(false);
    EXPECT_EQ(unit->GetValue(), 0);
    EXPECT_EQ(RaisedCode([&] { unit->SetUnit(9); }), -5);
    // The refused unit must leave the field as it was, still in inches.
    EXPECT_EQ(unit->GetUnit(), 2);
    // All of them take the program's unit at once.
    SetCurrentUnit(5);  // picas
    UpdateAllUnitNumberTexts();
    EXPECT_EQ(unit->GetUnit(), 5);
    EXPECT_EQ(other->GetUnit(), 5);
    // Three picas are 36 points, at 12 points to the pica.
    EXPECT_EQ(TextOf(other), "3.00");
    // Room is left for the unit pop-up.
    LongRect extent;
    unit->GetExtent(&extent);
    // The 65 pixels held back are the pop-up's width of 60 plus a gap of 5.
    EXPECT_EQ(extent.right - extent.left, 160 - 65);
}

TEST_F(NumberFieldsTest, UnitPopupSwitchesTheUnitAndFollowsTheProgramsUnit) {
    RPopupView* popup = unit->GetUnitPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetSuperview(), unit);
    EXPECT_EQ(popup->GetLocation().h, 160 - 65 + 5);
    EXPECT_EQ(popup->GetSize().h, 60);
    EXPECT_EQ(popup->GetHitEventNumber(), RUnitNumberTextBase::kUnitChangedEvent);
    EXPECT_EQ(popup->GetValue(), 1);
    // The user picks inches: the field shows its value in them and tells its superview.
    root->events.clear();
    // Setting the pop-up's value does not stand for a user's choice until its hit event is sent as
    // well.
    popup->SetValue(2, false);
    popup->DoEvent(popup->GetHitEventNumber(), popup, nullptr);
    EXPECT_EQ(unit->GetUnit(), 2);
    EXPECT_EQ(TextOf(unit), "1.00");
    EXPECT_EQ(unit->GetValue(), 72 * kOne);
    // A choice in one field's pop-up is local; the other field keeps its unit until the program's
    // unit changes.
    EXPECT_EQ(other->GetUnit(), 1);
    EXPECT_EQ(root->events, (std::vector<int32_t>{RUnitNumberTextBase::kUnitChangedEvent}));
    // A change of the program's unit moves every pop-up with its field.
    SetCurrentUnit(5);
    UpdateAllUnitNumberTexts();
    EXPECT_EQ(popup->GetValue(), 5);
    EXPECT_EQ(other->GetUnitPopup()->GetValue(), 5);
}

TEST_F(NumberFieldsTest, ThreeDUnitFieldsReadFloatsAndStepByQuarters) {
    EXPECT_EQ(unit3D->GetUnit(), 1);
    EXPECT_EQ(TextOf(unit3D), "2.00");
    SetCurrent3DUnit(2);  // millimetres, 0.1 each
    UpdateAllUnitNumberTexts();
    EXPECT_EQ(unit3D->GetUnit(), 2);
    // With units of 0.1 each, the same stored 2.0 reads as 20.
    EXPECT_EQ(TextOf(unit3D), "20.00");
    EXPECT_EQ(unit3D->GetIncrement(), kOne / 4);
    // An unknown unit gets the neutral factor 1.0.
    EXPECT_DOUBLE_EQ(unit3D->GetUnitFactor(9), 1.0);
    LongRect extent;
    unit3D->GetExtent(&extent);
    EXPECT_EQ(extent.right - extent.left, 160 - 55);
}

TEST_F(NumberFieldsTest, ReturnValidatesTheTargetField) {
    // Return checks the target field, so the field has to be the target before the key is sent to
    // root.
    ASSERT_TRUE(fixed->MakeTarget());
    REvent key(nullptr);
    key.kind = kKeyDownEvent;
    key.character = 13;
    Type(fixed, "150");
    root->events.clear();
    // 150 is above the maximum of 100: the key is refused, an alert is queued and no accepted
    // event goes out.
    EXPECT_FALSE(root->HandleKeyEvent(&key));
    EXPECT_EQ(CountProblemAlerts(), 1);
    EXPECT_TRUE(root->events.empty());
    Type(fixed, "50");
    EXPECT_TRUE(root->HandleKeyEvent(&key));
    EXPECT_EQ(root->events, (std::vector<int32_t>{kFieldValueAcceptedEvent}));
    // Other keys pass without a check.
    Type(fixed, "150");
    key.character = 'a';
    root->events.clear();
    root->HandleKeyEvent(&key);
    // Still the one alert from the Return key above: the text is out of range again, but an
    // ordinary character does not trigger the check.
    EXPECT_EQ(CountProblemAlerts(), 1);
    EXPECT_TRUE(root->events.empty());
}

TEST_F(NumberFieldsTest, AcceptedEditsAreAnnounced) {
    Type(fixed, "12");
    // Clearing after the typing makes sure the recorded event comes from the acceptance alone.
    root->events.clear();
    fixed->StoreEngineText();
    EXPECT_EQ(root->events, (std::vector<int32_t>{kFieldValueAcceptedEvent}));
}

}  // namespace
}  // namespace framework_test
