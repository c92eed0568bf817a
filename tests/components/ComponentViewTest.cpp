#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "components/ComponentCodes.h"
#include "components/ComponentView.h"
#include "components/DirectionViewFace.h"
#include "components/ParamBlock.h"
#include "components/ParamComponentInstance.h"
#include "components/ParamControlFaces.h"
#include "components/ParamMap.h"
#include "drawing2d/values/ColorValue.h"
#include "foundation/containers/PointerList.h"
#include "foundation/failure/Failure.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/strings/RHeapString.h"
#include "framework/colors/TColorButton.h"
#include "framework/dialogitems/RCheckBox.h"
#include "framework/dialogitems/RGroupView.h"
#include "framework/dialogitems/RStaticText.h"
#include "framework/fields/REditNumber.h"
#include "framework/numberfields/TFixedNumberText.h"
#include "framework/sliders/TSlider.h"
#include "framework/views/ViewServer.h"
#include "framework/windows/WindowList.h"
#include "tests/support/framework/ScriptedDialog.h"

namespace {

using test_support::ScriptedDialogApplication;
using test_support::ScriptedDialogHost;

constexpr int16_t kControlsWindow = 3000;

// Packs four characters with the first in the highest byte, so "chkb" gives 0x63686B62. The text
// must have at least four characters, which is why short codes are padded with spaces, as in "ok
// ". Going through uint8_t keeps a character above 0x7F from being sign-extended over the bytes
// beside it.
uint32_t Code(const char* text) {
    return static_cast<uint32_t>(static_cast<uint8_t>(text[0])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 8 |
           static_cast<uint8_t>(text[3]);
}

// A component's own buffer that a 'cstr' value points at.
char gComponentText[256];

// The controls of later layers, by their faces.
class TestDirectionView : public RView, public TDirectionView {
public:
    uint32_t GetClassSignature() override { return TDirectionView::kClassSignature; }
    FixedVector3 GetDirection() const override { return direction; }
    // Keeps the flag as well as the value, so that a test can see that a load from a block is
    // announced as such.
    void SetDirection(const FixedVector3& d, bool fromParameter) override {
        direction = d;
        loadedFromParameter = fromParameter;
    }
    FixedVector3 direction{};
    // Starts false, so a true seen after SetControls can only come from that call.
    bool loadedFromParameter = false;
};

class TestPlanesView : public RView, public TPlaneFlagsView {
public:
    uint32_t GetClassSignature() override { return TPlaneFlagsView::kClassSignature; }
    int32_t GetPlaneFlags() const override { return flags; }
    void SetPlaneFlags(int32_t f, bool) override { flags = f; }
    int32_t flags = 0;
};

class TestMapView : public RView, public TMapObjectView {
public:
    uint32_t GetClassSignature() override { return TMapObjectView::kClassSignature; }
    void* GetMapObject() const override { return map; }
    // Stores the bare pointer and never frees it; the transfer test passes the address of a local
    // int.
    void SetMapObject(void* m, bool) override { map = m; }
    void* map = nullptr;
};

// A block of one value over a buffer of the test's.
class OneValueBlock : public TParamBlock {
public:
    // Builds a map with a single entry. The tests put the value at the start of the buffer and
    // read it back from there, so one tag and one type describe the whole block.
    OneValueBlock(uint32_t tag, uint32_t type) {
        ParamMapEntry entry;
        entry.tag = tag;
        entry.type = type;
        map_.Append(entry);
    }
    void* GetParamsBuffer() override { return buffer; }
    const TParamMap* GetParamMap() override { return &map_; }

    // Aligned to 8 bytes because some cases store a pointer or a vector at its start. The 256
    // bytes are just enough for the longest text, 255 characters and the NUL.
    alignas(8) uint8_t buffer[256] = {};

private:
    TParamMap map_;
};

// Owns the host, both resource files and the window. The view pointers are borrowed: the controls
// belong to the view tree, and the fixture deletes nothing but the window.
class ComponentViewTest : public testing::Test {
protected:
    // The order matters: host first, then the resource files, then the window built from them, and
    // last the added controls, which need the component view as their parent. A failed ASSERT here
    // skips the test body, but TearDown still runs.
    void SetUp() override {
        host_ = std::make_unique<ScriptedDialogHost>();
        InitComponentViewUnit();
        // The test's templates in front of the program's, as an extension's are.
        program_ = OpenResourceFile(VELMORA_DATA_FILE);
        views_ = OpenResourceFile(VELMORA_TEST_RESOURCES "/component-views.rsrc");
        ASSERT_NE(views_, nullptr);
        // Links the program's file behind the test's, so a resource that the test file lacks can
        // still be found in the program's.
        views_->SetNextFile(program_);
        // Must come before the window is made: CreateViewsByID gets an ID and no file, so the
        // template is looked up from the current one.
        SetCurrentResourceFile(views_);
        window_ = GetViewServer().CreateViewsByID(kControlsWindow, nullptr);
        ASSERT_NE(window_, nullptr);
        // TearDown closes the window and then deletes it. If closing freed it as well, that delete
        // would hit memory already released.
        window_->SetFreesOnClose(false);
        view_ = dynamic_cast<TComponentView*>(window_->FindSubview(FourCharCode("CVEW")));
        ASSERT_NE(view_, nullptr);
        direction_ = Add(new TestDirectionView, "dire");
        planes_ = Add(new TestPlanesView, "PlnV");
        map_ = Add(new TestMapView, "mapv");
    }
    // Undoes SetUp in reverse: the window goes before the resource files it was built from, and
    // the host goes last. The null check covers a SetUp that stopped before the window existed.
    void TearDown() override {
        if (window_ != nullptr) {
            window_->CloseWindow();
            delete window_;
        }
        CloseResourceFile(views_);
        CloseResourceFile(program_);
        host_.reset();
    }
    // Puts a new view under the component view and gives it the identifier by which a block's tag
    // finds it. Returning the argument lets SetUp keep the concrete type. All added views share
    // one place and size, as no test looks at their layout.
    template <typename View>
    View* Add(View* view, const char* identifier) {
        RView::InitFromValues(view, nullptr, view_, {250, 0}, {10, 10}, RView::kKeepLength,
                              RView::kKeepLength);
        view->SetIdentifier(Code(identifier));
        return view;
    }
    // Finds a control by its code and checks its class. A missing view and one of another class
    // both give null, and the failure message names the code.
    template <typename View>
    View* Control(const char* identifier) {
        auto* view = dynamic_cast<View*>(view_->FindSubview(Code(identifier)));
        EXPECT_NE(view, nullptr) << identifier;
        return view;
    }

    std::unique_ptr<ScriptedDialogHost> host_;
    RResourceFile* program_ = nullptr;
    RResourceFile* views_ = nullptr;
    RWindow* window_ = nullptr;
    TComponentView* view_ = nullptr;
    TestDirectionView* direction_ = nullptr;
    TestPlanesView* planes_ = nullptr;
    TestMapView* map_ = nullptr;
};

// Turns a caught failure into its code, with 0 for a body that ran to its end. A failure whose own
// code is 0 would look the same, so use this where a nonzero code is expected.
int16_t FailureOf(const std::function<void()>& body) {
    std::optional<CaughtFailure> failure = CatchFailure(body);
    return failure ? failure->code : 0;
}

template <typename T>
T Read(const uint8_t* buffer) {
    return LoadParamValue<T>(buffer);
}

// Each (control, type) pair: the value into the control, what the control shows, the
// user's change, and what comes back into the block.
TEST_F(ComponentViewTest, EachControlAndTypeTransfersBothWays) {
    // Only the address of this variable matters; it serves as a recognisable map pointer.
    int marker = 0;
    // The members are used in the order value, shown, back. All cases share the fixture's
    // controls, so a control enters a case with whatever the case before left in it: the first
    // 'chkb' case leaves the box checked for the next one. The lambdas capture by reference and
    // must not outlive the test.
    const struct Case {
        const char* control;
        uint32_t type;
        std::function<void(uint8_t*)> value;
        std::function<void()> shown;  // checks the control, then changes it
        std::function<void(const uint8_t*)> back;
    } cases[] = {
        {"ColB", ParamType::kColor, [](uint8_t* b) { StoreParamValue(b, ColorValue(1)); },
         [&] {
             ColorValue shown;
             Control<TColorButton>("ColB")->GetColor(&shown);
             const ColorValue red(1);
             // Compares the whole colour byte by byte, as the step back does with the bytes in the
             // block.
             EXPECT_EQ(std::memcmp(&shown, &red, sizeof shown), 0);
             Control<TColorButton>("ColB")->SetColor(ColorValue(3), false);
         },
         [](const uint8_t* b) {
             const ColorValue blue(3);
             EXPECT_EQ(std::memcmp(b, &blue, sizeof blue), 0);
         }},
        // Only 1 shows checked; checking writes 1.
        {"chkb", ParamType::kShort, [](uint8_t* b) { StoreParamValue<int16_t>(b, 2); },
         [&] {
             EXPECT_FALSE(Control<RCheckBox>("chkb")->IsChecked());
             Control<RCheckBox>("chkb")->SetChecked(true, false);
         },
         [](const uint8_t* b) { EXPECT_EQ(Read<int16_t>(b), 1); }},
        {"chkb", ParamType::kShort, [](uint8_t* b) { StoreParamValue<int16_t>(b, 1); },
         [&] {
             EXPECT_TRUE(Control<RCheckBox>("chkb")->IsChecked());
             Control<RCheckBox>("chkb")->SetChecked(false, false);
         },
         [](const uint8_t* b) { EXPECT_EQ(Read<int16_t>(b), 0); }},
        {"chkb", ParamType::kBool, [](uint8_t* b) { *b = 1; },
         [&] {
             // As kBool the value is a single byte at the start of the buffer, where the kShort
             // cases use an int16_t.
             EXPECT_TRUE(Control<RCheckBox>("chkb")->IsChecked());
             Control<RCheckBox>("chkb")->SetChecked(false, false);
         },
         [](const uint8_t* b) { EXPECT_EQ(*b, 0); }},
        {"clus", ParamType::kLong,
         [](uint8_t* b) { StoreParamValue<uint32_t>(b, FourCharCode("rad2")); },
         [&] {
             // The value of a radio group is the identifier of its selected button, not an index.
             EXPECT_EQ(Control<RGroupView>("clus")->GetSelectedID(), FourCharCode("rad2"));
             Control<RGroupView>("clus")->SelectRadioByID(FourCharCode("rad1"));
         },
         [](const uint8_t* b) { EXPECT_EQ(Read<uint32_t>(b), FourCharCode("rad1")); }},
        {"dire", ParamType::kDirection,
         [](uint8_t* b) {
             StoreParamValue(b, FixedVector3{{1}, {2}, {3}});
         },
         [&] {
             // Checking the last part shows that the whole vector arrived. The braces set raw
             // fixed-point units, so 3 here is the raw number and not 3.0.
             EXPECT_EQ(direction_->direction.z.raw, 3);
             EXPECT_TRUE(direction_->loadedFromParameter);
             direction_->direction = FixedVector3{{-4}, {5}, {6}};
         },
         [](const uint8_t* b) { EXPECT_EQ(Read<FixedVector3>(b).x.raw, -4); }},
        {"dire", ParamType::kVector3,
         [](uint8_t* b) {
             StoreParamValue(b, FixedVector3{{7}, {8}, {9}});
         },
         [&] { EXPECT_EQ(direction_->direction.y.raw, 8); }, [](const uint8_t*) {}},
        {"edit", ParamType::kCText,
         [](uint8_t* b) { std::strcpy(reinterpret_cast<char*>(b), "Ada"); },
         [&] {
             RHeapString text;
             Control<REditText>("edit")->GetText(&text);
             EXPECT_EQ(std::string(text.GetBuffer(), text.GetByteLength()), "Ada");
             // 300 characters are more than the block can hold; written in full they would run
             // past the 256-byte buffer into the members behind it.
             Control<REditText>("edit")->SetText(RHeapString(std::string(300, 'x').c_str()), false);
         },
         // At most 255 characters and the NUL.
         [](const uint8_t* b) { EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(b)), 255u); }},
        {"edit", ParamType::kCString,
         [](uint8_t* b) {
             // For kCString the block holds just a pointer, and the characters live in the
             // component's own buffer.
             std::strcpy(gComponentText, "own");
             StoreParamValue<char*>(b, gComponentText);
         },
         [&] { Control<REditText>("edit")->SetText(RHeapString("changed"), false); },
         [](const uint8_t* b) {
             // The pointer must stay as it was, while the text behind it is replaced. A new
             // pointer here would leave the component reading its old buffer.
             EXPECT_EQ(Read<char*>(b), gComponentText);
             EXPECT_STREQ(gComponentText, "changed");
         }},
        {"nmbr", ParamType::kShort, [](uint8_t* b) { StoreParamValue<int16_t>(b, -12); },
         [&] {
             // A negative number shows that the 16-bit value is widened with its sign.
             EXPECT_EQ(Control<REditNumber>("nmbr")->GetNumber(), -12);
             Control<REditNumber>("nmbr")->SetNumber(34, false);
         },
         [](const uint8_t* b) { EXPECT_EQ(Read<int16_t>(b), 34); }},
        {"nmbr", ParamType::kLong, [](uint8_t* b) { StoreParamValue<int32_t>(b, 500); },
         [&] { EXPECT_EQ(Control<REditNumber>("nmbr")->GetNumber(), 500); },
         [](const uint8_t* b) { EXPECT_EQ(Read<int32_t>(b), 500); }},
        // Clamped to the field's limits (-2 to 2).
        {"fixn", ParamType::kFixed, [](uint8_t* b) { StoreParamValue<int32_t>(b, 5 << 16); },
         [&] { EXPECT_EQ(Control<TFixedNumberText>("fixn")->GetValue(), 2 << 16); },
         [](const uint8_t* b) { EXPECT_EQ(Read<int32_t>(b), 2 << 16); }},
        {"sldr", ParamType::kShort, [](uint8_t* b) { StoreParamValue<int16_t>(b, 40); },
         [&] {
             EXPECT_EQ(Control<TSlider>("sldr")->GetValue(), 40);
             Control<TSlider>("sldr")->SetValue(60, false);
         },
         [](const uint8_t* b) { EXPECT_EQ(Read<int16_t>(b), 60); }},
        {"sldr", ParamType::kFixed, [](uint8_t* b) { StoreParamValue<int32_t>(b, 0x18000); },
         [&] { EXPECT_EQ(Control<TSlider>("sldr")->GetValue(), 0x18000); },
         [](const uint8_t* b) { EXPECT_EQ(Read<int32_t>(b), 0x18000); }},
        {"stat", ParamType::kCText,
         [](uint8_t* b) { std::strcpy(reinterpret_cast<char*>(b), "Note"); },
         [&] {
             RHeapString text;
             Control<RStaticText>("stat")->GetText(&text);
             EXPECT_EQ(std::string(text.GetBuffer(), text.GetByteLength()), "Note");
         },
         [](const uint8_t* b) { EXPECT_STREQ(reinterpret_cast<const char*>(b), "Note"); }},
        {"PlnV", ParamType::kLong, [](uint8_t* b) { StoreParamValue<int32_t>(b, 5); },
         [&] {
             EXPECT_EQ(planes_->flags, 5);
             planes_->flags = 6;
         },
         [](const uint8_t* b) { EXPECT_EQ(Read<int32_t>(b), 6); }},
        {"mapv", ParamType::kImageMap, [&](uint8_t* b) { StoreParamValue<void*>(b, &marker); },
         [&] {
             // The pointer is passed through unchanged. Null is then set to show that a cleared
             // map is written back as null and does not leave the old address in the block.
             EXPECT_EQ(map_->map, &marker);
             map_->map = nullptr;
         },
         [](const uint8_t* b) { EXPECT_EQ(Read<void*>(b), nullptr); }},
    };
    for (const Case& c : cases) {
        // The checks sit in lambdas that do not know their case, so this adds the control and type
        // to each failure message.
        SCOPED_TRACE(std::string(c.control) + " " + std::to_string(c.type));
        // A new block with a zeroed buffer for each case keeps one value from leaking into the
        // next.
        OneValueBlock block(Code(c.control), c.type);
        c.value(block.buffer);
        block.SetControls(view_);
        c.shown();
        block.GetControls(view_);
        c.back(block.buffer);
    }
}

