/*
 * Sets up window tests that open their windows from resource templates, and offers helpers to
 * watch events, catch failure codes, fake key input and collect queued alerts. SetUp registers the
 * control classes, runs the unit initialisers and fixes some UI colours before it makes the
 * resource file current; OpenTemplate builds on that. TearDown takes the file out of use and
 * resets the settings.
 */
#include "tests/framework/TemplateWindowSupport.h"

#include <optional>

#include "foundation/failure/Failure.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/utilities/UISettings.h"
#include "framework/buttons/DrawnButtonUnit.h"
#include "framework/controls/ControlUnit.h"
#include "framework/dialogitems/DialogItemUnit.h"
#include "framework/fields/FieldUnit.h"
#include "framework/fields/REditText.h"
#include "framework/scrollviews/ScrollViewUnit.h"
#include "framework/tabs/TabViewUnit.h"
#include "platform/controls/ControlWindows.h"
#include "winsys/api/WinMessages.h"
#include "winsys/control/WindowHost.h"
#include "winsys/gdi/PngWriter.h"

namespace framework_test {

// The old next handler is saved before the view is pointed at the spy, so the chain runs view,
// spy, old handler. The view must outlive the spy, and two spies on one view must go in reverse
// order, since the destructor puts back what it saved.
EventSpy::EventSpy(RView* view) : view_(view), next_(view->GetNextHandler()) {
    SetNextHandler(next_);
    view->SetNextHandler(this);
}

EventSpy::~EventSpy() {
    view_->SetNextHandler(next_);
}

void* EventSpy::DoEvent(int32_t number, RObject* source, void* data) {
    events.push_back(number);
    return REventHandler::DoEvent(number, source, data);
}

void EventSpy::QueueCommand(RCommandBase* command) {
    next_->QueueCommand(command);
}

// A failure raised with code 0 reads the same as no failure.
int16_t FailureOf(const std::function<void()>& body) {
    std::optional<CaughtFailure> failure = CatchFailure(body);
    return failure ? failure->code : int16_t{0};
}

TypedKey::TypedKey(uint16_t character, bool command, bool shift) {
    event.kind = kKeyDownEvent;
    event.character = character;
    event.commandKeyDown = command;
    event.shiftKeyDown = shift;
    event.nativeMessage.message = WM_CHAR;
    event.nativeMessage.wParam = character;
}

void TemplateWindowTest::SetUp() {
    WindowTest::SetUp();
    RegisterControlClasses();
    InitControlUnit();
    InitDialogItemUnit();
    InitFieldUnit();
    InitDrawnButtonUnit();
    InitScrollViewUnit();
    InitTabViewUnit();
    UISettings& settings = GetUISettings();
    settings.controlsTakeFocus = 1;
    settings.colors[0] = settings.colors[1] = {0xC0C0, 0xC0C0, 0xC0C0};
    settings.colors[6] = {0, 0, 0x8000};
    settings.colors[7] = {0xFFFF, 0xFFFF, 0xFFFF};
    previousResources = GetCurrentResourceFile();
    resources = OpenResourceFile(ResourcePath(resourceName_).c_str());
    ASSERT_NE(resources, nullptr);
    // The fields read their problem texts from the current chain.
    resources->SetNextFile(previousResources);
    SetCurrentResourceFile(resources);
}

void TemplateWindowTest::TearDown() {
    // The current file is switched back before the resource file is closed, so the current chain
    // does not start at a closed file.
    SetCurrentResourceFile(previousResources);
    CloseResourceFile(resources);
    InitUISettings();
    WindowTest::TearDown();
    UnregisterControlClasses();
}

RWindow* TemplateWindowTest::OpenTemplate(int16_t id) {
    RWindow* window = GetViewServer().CreateViewsByIDFromFile(resources, id, nullptr);
    windows.push_back(window);
    window->Open();
    window->UpdateNow();
    return window;
}

uint32_t TemplateWindowTest::Code(const char* text) {
    // Needs four characters, short codes padded with blanks: "ok  " gives 0x6F6B2020. The uint8_t
    // casts keep characters from 0x80 up from sign-extending over the higher bytes.
    return static_cast<uint32_t>(static_cast<uint8_t>(text[0])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 8 |
           static_cast<uint8_t>(text[3]);
}

void TemplateWindowTest::Snapshot(RWindow* window, const std::string& name) {
    window->UpdateNow();
    HWND top = GetAncestor(HandleOf(window), GA_ROOT);
    EXPECT_TRUE(
        WriteSurfacePng((testing::TempDir() + name + ".png").c_str(), *GetWindowSurface(top)))
        << name;
}

std::vector<std::string> TemplateWindowTest::TakeProblemAlerts() {
    std::vector<std::string> texts;
    auto& queue = application.queue;
    for (auto it = queue.begin(); it != queue.end();) {
        auto* alert = dynamic_cast<RProblemAlertCommand*>(*it);
        if (alert == nullptr) {
            ++it;
            continue;
        }
        EXPECT_EQ(alert->GetNumber(), REditText::kProblemAlertCommand);
        texts.push_back(alert->GetText());
        // The queue holds plain pointers, so the command is deleted here, and erase yields the
        // position to go on from.
        delete alert;
        it = queue.erase(it);
    }
    return texts;
}

}  // namespace framework_test
