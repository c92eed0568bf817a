/*
 * Drives the component parameters dialog with scripted mouse and keyboard input and checks what it
 * leaves in the parameters. The helpers only queue their work; it runs turn by turn once
 * EditComponentParameters has opened the dialog, so a test queues its whole script, ending with
 * the OK button, before that call. Whatever a queued step refers to must therefore live until the
 * call returns. Positions go from a view's own coordinates through the dialog's to the screen,
 * where the mouse is moved.
 */
#include "tests/components/ComponentParametersRoad.h"

#include <cstring>
#include <string>

#include "components/ComponentBlocks.h"
#include "components/ComponentView.h"
#include "drawing2d/values/ColorValue.h"
#include "foundation/containers/PointerList.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/streams/RMemoryStream.h"
#include "framework/panes/RPlatformDlogView.h"
#include "framework/sliders/TSlider.h"
#include "framework/windows/WindowList.h"
#include "platform/PlatformHooks.h"
#include "platform/panes/RPlatformDlog.h"
#include "platform/panes/RWinPlatformDlog.h"
#include "render/DirectionSphereView.h"
#include "render/RenderUnit.h"
#include "winsys/control/ColorDialogScript.h"

namespace {

using test_support::ScriptedDialogApplication;
using test_support::ScriptedDialogHost;

// Empty turns that Drag leaves between its last move and the release, so that the tracking loop
// sees the end point while the button is still down.
constexpr int kTrackingTurns = 6;

}  // namespace

void ComponentParametersRoadTest::SetUp() {
    ParamInstanceTest::SetUp();
    ShowOnDisplay();
    host_ = std::make_unique<ScriptedDialogHost>();
    // Mouse tracking reads the scripted mouse through the platform.
    InstallPlatformHooks();
    InitRenderUnit();
    InitComponentViewUnit();
    program_ = OpenResourceFile(VELMORA_DATA_FILE);
    ASSERT_NE(program_, nullptr);
    // Chains the program's data file behind the current resource file, so that the dialog's
    // resources can be found there.
    GetCurrentResourceFile()->SetNextFile(program_);
}

void ComponentParametersRoadTest::TearDown() {
    // Unlinked before it is closed, or the current resource file would still point to a closed
    // one.
    GetCurrentResourceFile()->SetNextFile(nullptr);
    CloseResourceFile(program_);
    host_.reset();
    ParamInstanceTest::TearDown();
}

void ComponentParametersRoadTest::MoveMouse(POINT at) {
    InjectMouseMove(at.x, at.y);
}

void ComponentParametersRoadTest::PressButton(bool down) {
    InjectMouseButton(MouseButton::Left, down);
}

void ComponentParametersRoadTest::TypeKey(int virtualKey) {
    ScriptedDialogApplication::Type(virtualKey);
}

void ComponentParametersRoadTest::TypeCharacter(char character) {
    // The cast to BYTE keeps a character above 127 from being passed on as a negative number.
    InjectCharacter(static_cast<BYTE>(character));
}

