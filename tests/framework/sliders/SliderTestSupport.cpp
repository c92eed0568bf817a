#include "tests/framework/sliders/SliderTestSupport.h"

#include "foundation/events/REvent.h"
#include "foundation/objects/ClassRegistry.h"
#include "foundation/resources/ResourceChain.h"
#include "framework/sliders/SliderUnit.h"
#include "framework/valuesliders/ValueSliderUnit.h"
#include "framework/views/ViewServer.h"
#include "platform/icons/RIconCache.h"

namespace framework_test {
namespace {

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
    FrameworkTest::SetUp();
    sliderResources = OpenResourceFile(ResourcePath("sliders.rsrc").c_str());
    ASSERT_NE(sliderResources, nullptr);
    sliderResources->SetNextFile(resources);
    SetCurrentResourceFile(sliderResources);
    InitSliderUnit();
    InitValueSliderUnit();
    RegisterColorAndSliderClasses();
    RegisterValueSliderIcons();
    saved = GetFoundationHooks();
    InputHooks& input = GetFoundationHooks().input;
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
    FrameworkTest::TearDown();
    CloseResourceFile(sliderResources);
}

TEventRecorder* SliderTest::Build(int16_t templateID, int width, int height) {
    window = MakeWindow(width, height);
    RView* root = GetViewServer().CreateViews(nullptr, window, templateID, {}, true);
    return dynamic_cast<TEventRecorder*>(root);
}

void SliderTest::Drag(RView* view, std::vector<ShortPoint> path, uint16_t clicks) {
    gPath = std::move(path);
    gRead = 0;
    REvent event(nullptr);
    event.kind = kMouseDownEvent;
    event.leftButtonDown = true;
    event.clickCount = clicks;
    const ShortPoint first = gPath.front();
    view->GetRootView()->DispatchMouseDown({first.v, first.h}, &event, nullptr);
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
    LongPoint point = {v, h};
    view->LocalToRoot(&point);
    return {static_cast<int16_t>(point.h), static_cast<int16_t>(point.v)};
}

void SliderTest::SavePng(const std::string& name) {
    window->DrawAll({0, 0, window->GetSize().v, window->GetSize().h});
    nativeWindows.back()->WritePng(::testing::TempDir() + name + ".png");
}

uint32_t SliderTest::MakeCode(const char* code) {
    return static_cast<uint32_t>(static_cast<uint8_t>(code[0])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(code[1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(code[2])) << 8 |
           static_cast<uint8_t>(code[3]);
}

}  // namespace framework_test