// A known control with a type it cannot show raises 1032 both ways; a control that shows
// no parameter, and a tag without control, are left alone.
TEST_F(ComponentViewTest, UnsupportedPairsFailAndOtherViewsAreSkipped) {
    // Each row pairs a control that the transfer test uses with a type it does not take. The
    // buffers stay zeroed, since the refusal depends on the pair and not on the value.
    const struct {
        const char* control;
        uint32_t type;
    } refused[] = {
        {"ColB", ParamType::kLong},    {"chkb", ParamType::kLong},    {"clus", ParamType::kShort},
        {"dire", ParamType::kVector2}, {"edit", ParamType::kSText},   {"nmbr", ParamType::kVector2},
        {"nmbr", ParamType::kFixed},  // a number field that is not a fixed-point one
        {"sldr", ParamType::kBool},    {"stat", ParamType::kCString}, {"PlnV", ParamType::kShort},
        {"mapv", ParamType::kLong},
    };
    for (const auto& c : refused) {
        OneValueBlock block(Code(c.control), c.type);
        // The two directions are checked apart, so a failure while loading does not hide a missing
        // one while reading back.
        EXPECT_EQ(FailureOf([&] { block.SetControls(view_); }), kFailParamType) << c.control;
        EXPECT_EQ(FailureOf([&] { block.GetControls(view_); }), kFailParamType) << c.control;
    }
    for (const char* tag : {"butn", "none"}) {
        OneValueBlock block(Code(tag), ParamType::kLong);
        // A nonzero start value makes an unwanted write visible: 77 must still be there after both
        // directions have run.
        StoreParamValue<int32_t>(block.buffer, 77);
        EXPECT_EQ(FailureOf([&] {
                      block.SetControls(view_);
                      block.GetControls(view_);
                  }),
                  0);
        EXPECT_EQ(Read<int32_t>(block.buffer), 77) << tag;
    }
}

