/*
 * Exercises the colour chooser, its RGB and CMYK editors, the colour buttons and the shared colour
 * window, built from view templates. ColorViewsTest builds the tree under a recorder root; the
 * tests drive sliders, fields, pop-ups and a scripted colour dialog, then compare the sample's
 * colour, the controls and the recorded events. The last stretch opens the real colour window and
 * steers its pop-up through queued keyboard input. Changing the model replaces the editor, so
 * sliders and fields must be looked up again afterwards.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "foundation/events/REvent.h"
#include "foundation/objects/ClassRegistry.h"
#include "foundation/strings/RHeapString.h"
#include "framework/colors/ColorEditors.h"
#include "framework/colors/TColorButton.h"
#include "framework/colors/TColorChooser.h"
#include "framework/controls/RPlatformControl.h"
#include "framework/dialogitems/RPopupView.h"
#include "framework/drawers/RDrawerList.h"
#include "framework/numberfields/TFixedNumberText.h"
#include "framework/sliders/TSlider.h"
#include "tests/framework/sliders/SliderTestSupport.h"
#include "tests/support/foundation/FailureTestHelpers.h"
#include "winsys/control/ColorDialogScript.h"
#include "winsys/control/WindowHost.h"
#include "winsys/control/WinsysControl.h"
#include "winsys/gdi/PngWriter.h"

namespace framework_test {

// The model pop-up's stand-in: a platform control whose native value is the chosen item.
class TTestModelPopup : public RPlatformControl {
public:
    // The native value is a plain member, so a test can choose an item by writing it. That write
    // tells the chooser nothing; the chosen event has to be sent separately.
    int16_t GetNativeValue() override { return item; }
    void SetNativeValue(int16_t value, bool) override { item = value; }
    int16_t item = 1;
};

// Registration lets the view template create the class: no code here constructs one, yet a test
// finds an instance inside the chooser.
REGISTER_CLASS(TTestModelPopup)

namespace {

bool HasFrameDrawer(RView* view) {
    // A view without a drawer list has no frame, and the iterator below is built just on a list
    // that exists.
    if (view->GetDrawerListIfAny() == nullptr) return false;
    DrawerListIterator drawers(view->GetDrawerListIfAny(), false);
    for (RDrawer* drawer = drawers.First(); drawers.More(); drawer = drawers.Next())
        if (drawer->GetIdentifier() == 0x6672616D) return true;  // 'fram'
    return false;
}

class ColorViewsTest : public SliderTest {
protected:
    // The base fixture must be set up first, because Build relies on it. A failed assertion here
    // makes the test framework skip the test body, so the bodies use these pointers without
    // checking them. The view codes are four characters long, padded with spaces where needed.
    void SetUp() override {
        SliderTest::SetUp();
        root = Build(230, 300, 220);
        ASSERT_NE(root, nullptr);
        chooser = Find<TColorChooser>(root, "CHOO");
        sample = Find<TColorButton>(root, "SAMP");
        first = Find<TFramableColorButton>(root, "FB1 ");
        second = Find<TFramableColorButton>(root, "FB2 ");
        plain = Find<TColorButton>(root, "PLAI");
    }
    void TearDown() override {
        // The colour window is reached through a static getter and is not held by this fixture, so
        // it is deleted explicitly before the base is torn down. Deleting a null pointer does
        // nothing if no window exists.
        delete RColorWindow::Get();
        SliderTest::TearDown();
    }
    // Both finders ask the chooser for its current editor at the time of the call. A pointer kept
    // across a model switch would refer to a control of the replaced editor.
    TSlider* Slider(const char* code) { return Find<TSlider>(chooser->GetEditor(), code); }
    TVNumberText* Field(const char* code) { return Find<TVNumberText>(chooser->GetEditor(), code); }
    // Types the text into the field and accepts it.
    void Type(TVNumberText* field, const char* text) {
        // Setting the text is just the typing half; StoreEngineText is what makes the field accept
        // it and pass the number on.
        field->SetText(RHeapString(text), false);
        field->StoreEngineText();
    }
    ColorValue SampleColor() {
        ColorValue colour;
        sample->GetColor(&colour);
        return colour;
    }

    TEventRecorder* root = nullptr;
    TColorChooser* chooser = nullptr;
    TColorButton* sample = nullptr;
    TFramableColorButton* first = nullptr;
    TFramableColorButton* second = nullptr;
    TColorButton* plain = nullptr;
};

TEST_F(ColorViewsTest, ChooserStartsWithTheRGBEditorOnGrey) {
    ASSERT_NE(dynamic_cast<TRGBEditor*>(chooser->GetEditor()), nullptr);
    EXPECT_EQ(dynamic_cast<TCMYKEditor*>(chooser->GetEditor()), nullptr);
    EXPECT_EQ(Slider("R   ")->GetValue(), 0x8000);
    // The field shows the high byte of the 16-bit component: 0x8000 is 0x80, or 128.
    EXPECT_EQ(Field("GTXT")->GetNumber(), 128);
    EXPECT_TRUE(SampleColor().Equals(&(const ColorValue&)ColorValue(8)));
    SavePng("chooser-initial");
}

TEST_F(ColorViewsTest, DraggingTheRedSliderUpdatesItsFieldAndTheSample) {
    TSlider* red = Slider("R   ");
    ShortRect track;
    red->GetTrackRect(&track);
    ShortRect thumb;
    red->GetThumbRect(&thumb);
    const int centre = (thumb.left + thumb.right + 1) >> 1;
    root->events.clear();
    // The press lands on the thumb's centre, so the drag starts without a jump, and it ends at the
    // track's right edge, which must give the full 0xFFFF and not a value just short of it.
    Drag(red, {At(red, centre, 10), At(red, centre + 20, 10), At(red, track.right, 10)});
    EXPECT_EQ(red->GetValue(), 0xFFFF);
    EXPECT_EQ(Field("RTXT")->GetNumber(), 255);
    // Changes while dragging, then the sample's announcement and the slider's own 1600.
    ASSERT_GE(root->events.size(), 4u);
    EXPECT_EQ(std::count(root->events.begin(), root->events.end(), 1600), 2);
    // These reads from the end depend on the size assertion above. Together with the count of two
    // they show that both final events come after the changes sent while dragging.
    EXPECT_EQ(root->events.end()[-1], 1600);
    EXPECT_EQ(root->events.end()[-2], 1600);
    uint16_t r, g, b;
    SampleColor().GetRGB16(&r, &g, &b);
    EXPECT_EQ(r, 0xFFFF);
    // Green keeps its starting 0x8000, so moving one slider must not disturb the other components.
    EXPECT_EQ(g, 0x8000);
    SavePng("chooser-red-dragged");
}

TEST_F(ColorViewsTest, TypingANumberMovesItsSlider) {
    Type(Field("RTXT"), "11");
    // A typed number fills the high byte and leaves the low byte zero: 11 becomes 0x0B00. Typing
    // 255 therefore gives 0xFF00, while dragging to the end gives 0xFFFF.
    EXPECT_EQ(Slider("R   ")->GetValue(), 0x0B00);
    uint16_t r, g, b;
    SampleColor().GetRGB16(&r, &g, &b);
    EXPECT_EQ(r, 0x0B00);
    EXPECT_EQ(g, 0x8000);
    // The same number again moves nothing: only the field's own acceptance goes up.
    root->events.clear();
    Type(Field("RTXT"), "11");
    EXPECT_EQ(std::count(root->events.begin(), root->events.end(), 1600), 1);  // the sample's
    SavePng("chooser-typed");
}

TEST_F(ColorViewsTest, SwitchingToCMYKRebuildsTheEditorAndConvertsTheColour) {
    ColorValue orange;
    orange.SetRGB16(0xFFFF, 0x8000, 0);
    chooser->SetColor(orange, true, false);
    auto* popup = Find<TTestModelPopup>(chooser, "MODL");
    popup->item = 2;
    chooser->DoEvent(kPopupChosenEvent, popup, nullptr);
    ASSERT_NE(dynamic_cast<TCMYKEditor*>(chooser->GetEditor()), nullptr);
    ColorValue colour;
    chooser->GetColor(&colour, true);
    EXPECT_TRUE(colour.IsCMYK());
    EXPECT_EQ(Slider("M   ")->GetValue(), 0x8000);
    // One percent is a step of 655, the whole part of 65535 / 100.
    EXPECT_EQ(Slider("M   ")->GetStep(), 655);
    // The orange has no blue, which converts to full yellow, shown as 100 percent.
    EXPECT_EQ(Field("YTXT")->GetNumber(), 100);
    // Percentages come back as steps of 655.
    Type(Field("KTXT"), "100");
    // 100 steps of 655 make 65500, so a typed 100 percent stays slightly below 0xFFFF.
    EXPECT_EQ(Slider("K   ")->GetValue(), 65500);
    SavePng("chooser-cmyk");
}

TEST_F(ColorViewsTest, PickTakesAConfirmedColourAndACancelSendsNothing) {
    RView* pick = chooser->FindSubview(SliderTest::MakeCode("PICK"));
    // The first member of the answer is the cancel flag: false confirms the colour, true cancels.
    // The answer must be queued before the event that opens the dialog.
    QueueColorDialogAnswer({false, RGB(255, 0, 0)});
    root->events.clear();
    chooser->DoEvent(kIconHitEvent, pick, nullptr);
    uint16_t r, g, b;
    SampleColor().GetRGB16(&r, &g, &b);
    // The dialog answers with 8-bit components, which land in the high byte: 255 becomes 0xFF00.
    EXPECT_EQ(r, 0xFF00);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(Slider("R   ")->GetValue(), 0xFF00);
    EXPECT_FALSE(root->events.empty());
    SavePng("chooser-picked");
    root->events.clear();
    QueueColorDialogAnswer({true, 0});
    chooser->DoEvent(kIconHitEvent, pick, nullptr);
    // A cancelled dialog must be silent as well as leave the slider alone; an event here would
    // make listeners react to a change that did not happen.
    EXPECT_TRUE(root->events.empty());
    EXPECT_EQ(Slider("R   ")->GetValue(), 0xFF00);
}

TEST_F(ColorViewsTest, ColourButtonsKeepTheirModelThroughTheDialog) {
    ColorValue cyan;
    const FixedNumber one = kFixedOne, zero = kFixedZero;
    cyan.SetCMYK(&one, &zero, &zero, &zero);
    plain->SetColor(cyan, false);
    QueueColorDialogAnswer({false, RGB(0, 0, 255)});
    root->events.clear();
    // The button is sent its own hit event, which takes the path of a click to the dialog without
    // simulating the mouse.
    plain->DoEvent(plain->GetHitEventNumber(), plain, nullptr);
    ColorValue colour;
    plain->GetColor(&colour);
    // The dialog returned an RGB blue, yet the button started as CMYK and must convert the answer
    // to keep its model.
    EXPECT_TRUE(colour.IsCMYK());
    uint16_t r, g, b;
    colour.GetRGB16(&r, &g, &b);
    EXPECT_EQ(b, 0xFF00);
    EXPECT_EQ(root->events, (std::vector<int32_t>{1600}));
    // Dimming takes the frame away, undimming puts it back.
    EXPECT_TRUE(HasFrameDrawer(plain));
    plain->SetDimmed(true, false, false);
    EXPECT_FALSE(HasFrameDrawer(plain));
    plain->SetDimmed(false, false, false);
    EXPECT_TRUE(HasFrameDrawer(plain));
}

TEST_F(ColorViewsTest, FramableButtonsShareTheColourWindow) {
    ASSERT_NE(RColorWindow::Get(), nullptr);
    auto* windowChooser = Find<TBlindColorChooser>(RColorWindow::Get(), "COLR");
    // The first button is selected as soon as the views are built, before a click, and the
    // window's chooser already uses it as its sample.
    EXPECT_EQ(TFramableColorButton::GetSelected(), first);
    EXPECT_EQ(first->GetHilite(), 1);
    EXPECT_EQ(windowChooser->GetSampleButton(), first);
    EXPECT_EQ(second->GetOpenClickCount(), 1);
    EXPECT_EQ(first->GetOpenClickCount(), 2);
    // A click selects: the frame moves and the window shows the button's colour.
    ColorValue blue(3);
    // Giving the second button its own colour first makes the later check meaningful: blue can
    // reach the window's chooser through the selection alone.
    second->SetColor(blue, false);
    Drag(first, {At(first, 10, 10)}, 1);
    EXPECT_EQ(TFramableColorButton::GetSelected(), first);
    Drag(second, {At(second, 10, 10)}, 2);
    EXPECT_EQ(TFramableColorButton::GetSelected(), second);
    EXPECT_EQ(first->GetHilite(), 0);
    EXPECT_EQ(second->GetHilite(), 1);
    EXPECT_EQ(windowChooser->GetSampleButton(), second);
    ColorValue shown;
    windowChooser->GetColor(&shown, true);
    EXPECT_TRUE(shown.Equals(&blue));
    SavePng("framable-selected");
    // Edits in the window come back to the selected button.
    Type(Find<TVNumberText>(windowChooser->GetEditor(), "RTXT"), "255");
    ColorValue edited;
    second->GetColor(&edited);
    uint16_t r, g, b;
    edited.GetRGB16(&r, &g, &b);
    EXPECT_EQ(r, 0xFF00);
    EXPECT_EQ(b, 0xFF00);  // read back from the numbers, which keep the high bytes
    // Its open-click count of clicks opens the window.
    Drag(second, {At(second, 10, 10)}, 1);
    EXPECT_TRUE(RColorWindow::Get()->IsShown());
    // The window's unhandled events go on to the selected button's window.
    EXPECT_EQ(RColorWindow::Get()->GetNextHandler(), second->GetWindowView());
    // The selected button going leaves no selection and no sample in the window.
    delete second;
    EXPECT_EQ(TFramableColorButton::GetSelected(), nullptr);
    // The chooser must drop its sample pointer along with the selection, or it would keep pointing
    // at the deleted button.
    EXPECT_EQ(windowChooser->GetSampleButton(), nullptr);
}

// The list of an open pop-up, a window of its own.
HWND OpenPopupList() {
    HWND found = nullptr;
    // The lambda captures nothing, as a Windows callback requires, so the result travels through
    // the LPARAM. Returning TRUE continues the enumeration, and with several matches the last one
    // found is kept. The result stays null when no list is open.
    EnumWindows(
        [](HWND window, LPARAM out) {
            char name[16];
            GetClassNameA(window, name, sizeof name);
            // Hidden windows of this class are passed over, so a list that exists but is closed
            // does not count. Class names too long for the buffer are cut off at 15 characters and
            // cannot equal this nine-character name.
            if (std::string(name) == "ComboLBox" && IsWindowVisible(window))
                *reinterpret_cast<HWND*>(out) = window;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

void SaveWindowPng(HWND window, const std::string& name) {
    // The surface is taken from the top-level window, so a handle to a child window gives the
    // picture of the whole window around it.
    EXPECT_TRUE(WriteSurfacePng((::testing::TempDir() + name + ".png").c_str(),
                                *GetWindowSurface(GetAncestor(window, GA_ROOT))))
        << name;
}

void Press(int key) {
    InjectKey(key, true);
    InjectKey(key, false);
}

// The colour window as the program's data file builds it: a double click on a framable
// button opens it, and its model pop-up, driven by keys in its open list, switches the
// editor between RGB and CMYK and converts the colour.
TEST_F(ColorViewsTest, TheColourWindowsModelPopupSwitchesBetweenRGBAndCMYK) {
    RColorWindow* colourWindow = RColorWindow::Get();
    ASSERT_NE(colourWindow, nullptr);
    Drag(first, {At(first, 10, 10)}, 2);
    ASSERT_TRUE(colourWindow->IsShown());
    auto* windowChooser = Find<TBlindColorChooser>(colourWindow, "COLR");
    auto* popup = Find<RPopupView>(windowChooser, "MODL");
    ASSERT_EQ(popup->GetItemCount(), 2);
    EXPECT_EQ(popup->GetCurrentItem(), 1);
    EXPECT_NE(dynamic_cast<TRGBEditor*>(windowChooser->GetEditor()), nullptr);
    // The window has to be redrawn at once, since the picture is read from its surface directly
    // afterwards.
    colourWindow->Invalidate();
    colourWindow->UpdateNow();
    SaveWindowPng(HandleOf(colourWindow), "colour-window-rgb");

    // Opens the pop-up with a simulated click and lets scripted steps work the list. The steps are
    // queued before MouseDown because they have to run while its list is open: move the choice,
    // save a picture, then confirm with Return.
    const auto choose = [&](int key, const std::string& listPng) {
        ScriptInput([key] { Press(key); });
        ScriptInput([listPng] {
            // A failed assertion leaves just this step, not the test; the Return step still
            // follows and can close the list.
            ASSERT_NE(OpenPopupList(), nullptr);
            SaveWindowPng(OpenPopupList(), listPng);
        });
        ScriptInput([] { Press(VK_RETURN); });
        REvent event(nullptr);
        event.kind = kMouseDownEvent;
        event.leftButtonDown = true;
        event.clickCount = 1;
        popup->MouseDown({5, 5}, &event, nullptr);
        application.RunQueue();
        // Nothing may be left over, or a step meant for this list would run during the next call.
        EXPECT_EQ(PendingScriptSteps(), 0u);
        colourWindow->UpdateNow();
    };
    choose(VK_DOWN, "colour-window-list-cmyk");
    EXPECT_EQ(popup->GetCurrentItem(), 2);
    EXPECT_NE(dynamic_cast<TCMYKEditor*>(windowChooser->GetEditor()), nullptr);
    ColorValue colour;
    windowChooser->GetColor(&colour, true);
    ASSERT_TRUE(colour.IsCMYK());
    uint16_t c, m, y, k;
    colour.GetCMYK16(&c, &m, &y, &k);  // the button's red
    // Pure red has no cyan or black and full magenta and yellow, so the conversion can be checked
    // exactly.
    EXPECT_EQ((std::vector<uint16_t>{c, m, y, k}), (std::vector<uint16_t>{0, 0xFFFF, 0xFFFF, 0}));
    SaveWindowPng(HandleOf(colourWindow), "colour-window-cmyk");

    choose(VK_UP, "colour-window-list-rgb");
    EXPECT_EQ(popup->GetCurrentItem(), 1);
    EXPECT_NE(dynamic_cast<TRGBEditor*>(windowChooser->GetEditor()), nullptr);
    windowChooser->GetColor(&colour, true);
    EXPECT_TRUE(colour.IsRGB());
    SaveWindowPng(HandleOf(colourWindow), "colour-window-rgb-again");
}

// The chooser template of the program's data file holds every part a chooser looks for.
TEST_F(ColorViewsTest, TheProgramsChooserTemplateHasEveryPart) {
    RView* built = GetViewServer().CreateViews(nullptr, window, 1721, {}, true);
    auto* programChooser = dynamic_cast<TColorChooser*>(built);
    // This covers two failures, since the cast gives null both for a view that was not built and
    // for one of another class.
    ASSERT_NE(programChooser, nullptr);
    EXPECT_EQ(Find<RPopupView>(programChooser, "MODL")->GetItemCount(), 2);
    // Finding the sample view is not enough: the chooser must also have linked it as its sample
    // button.
    EXPECT_EQ(programChooser->GetSampleButton(), Find<TColorButton>(programChooser, "SAMP"));
    EXPECT_NE(programChooser->FindSubview(MakeCode("PICK")), nullptr);
    EXPECT_NE(dynamic_cast<TRGBEditor*>(programChooser->GetEditor()), nullptr);
}

TEST_F(ColorViewsTest, ChoosersLackingTheirPartsFail) {
    struct Case {
        int16_t templateID;
        int16_t code;
    };
    const Case cases[] = {{231, -192}, {232, -5}, {233, -5}};
    // RaisedCode catches the failure and hands back its code, so one loop can go through the
    // templates; the template number in the message tells which case failed.
    for (const Case& c : cases)
        EXPECT_EQ(RaisedCode([&] {
                      GetViewServer().CreateViews(nullptr, window, c.templateID, {}, true);
                  }),
                  c.code)
            << c.templateID;
}

}  // namespace
}  // namespace framework_test