// Packs four characters with the first one highest: "lng " gives 0x6C6E6720. Four are always read,
// so shorter tags must be padded with spaces.
uint32_t ComponentParametersRoadTest::Code(const char* text) {
    return static_cast<uint32_t>(static_cast<uint8_t>(text[0])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 8 |
           static_cast<uint8_t>(text[3]);
}

// The list counts from 1. Returns null while no parameters dialog is open.
RWindow* ComponentParametersRoadTest::Dialog() {
    PointerList& windows = GetWindowList();
    for (int32_t i = 1; i <= windows.Count(); ++i) {
        auto* window = static_cast<RWindow*>(windows.At(i));
        if (window->GetTemplateID() == kParamDialogView) return window;
    }
    return nullptr;
}

// Adds up the locations from the view to the dialog, whose client area is the origin. A point at v
// 4, h 6 in a view at v 20, h 10, whose parent lies at v 30, h 5, becomes v 54, h 21.
POINT ComponentParametersRoadTest::OnScreen(RWindow* dialog, RView* view, LongPoint local) {
    for (RView* at = view; at != nullptr && at != dialog; at = at->GetSuperview()) {
        local.v += at->GetLocation().v;
        local.h += at->GetLocation().h;
    }
    // LongPoint names v first and POINT x first, so the two swap places here.
    POINT point{local.h, local.v};
    ClientToScreen(ScriptedDialogApplication::HandleOf(dialog), &point);
    return point;
}

// The dialog does not exist yet when a step is queued, so it is looked up when the step's turn
// comes. The function is captured by value because the caller's copy is gone by then. A failed
// ASSERT leaves only its own step; the later ones still run.
void ComponentParametersRoadTest::Step(std::function<void(RWindow*, RView*)> step) {
    ScriptInput([this, step] {
        RWindow* dialog = Dialog();
        ASSERT_NE(dialog, nullptr);
        host_->application->watched = dialog;
        DialogShown(dialog);
        step(dialog, dialog->FindSubview(Code("CVEW")));
    });
}

// Acts at once and leaves the button down, so it belongs inside a step and needs a Release after
// it.
void ComponentParametersRoadTest::Press(RWindow* dialog, RView* view) {
    MoveMouse(OnScreen(dialog, view, {view->GetSize().v / 2, view->GetSize().h / 2}));
    PressButton(true);
}

// Queued as a turn of its own, unlike Press, so that the control can handle the press before the
// button goes up.
void ComponentParametersRoadTest::Release() {
    ScriptInput([this] { PressButton(false); });
}

// Searches the component view only. The OK button is looked up from the dialog instead, so the
// tests press it in a step of their own.
void ComponentParametersRoadTest::Click(const char* tag) {
    Step([this, tag](RWindow* dialog, RView* view) {
        RView* control = view->FindSubview(Code(tag));
        ASSERT_NE(control, nullptr) << tag;
        Press(dialog, control);
    });
    Release();
}

// Clicks 4 units from the field's right edge to put the caret behind the text, then sends that
// many backspaces before typing. Only the text's pointer is captured, so it must outlive the
// queue, as a literal does.
void ComponentParametersRoadTest::TypeInto(const char* tag, int erase, const char* text) {
    Step([this, tag](RWindow* dialog, RView* view) {
        RView* field = view->FindSubview(Code(tag));
        ASSERT_NE(field, nullptr) << tag;
        MoveMouse(OnScreen(dialog, field, {field->GetSize().v / 2, field->GetSize().h - 4}));
        PressButton(true);
    });
    ScriptInput([this, erase, text] {
        PressButton(false);
        for (int i = 0; i < erase; ++i) TypeKey(VK_BACK);
        for (const char* c = text; *c != 0; ++c) TypeCharacter(*c);
    });
}

// Both points are in the view's own coordinates, v first: {10, 84} to {10, 160} drags 76 units to
// the right. Press and move are separate steps, so that tracking begins at the first point.
void ComponentParametersRoadTest::Drag(const char* tag, LongPoint from, LongPoint to) {
    Step([this, tag, from](RWindow* dialog, RView* view) {
        MoveMouse(OnScreen(dialog, view->FindSubview(Code(tag)), from));
        PressButton(true);
    });
    Step([this, tag, to](RWindow* dialog, RView* view) {
        MoveMouse(OnScreen(dialog, view->FindSubview(Code(tag)), to));
    });
    // Turns without input, in which the tracking loop reads the mouse where it is now.
    for (int i = 0; i < kTrackingTurns; ++i) ScriptInput([] {});
    Release();
}

void ComponentParametersRoadTest::ClickPaneItem(int16_t item, bool shaking) {
    // A pixel to the side and back, ending where the mouse was.
    auto shake = [this](POINT at) {
        MoveMouse({at.x + 1, at.y});
        MoveMouse(at);
    };
    Step([this, item, shaking, shake](RWindow* dialog, RView* view) {
        auto* paneView = dynamic_cast<RPlatformDlogView*>(view->FindSubview(Code("PFDG")));
        ASSERT_NE(paneView, nullptr);
        HWND pane = static_cast<RWinPlatformDlog*>(paneView->GetPane())->GetDialog();
        HWND control = GetDlgItem(pane, item);
        ASSERT_NE(control, nullptr) << item;
        RECT client{};
        GetClientRect(control, &client);
        // The control's middle is mapped into the pane and then taken as a point of the pane's
        // view, with x and y swapped into v and h.
        POINT inPane{client.right / 2, client.bottom / 2};
        MapWindowPoints(control, pane, &inPane, 1);
        const POINT at = OnScreen(dialog, paneView, {inPane.y, inPane.x});
        MoveMouse(at);
        if (shaking) shake(at);
        PressButton(true);
    });
    ScriptInput([this, shaking, shake] {
        // The release comes in a later turn, so it asks for the cursor's position, which is still
        // the pressed point.
        POINT at{};
        GetCursorPos(&at);
        if (shaking) shake(at);
        PressButton(false);
    });
}

void ComponentParametersRoadTest::EditEveryKindAndConfirm() {
    auto instance = Make(full_);
    ASSERT_NE(instance, nullptr);
    TestParamValues& values = Values(*instance);
    std::strcpy(values.ctext.text, "Old");
    int32_t slider = 0;
    FixedVector3 direction{};

    Click("flag");
    // The colour button asks the system's colour dialog, which answers blue.
    QueueColorDialogAnswer({false, RGB(0, 0, 255)});
    Click("colr");
    TypeInto("lng ", 1, "42");
    TypeInto("titl", 3, "New");
    Drag("shr ", {10, 84}, {10, 160});
    constexpr LongPoint kSphereEnd{60, 100};
    Drag("dir ", {60, 60}, kSphereEnd);
    // Reads the slider and the sphere before pressing OK, while their views still exist. The
    // results go into locals that are compared after the dialog has closed.
    Step([&](RWindow* dialog, RView* view) {
        slider = dynamic_cast<TSlider*>(view->FindSubview(Code("shr ")))->GetValue();
        // The sphere takes the drag as a command of its own, which may still be on its way:
        // the direction is the one under the point where the drag ended.
        auto* sphere = dynamic_cast<TDirectionSphereView*>(view->FindSubview(Code("dir ")));
        ASSERT_NE(sphere, nullptr);
        ASSERT_TRUE(sphere->DirectionAt(kSphereEnd, &direction));
        Press(dialog, dialog->FindSubview(Code("ok  ")));
    });
    Release();

    // Everything above was only queued; the dialog opens and the script runs inside this call.
    ASSERT_TRUE(EditComponentParameters(instance.get()));
    EXPECT_EQ(values.flag, 1);
    EXPECT_EQ(values.lng, 42);
    EXPECT_STREQ(values.ctext.text, "New");
    // Starting values opposite to the expected ones, so that a call that writes nothing fails the
    // checks.
    uint16_t red = 1, green = 1, blue = 0;
    LoadParamValue<ColorValue>(&values.colour).GetRGB16(&red, &green, &blue);
    EXPECT_EQ(red | green, 0);
    EXPECT_EQ(blue >> 8, 0xFF);
    EXPECT_EQ(values.shrt, slider);
    EXPECT_GT(slider, 0) << "dragged to the right";
    EXPECT_EQ(std::memcmp(&values.direction, &direction, sizeof direction), 0);
    // Direction starts as zero, so this rules out two untouched vectors comparing equal.
    EXPECT_NE(direction.x.raw | direction.y.raw | direction.z.raw, 0);

    // The edited values must also survive being written as text and read into a new instance.
    RMemoryStream out;
    WriteComponentBlock(instance.get(), out);
    const std::string text = TextOf(out);
    RMemoryStream in(text.c_str());
    std::unique_ptr<TComponentInstance> read(ReadComponentBlock(in, 0, 0));
    auto* copy = dynamic_cast<TParamComponentInstance*>(read.get());
    ASSERT_NE(copy, nullptr) << text;
    EXPECT_TRUE(ParamBlocksEqual(instance.get(), copy));
    EXPECT_STREQ(Values(*copy).ctext.text, "New");
}

void ComponentParametersRoadTest::EditTheNativePaneAndConfirm(bool shaking) {
    auto instance = Make(com_);
    ASSERT_NE(instance, nullptr);
    TestParamValues& values = Values(*instance);
    values.lng = 30;
    // Item numbers are the low 16 bits of the parameter tags: 'lng ' is 0x6C6E6720, which leaves
    // 0x6720.
    constexpr int16_t kTitle = 0x746C;    // 'titl'
    constexpr int16_t kEnabled = 0x6167;  // 'flag'
    constexpr int16_t kCount = 0x6720;    // 'lng '

    Step([&values](RWindow*, RView* view) {
        auto* shown = dynamic_cast<TPlatformComponentView*>(view);
        ASSERT_NE(shown, nullptr) << "the generic view 2620";
        RPlatformDlog* pane = shown->GetPaneView()->GetPane();
        ASSERT_NE(pane, nullptr);
        ShortPoint size;
        pane->GetSize(&size);
        EXPECT_EQ(shown->GetSize().v, size.v);
        EXPECT_EQ(shown->GetSize().h, size.h);
        int32_t count = 0;
        EXPECT_TRUE(pane->GetItemValue(kCount, ParamType::kLong, &count));
        EXPECT_EQ(count, 30) << "the pane shows the parameters";
        // Unlike the program's own controls, a pane is read also while its view is dimmed.
        shown->SetDimmed(true, false, true);
        count = 77;
        pane->SetItemValue(kCount, ParamType::kLong, &count);
        // Carries the pane's 77 into the parameters, replacing the 30 they were opened with.
        shown->ParamsChanged();
        EXPECT_EQ(values.lng, 77);
        shown->SetDimmed(false, false, true);
    });
    ClickPaneItem(kEnabled, shaking);
    // The title is clicked last because the characters typed next go to the item that has the
    // focus.
    ClickPaneItem(kTitle, shaking);
    ScriptInput([this] {
        for (const char* c = "Pane"; *c != 0; ++c) TypeCharacter(*c);
    });
    Step([this](RWindow* dialog, RView*) { Press(dialog, dialog->FindSubview(Code("ok  "))); });
    Release();

    ASSERT_TRUE(EditComponentParameters(instance.get()));
    EXPECT_EQ(values.flag, 1);
    EXPECT_STREQ(values.ctext.text, "Pane");
    EXPECT_EQ(values.lng, 77);
}
