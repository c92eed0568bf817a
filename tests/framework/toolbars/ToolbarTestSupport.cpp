/*
 * Replaces the mouse with a script and gives the application a target that can refuse, so that a
 * tracking loop runs to its end without a user. SetUp opens the toolbars' resources, makes the
 * window and installs the input hooks. Press then fills gSteps and gMouse and dispatches the mouse
 * down; as the tracker yields, NextStep moves gMouse on, and the hooks for location and button
 * read it.
 */
#include "tests/framework/toolbars/ToolbarTestSupport.h"

#include "foundation/events/REvent.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/resources/ResourceChain.h"
#include "framework/toolbars/ToolbarList.h"
#include "winsys/control/WinsysControl.h"

namespace toolbar_test {

namespace {

// The script and the mouse are kept at file level because the input hooks are plain functions that
// cannot capture the fixture.
std::deque<MouseStep> gSteps;
MouseStep gMouse;

// An exhausted script reads as a released button, so a loop that goes on yielding can still end.
// Otherwise the clock moves by the step's own wait as the step is taken.
void NextStep(int32_t) {
    if (gSteps.empty()) {
        gMouse.down = false;
        return;
    }
    gMouse = gSteps.front();
    gSteps.pop_front();
    AdvanceClock(gMouse.advance);
}

}  // namespace

// The pair is noted before the answer is given, so refused proposals are recorded too. The data
// must point to the proposed command as an int16_t.
bool ToolTarget::AskNext(int32_t question, void* data) {
    asked.emplace_back(GetCurrentToolCommand(), *static_cast<int16_t*>(data));
    static_cast<void>(question);
    if (answer == Answer::RefuseSilently) RaiseFailure(kFailUserCancelled, kSilentCancelMessage);
    return answer == Answer::Allow;
}

// The click is counted before a silent refusal raises its failure. A plain Refuse has no effect
// here; it works through AskNext.
void* ToolTarget::HandleEvent(int32_t number, RObject* source, void* data) {
    if (number == TToolbarView::kToolChangeEvent) {
        ++toolClicks;
        if (answer == Answer::RefuseSilently)
            RaiseFailure(kFailUserCancelled, kSilentCancelMessage);
        return nullptr;
    }
    return REventHandler::HandleEvent(number, source, data);
}

void ToolbarTest::SetUp() {
    FrameworkTest::SetUp();
    toolbars = OpenResourceFile(ResourcePath("toolbars.rsrc").c_str());
    ASSERT_NE(toolbars, nullptr);
    // The framework's file behind it gives the default colours.
    toolbars->SetNextFile(resources);
    SetCurrentResourceFile(toolbars);
    window = MakeWindow(320, 120);
    native = nativeWindows.back();
    application.SetTarget(&target);
    InputHooks& input = GetFoundationHooks().input;
    input.yieldToThreads = NextStep;
    input.getMouseLocation = [](ShortPoint* point) { *point = {gMouse.h, gMouse.v}; };
    input.isMouseButtonDown = [] { return gMouse.down; };
}

void ToolbarTest::TearDown() {
    // The target is a member of this fixture, so the application must let go of it before the
    // fixture is destroyed.
    application.SetTarget(nullptr);
    gSteps.clear();
    FrameworkTest::TearDown();
    CloseResourceFile(toolbars);
}

void ToolbarTest::Press(TToolbarView* toolbar, int16_t h, int16_t v, std::vector<MouseStep> steps) {
    gMouse = {h, v, true, 0};
    gSteps.assign(steps.begin(), steps.end());
    // The script ends with a release where the last step left the mouse, or at the press itself
    // when there are no steps.
    gSteps.push_back(
        {steps.empty() ? h : steps.back().h, steps.empty() ? v : steps.back().v, false, 0});
    // The window point is packed with v in the upper 16 bits and h in the lower: v 20 and h 10
    // give 0x0014000A. The cast of h to 16 unsigned bits keeps a negative h from overwriting v.
    LongPoint local{v, h};
    toolbar->WindowToLocalPoint(
        static_cast<int32_t>(static_cast<uint32_t>(v) << 16 | static_cast<uint16_t>(h)), &local);
    REvent event(nullptr);
    event.kind = kMouseDownEvent;
    // Commands that the click posted are run here, so a test can check their effect as soon as
    // Press returns.
    if (toolbar->DispatchMouseDown(local, &event, nullptr)) application.RunQueue();
}

}  // namespace toolbar_test