// An instance that names its view and counts the times it is told of changes.
class CountingInstance : public TParamComponentInstance {
public:
    explicit CountingInstance(int16_t view) : view_(view) {}
    // Gives the resource ID of the component's view. The tests use -1 for a component without a
    // view and 3001 for one that the dialog can show.
    int16_t GetResID() override { return view_; }
    void Invalidate() override { ++invalidations; }
    int invalidations = 0;

private:
    int16_t view_;
};

// Sends the same event from the same control twice, with only the dimming changed in between. The
// count must be 0 after the first and 1 after the second, so the single notice comes from the
// undimmed view.
TEST_F(ComponentViewTest, ADimmedViewIgnoresItsControls) {
    CountingInstance instance(-1);
    view_->SetComponent(&instance);
    view_->SetDimmed(true, false, true);
    view_->DoEvent(4, Control<RCheckBox>("chkb"), nullptr);
    EXPECT_EQ(instance.invalidations, 0);
    view_->SetDimmed(false, false, true);
    view_->DoEvent(4, Control<RCheckBox>("chkb"), nullptr);
    EXPECT_EQ(instance.invalidations, 1);
}

// Searches the open windows for the parameter dialog by its template ID and gives null when it is
// not open. The list counts from 1, so the loop runs up to and including Count().
RWindow* ParameterDialog() {
    PointerList& windows = GetWindowList();
    for (int32_t i = 1; i <= windows.Count(); ++i) {
        auto* window = static_cast<RWindow*>(windows.At(i));
        if (window->GetTemplateID() == kParamDialogView) return window;
    }
    return nullptr;
}

