/*
 * Runs slider views in a real native window and feeds them scripted input. SetUp swaps the input
 * hooks for ones that read a path of screen points held in file-level variables. Drag fills that
 * path, dispatches the press and empties it again, so the view's own mouse tracking runs to its
 * end without a user. Build has to come before SavePng, which draws from the window that Build
 * opens. TearDown puts the saved hooks back.
 */
#include "tests/framework/sliders/SliderTestSupport.h"

#include "foundation/events/REvent.h"
#include "foundation/objects/ClassRegistry.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/utilities/UISettings.h"
#include "framework/colors/ColorUnit.h"
#include "framework/controls/ControlUnit.h"
#include "framework/dialogitems/DialogItemUnit.h"
#include "framework/fields/FieldUnit.h"
#include "framework/numberfields/NumberFieldUnit.h"
#include "framework/sliders/SliderUnit.h"
#include "framework/valuesliders/ValueSliderUnit.h"
#include "framework/views/ViewServer.h"
#include "framework/widgets/WidgetUnit.h"
#include "platform/controls/ControlWindows.h"
#include "platform/icons/RIconCache.h"
#include "winsys/control/WindowHost.h"
#include "winsys/gdi/PngWriter.h"

namespace framework_test {
namespace {

// The hooks set in SetUp capture nothing, so the path and the read position live here and not in
// the fixture.
std::vector<ShortPoint> gPath;
size_t gRead = 0;

}  // namespace

void* TEventRecorder::DoEvent(int32_t number, RObject* source, void* data) {
    events.push_back(number);
    sources.push_back(source);
    return RView::DoEvent(number, source, data);
}

REGISTER_CLASS(TEventRecorder)

void SliderTest::SetUp() {
    WindowTest::SetUp();
    RegisterControlClasses();
    InitControlUnit();
    sliderResources = OpenResourceFile(ResourcePath("sliders.rsrc").c_str());
    ASSERT_NE(sliderResources, nullptr);
    programResources_ = OpenResourceFile(VELMORA_DATA_FILE);
    ASSERT_NE(programResources_, nullptr);
    // A lookup starts in the slider file, goes on to the fixture's own resources and ends in the
    // program's data file.
    sliderResources->SetNextFile(resources);
    resources->SetNextFile(programResources_);
    SetCurrentResourceFile(sliderResources);
    InitDialogItemUnit();
    InitFieldUnit();
    InitSliderUnit();
    InitValueSliderUnit();
    InitNumberFieldUnit();
    InitWidgetUnit();
    InitColorUnit();
    RegisterColorAndSliderClasses();
    RegisterValueSliderIcons();
    // The button face, the 3D and the selection colours that the platform shell would set.
    UISettings& settings = GetUISettings();
    settings.colors[0] = settings.colors[1] = {0xC0C0, 0xC0C0, 0xC0C0};
    settings.colors[2] = {0xFFFF, 0xFFFF, 0xFFFF};
    settings.colors[3] = settings.colors[8] = {0x8080, 0x8080, 0x8080};
    settings.colors[6] = {0, 0, 0x8080};
    settings.colors[7] = {0xFFFF, 0xFFFF, 0xFFFF};
    // Copied before a hook is replaced, because TearDown writes this copy back.
    saved = GetFoundationHooks();
    InputHooks& input = GetFoundationHooks().input;
    // Each read moves one point on, and the last point repeats. With three points, the third read
    // returns the last one and sets gRead to 3, after which the button reads as up. A read with an
    // empty path makes at() throw.
    input.getMouseLocation = [](ShortPoint* point) {
        *point = gPath.at(gRead < gPath.size() ? gRead++ : gPath.size() - 1);
    };
    input.isMouseButtonDown = [] { return gRead < gPath.size(); };
    input.pollTabletValue = [] { return uint16_t{0}; };
    input.yieldToThreads = [](int32_t) {};
}

void SliderTest::TearDown() {
    GetFoundationHooks() = saved;
    gPath.clear();
    gRead = 0;
    // Unlinks the chain first, so that it no longer leads to the program file closed below.
    resources->SetNextFile(nullptr);
    WindowTest::TearDown();
    UnregisterControlClasses();
    InitUISettings();
    CloseResourceFile(sliderResources);
    CloseResourceFile(programResources_);
}

TEventRecorder* SliderTest::Build(int16_t templateID, int width, int height) {
    window = MakeNative(NativeWindowSpec::kDocument, {0, 0}, {height, width});
    RView* root = GetViewServer().CreateViews(nullptr, window, templateID, {}, true);
    window->Open();
    // Null when the template's root is of another class, so callers check the result.
    return dynamic_cast<TEventRecorder*>(root);
}

void SliderTest::Drag(RView* view, std::vector<ShortPoint> path, uint16_t clicks) {
    gPath = std::move(path);
    gRead = 0;
    REvent event(nullptr);
    event.kind = kMouseDownEvent;
    event.leftButtonDown = true;
    event.clickCount = clicks;
    RView* root = view->GetRootView();
    LongPoint first;
    // Takes the press point without advancing gRead: tracking reads that same point first.
    root->ScreenToLocal(gPath.front(), &first);
    root->DispatchMouseDown(first, &event, nullptr);
    // Handles what the press has queued before the test looks at the result.
    application.RunQueue();
    gPath.clear();
    gRead = 0;
}

bool SliderTest::Key(RView* view, uint16_t character) {
    REvent event(nullptr);
    event.kind = kKeyDownEvent;
    event.character = character;
    return view->DoKeyEvent(&event);
}

ShortPoint SliderTest::At(RView* view, int h, int v) {
    // LongPoint takes the vertical part first, POINT the horizontal one.
    LongPoint local = {v, h};
    view->LocalToRoot(&local);
    POINT point = {local.h, local.v};
    ClientToScreen(HandleOf(view->GetWindowView()), &point);
    return {static_cast<int16_t>(point.x), static_cast<int16_t>(point.y)};
}

void SliderTest::SavePng(const std::string& name) {
    window->UpdateNow();
    // The surface is looked up by the top-level window, which need not be the handle of the view
    // window itself.
    HWND top = GetAncestor(HandleOf(window), GA_ROOT);
    EXPECT_TRUE(
        WriteSurfacePng((::testing::TempDir() + name + ".png").c_str(), *GetWindowSurface(top)))
        << name;
}

uint32_t SliderTest::MakeCode(const char* code) {
    // The first character lands in the top byte: "LINE" gives 0x4C494E45. The casts to uint8_t
    // keep a negative char from spreading its sign over the higher bytes.
    return static_cast<uint32_t>(static_cast<uint8_t>(code[0])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(code[1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(code[2])) << 8 |
           static_cast<uint8_t>(code[3]);
}

}  // namespace framework_test
