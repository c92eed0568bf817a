// Builds view trees of sliders, value sliders, number fields and colour views from 'View'
// templates made of the input (laid out as fuzz/ViewTemplateInput.h says), then draws them,
// gives every view the slider and knob keys, presses each one once and answers its value
// dialog with a value from the input. Only the failures of damaged templates may come out:
// no value, scale or knob setting may crash, overflow or read outside its data.
#include <cstddef>
#include <cstdint>

#include "foundation/events/REvent.h"
#include "foundation/failure/Failure.h"
#include "foundation/objects/ClassRegistry.h"
#include "foundation/resources/ResourceChain.h"
#include "framework/colors/ColorUnit.h"
#include "framework/controls/ControlUnit.h"
#include "framework/dialogitems/DialogItemUnit.h"
#include "framework/drawers/SharedDrawers.h"
#include "framework/fields/FieldUnit.h"
#include "framework/numberfields/NumberFieldUnit.h"
#include "framework/sliders/SliderUnit.h"
#include "framework/sliders/SliderValueDialog.h"
#include "framework/sliders/TSlider.h"
#include "framework/valuesliders/KVSliderBase.h"
#include "framework/valuesliders/LimiterModes.h"
#include "framework/valuesliders/ValueSliderUnit.h"
#include "framework/views/ViewCodes.h"
#include "framework/views/ViewServer.h"
#include "framework/widgets/WidgetUnit.h"
#include "framework/windows/RWindow.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/ViewTemplateInput.h"
#include "platform/controls/ControlWindows.h"
#include "platform/palette/ScreenPalette.h"
#include "platform/ports/ImageResources.h"
#include "platform/ports/UIFonts.h"
#include "tests/support/framework/MemoryNativeWindow.h"
#include "tools/rescomp/ResourceFileWriter.h"

