#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "components/ComponentBlocks.h"
#include "components/ComponentView.h"
#include "components/DirectionViewFace.h"
#include "drawing2d/values/ColorValue.h"
#include "foundation/containers/PointerList.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/streams/RMemoryStream.h"
#include "framework/panes/RPlatformDlogView.h"
#include "framework/sliders/TSlider.h"
#include "framework/windows/WindowList.h"
#include "platform/PlatformHooks.h"
#include "platform/panes/RWinPlatformDlog.h"
#include "render/RenderUnit.h"
#include "tests/components/ParamTestSupport.h"
#include "tests/support/framework/ScriptedDialog.h"
#include "winsys/control/ColorDialogScript.h"

namespace {

using test_support::ScriptedDialogApplication;
using test_support::ScriptedDialogHost;

constexpr int kTrackingTurns = 6;

uint32_t Code(const char* text) {
    return static_cast<uint32_t>(static_cast<uint8_t>(text[0])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 8 |
           static_cast<uint8_t>(text[3]);
}

// The stand-in components with the program's windows, dialogs and templates, as a user
// meets them: the extension's own resources in front of the program's.
class ComponentParametersRoadTest : public ParamInstanceTest {
protected:
    void SetUp() override {
        ParamInstanceTest::SetUp();
        host_ = std::make_unique<ScriptedDialogHost>();
        // Mouse tracking reads the scripted mouse through the platform.
        InstallPlatformHooks();
        InitRenderUnit();
        InitComponentViewUnit();
        program_ = OpenResourceFile(VELMORA_DATA_FILE);
        ASSERT_NE(program_, nullptr);
        GetCurrentResourceFile()->SetNextFile(program_);
    }
    void TearDown() override {
        GetCurrentResourceFile()->SetNextFile(nullptr);
        CloseResourceFile(program_);
        host_.reset();
        ParamInstanceTest::TearDown();
    }

    static RWindow* Dialog() {
        PointerList& windows = GetWindowList();
        for (int32_t i = 1; i <= windows.Count(); ++i) {
            auto* window = static_cast<RWindow*>(windows.At(i));
            if (window->GetTemplateID() == kParamDialogView) return window;
        }
        return nullptr;
    }
    // A point of the view, in its own coordinates, on the screen.
    static POINT OnScreen(RWindow* dialog, RView* view, LongPoint local) {
        for (RView* at = view; at != nullptr && at != dialog; at = at->GetSuperview()) {
            local.v += at->GetLocation().v;
            local.h += at->GetLocation().h;
        }
        POINT point{local.h, local.v};
        ClientToScreen(ScriptedDialogApplication::HandleOf(dialog), &point);
        return point;
    }
    // Each step runs on the next turn of the dialog's loop, with the dialog and its
    // component view.
    void Step(std::function<void(RWindow*, RView*)> step) {
        ScriptInput([this, step] {
            RWindow* dialog = Dialog();
            ASSERT_NE(dialog, nullptr);
            host_->application->watched = dialog;
            step(dialog, dialog->FindSubview(Code("CVEW")));
        });
    }
    // A click in the middle of the control with the tag.
    void Click(const char* tag) {
        Step([tag](RWindow* dialog, RView* view) {
            RView* control = view->FindSubview(Code(tag));
            ASSERT_NE(control, nullptr) << tag;
            ScriptedDialogApplication::Press(dialog, control);
        });
        ScriptInput(ScriptedDialogApplication::Release);
    }
    // A click at the right end of the field, then its text replaced by typing.
    void TypeInto(const char* tag, int erase, const char* text) {
        Step([tag](RWindow* dialog, RView* view) {
            RView* field = view->FindSubview(Code(tag));
            ASSERT_NE(field, nullptr) << tag;
            const POINT at =
                OnScreen(dialog, field, {field->GetSize().v / 2, field->GetSize().h - 4});
            InjectMouseMove(at.x, at.y);
            InjectMouseButton(MouseButton::Left, true);
        });
        ScriptInput([erase, text] {
            InjectMouseButton(MouseButton::Left, false);
            for (int i = 0; i < erase; ++i) ScriptedDialogApplication::Type(VK_BACK);
            for (const char* c = text; *c != 0; ++c) InjectCharacter(static_cast<BYTE>(*c));
        });
    }
    // A press at one point of the control and a release at another.
    void Drag(const char* tag, LongPoint from, LongPoint to) {
        Step([tag, from](RWindow* dialog, RView* view) {
            const POINT at = OnScreen(dialog, view->FindSubview(Code(tag)), from);
            InjectMouseMove(at.x, at.y);
            InjectMouseButton(MouseButton::Left, true);
        });
        Step([tag, to](RWindow* dialog, RView* view) {
            const POINT at = OnScreen(dialog, view->FindSubview(Code(tag)), to);
            InjectMouseMove(at.x, at.y);
        });
        // Turns without input, in which the tracking loop reads the mouse where it is now.
        for (int i = 0; i < kTrackingTurns; ++i) ScriptInput([] {});
        ScriptInput([] { InjectMouseButton(MouseButton::Left, false); });
    }

    // A press in the middle of an item of the native pane, and its release.
    void ClickPaneItem(int16_t item) {
        Step([item](RWindow* dialog, RView* view) {
            auto* paneView = dynamic_cast<RPlatformDlogView*>(view->FindSubview(Code("PFDG")));
            ASSERT_NE(paneView, nullptr);
            HWND pane = static_cast<RWinPlatformDlog*>(paneView->GetPane())->GetDialog();
            HWND control = GetDlgItem(pane, item);
            ASSERT_NE(control, nullptr) << item;
            RECT client{};
            GetClientRect(control, &client);
            POINT inPane{client.right / 2, client.bottom / 2};
            MapWindowPoints(control, pane, &inPane, 1);
            const POINT at = OnScreen(dialog, paneView, {inPane.y, inPane.x});
            InjectMouseMove(at.x, at.y);
            InjectMouseButton(MouseButton::Left, true);
        });
        ScriptInput(ScriptedDialogApplication::Release);
    }

    std::unique_ptr<ScriptedDialogHost> host_;
    RResourceFile* program_ = nullptr;
};

// The user edits the component in its own view; OK leaves the values in the extension's
// buffer, and the stored block reads back equal.
TEST_F(ComponentParametersRoadTest, TheUsersEditsReachTheExtensionsBuffer) {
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
    Drag("dir ", {60, 60}, {60, 100});
    Step([&](RWindow* dialog, RView* view) {
        slider = dynamic_cast<TSlider*>(view->FindSubview(Code("shr ")))->GetValue();
        direction = AsDirectionView(view->FindSubview(Code("dir ")))->GetDirection();
        ScriptedDialogApplication::Press(dialog, dialog->FindSubview(Code("ok  ")));
    });
    ScriptInput(ScriptedDialogApplication::Release);

    ASSERT_TRUE(EditComponentParameters(instance.get()));
    EXPECT_EQ(values.flag, 1);
    EXPECT_EQ(values.lng, 42);
    EXPECT_STREQ(values.ctext.text, "New");
    uint16_t red = 1, green = 1, blue = 0;
    LoadParamValue<ColorValue>(&values.colour).GetRGB16(&red, &green, &blue);
    EXPECT_EQ(red | green, 0);
    EXPECT_EQ(blue >> 8, 0xFF);
    EXPECT_EQ(values.shrt, slider);
    EXPECT_GT(slider, 0) << "dragged to the right";
    EXPECT_EQ(std::memcmp(&values.direction, &direction, sizeof direction), 0);
    EXPECT_NE(direction.x.raw | direction.y.raw | direction.z.raw, 0);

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

// A library without companion file shows its own dialog pane inside the generic view; the
// user's edits there reach the component's buffer. (Its map holds an opaque pointer, which
// has no stored form, so its block is not stored here.)
TEST_F(ComponentParametersRoadTest, TheNativePaneEditsTheComponentOfALibrary) {
    auto instance = Make(com_);
    ASSERT_NE(instance, nullptr);
    TestParamValues& values = Values(*instance);
    values.lng = 30;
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
        shown->ParamsChanged();
        EXPECT_EQ(values.lng, 77);
        shown->SetDimmed(false, false, true);
    });
    ClickPaneItem(kEnabled);
    ClickPaneItem(kTitle);
    ScriptInput([] {
        for (const char* c = "Pane"; *c != 0; ++c) InjectCharacter(static_cast<BYTE>(*c));
    });
    Step([](RWindow* dialog, RView*) {
        ScriptedDialogApplication::Press(dialog, dialog->FindSubview(Code("ok  ")));
    });
    ScriptInput(ScriptedDialogApplication::Release);

    ASSERT_TRUE(EditComponentParameters(instance.get()));
    EXPECT_EQ(values.flag, 1);
    EXPECT_STREQ(values.ctext.text, "Pane");
    EXPECT_EQ(values.lng, 77);
}

}  // namespace