// The dialog holds the component's view and grows with it; OK reads the controls back
// into the component, Cancel leaves it alone; a component without view shows nothing.
TEST_F(ComponentViewTest, TheParameterDialogShowsTheComponentsView) {
    // With no view to show, the call must return true at once. No input is queued for it, so
    // nothing could close a dialog here.
    CountingInstance none(-1);
    EXPECT_TRUE(EditComponentParameters(&none));
    EXPECT_EQ(ParameterDialog(), nullptr);

    // Both rounds run the same steps with a fresh component; only the button pressed differs.
    for (const char* button : {"ok  ", "cncl"}) {
        CountingInstance instance(3001);
        // Queued before the call that opens the dialog, because EditComponentParameters returns
        // only once the dialog is done. The steps run while it is open, which is why they can find
        // it. A failed ASSERT leaves just this lambda, not the test.
        ScriptInput([&] {
            RWindow* dialog = ParameterDialog();
            ASSERT_NE(dialog, nullptr);
            host_->application->watched = dialog;
            auto* shown = dynamic_cast<TComponentView*>(dialog->FindSubview(FourCharCode("CVEW")));
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->GetComponent(), &instance);
            // 24 rows more than the template's area, and wider by 80; the buttons keep
            // their margins to the bottom right.
            EXPECT_EQ(dialog->GetSize().v, 80 + 24);
            EXPECT_EQ(dialog->GetSize().h, 220 + 80);
            RView* buttons = dialog->FindSubview(Code("BTNS"));
            ASSERT_NE(buttons, nullptr);
            // Location plus size gives the far edges of the button group: 94 in a height of 104
            // and 292 in a width of 300, which leaves margins of 10 and 8.
            EXPECT_EQ(buttons->GetLocation().v + buttons->GetSize().v, 104 - 10);
            EXPECT_EQ(buttons->GetLocation().h + buttons->GetSize().h, 300 - 8);
            ScriptedDialogApplication::Press(dialog, dialog->FindSubview(Code(button)));
        });
        // The press above needs a release to complete the click, and it is queued as a separate
        // step after it.
        ScriptInput(ScriptedDialogApplication::Release);
        const bool confirmed = EditComponentParameters(&instance);
        EXPECT_EQ(confirmed, std::string(button) == "ok  ");
        // OK tells the component once that its values changed; after Cancel the count must still
        // be 0.
        EXPECT_EQ(instance.invalidations, confirmed ? 1 : 0);
        // The dialog must have left the window list, or the next round could find the old one.
        EXPECT_EQ(ParameterDialog(), nullptr);
    }
}

}  // namespace