namespace {

// Reached through the global gWindow, one instance serves each input in turn: a tree is added to
// it as a subview and deleted again before the next input.
class FuzzWindow final : public RWindow {
public:
    explicit FuzzWindow(MemoryNativeWindow* window) {
        nativeWindow_ = window;
        // The frame has the same two extents as the MemoryNativeWindow that Register makes with
        // (256, 128), given here in the opposite order; change both together.
        SetFrame({0, 0, 128, 256}, false);
        AttachNativeWindow(window);
    }
    // An all-zero rectangle leaves no grow box area in this window.
    void GetGrowBoxRect(ShortRect* rect) override { *rect = {}; }
};

FuzzWindow* gWindow = nullptr;
// Set from each input before its tree is built, and read by AnswerDialog when a slider asks for a
// value.
int32_t gAnswer = 0;

// Answers without a user and ignores both texts. The value is the raw 32 bits of gAnswer, so
// negative and extreme numbers reach the slider too.
bool AnswerDialog(FixedNumber* value, const RString&, const RString&) {
    *value = gAnswer;
    return true;
}

void Register() {
    InitScreenGraphics();
    CreateUIFonts();
    auto* native = new MemoryNativeWindow(256, 128);
    native->keepInvalid = false;
    gWindow = new FuzzWindow(native);
    InitDrawerUnit();
    RegisterClassId("RView", MakeCode("view"));
    RegisterControlClasses();
    InitControlUnit();
    InitDialogItemUnit();
    InitFieldUnit();
    InitSliderUnit();
    InitValueSliderUnit();
    InitNumberFieldUnit();
    InitWidgetUnit();
    InitColorUnit();
    SetSliderValueDialogRunner(AnswerDialog);
}

// Values and settings taken from the input for the sliders of the tree.
void ExerciseValues(RView* view, const uint8_t* data, size_t size) {
    // Reads four bytes as a big-endian number, with zero for each byte past the end. With six
    // bytes of input ending in 0x12 0x34, word(4) gives 0x12340000.
    const auto word = [&](size_t at) {
        uint32_t value = 0;
        for (size_t i = 0; i < 4; ++i) value = value << 8 | (at + i < size ? data[at + i] : 0);
        return static_cast<int32_t>(value);
    };
    if (auto* slider = dynamic_cast<TSlider*>(view)) {
        // The two limits are unrelated words, so the first may exceed the second, and the values
        // set next may lie outside them.
        slider->SetRange(word(0), word(4));
        slider->SetValue(word(8), true);
        slider->SetFixedValue(word(12), true);
        slider->SetStep(word(16));
    }
    if (auto* knobs = dynamic_cast<KVSliderBase*>(view)) {
        // The input's length picks the mode, as item 0 to 3; 10 bytes give item 2.
        knobs->SetLimiterMode(LimiterModeOfItem(static_cast<int16_t>(size % 4)));
        for (int16_t knob = 0; knob < knobs->GetKnobCount(); ++knob)
            knobs->SetKnobValue(knob, word(4 * static_cast<size_t>(knob)));
        // Set after the knobs, so the scale meets values already in place. It shares its word with
        // knob 3, if there is one.
        knobs->SetScale(word(12));
    }
}

// Every view gets the keys of the sliders and one press at a point of the input.
void Exercise(RView* view, const uint8_t* data, size_t size) {
    // Subview indexes start at 1, and children are exercised before their parent.
    for (int16_t i = 1; i <= view->CountSubviews(); ++i)
        Exercise(view->GetSubviewAt(i), data, size);
    // The values go in first, so the keys and presses below start from the input's settings.
    ExerciseValues(view, data, size);
    REvent key(nullptr);
    key.kind = kKeyDownEvent;
    // 28 to 31 are the arrow keys; 43, 45, 48, 53 and 57 are the characters +, -, 0, 5 and 9.
    for (uint16_t character : {1, 4, 11, 12, 28, 29, 30, 31, 43, 45, 48, 53, 57}) {
        key.character = character;
        view->DoKeyEvent(&key);
    }
    REvent press(nullptr);
    press.kind = kMouseDownEvent;
    press.leftButtonDown = true;
    for (uint16_t clicks : {1, 2}) {
        press.clickCount = clicks;
        // The first coordinate is kept to 0 to 39 and the second runs from 0 to 255: bytes 90 and
        // 200 press at {10, 200}. Missing bytes count as 0.
        const LongPoint point = {size > 0 ? data[0] % 40 : 0, size > 1 ? data[1] : 0};
        // A view that can't take the focus gets no press.
        if (view->Focus(true)) view->MouseDown(point, &press, nullptr);
    }
    // Drawing comes last, so it shows the state that the values, keys and presses left behind.
    view->DrawAll(view->GetVisibleExtent());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The comma expression in a static's initializer runs Register on the first call only; later
    // inputs reuse its window and registrations.
    static const bool registered = (Register(), true);
    (void)registered;
    const ViewTemplateInput templates = SplitViewTemplates(data, size);
    if (templates.templates.empty()) return 0;
    // The last four bytes, high byte first: an input ending in 00 01 00 00 gives 65536. Shorter
    // inputs answer 0.
    gAnswer = size >= 4 ? static_cast<int32_t>(data[size - 4] << 24 | data[size - 3] << 16 |
                                               data[size - 2] << 8 | data[size - 1])
                        : 0;
    const std::string file = rescomp::WriteResourceFile(templates.templates);
    const char* path = InputAsFile(reinterpret_cast<const uint8_t*>(file.data()), file.size());
    RResourceFile* resources = OpenResourceFile(path);
    if (resources == nullptr) return 0;
    // Must come before CreateViews, which is given only the root's ID and looks the templates up
    // in the current resource file.
    SetCurrentResourceFile(resources);
    // Besides the failures of damaged templates, the list admits kFailFixedOverflow, since the
    // sliders are given unchecked 32-bit numbers.
    Guarded({kFailGeneral, kFailNullObject, kFailStringTooLong, kFailBadIndex, kFailEndOfFile,
             kFailStreamPosition, kFailClassIDNotRegistered, kFailClassNameNotRegistered,
             kFailImageResourceMissing, kFailFixedOverflow},
            [&] {
                RView* root =
                    GetViewServer().CreateViews(nullptr, nullptr, templates.root, {}, false);
                if (root == nullptr) return;
                gWindow->AddSubview(root);
                root->RelayoutTree();
                Exercise(root, data, size);
                // The window outlives the input, so the tree is deleted here, while its resource
                // file is still open.
                delete root;
            });
    // Reached after a listed failure or a null root as well, so each opened file is closed before
    // the next input.
    CloseResourceFile(resources);
    return 0;
}
