#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/events/REvent.h"
#include "foundation/events/REventHandler.h"
#include "framework/views/RView.h"
#include "tests/framework/windows/WindowFixture.h"

namespace framework_test {

// Put between a view and its next handler: notes the events that pass and hands on the
// rest of what the chain carries.
class EventSpy : public REventHandler {
public:
    explicit EventSpy(RView* view);
    ~EventSpy() override;
    void* DoEvent(int32_t number, RObject* source, void* data) override;
    void QueueCommand(RCommandBase* command) override;

    std::vector<int32_t> events;

private:
    RView* view_;
    REventHandler* next_;
};

// The code of the failure the body raised, 0 when it raised none.
int16_t FailureOf(const std::function<void()>& body);

// A key typed as the platform delivers it.
struct TypedKey {
    explicit TypedKey(uint16_t character, bool command = false, bool shift = false);
    REvent event{nullptr};
};

// A window test whose templates and texts come from one resource file, current for the test.
class TemplateWindowTest : public WindowTest {
protected:
    explicit TemplateWindowTest(const char* resourceName = "fields.rsrc")
        : resourceName_(resourceName) {}
    void SetUp() override;
    void TearDown() override;
    // The window of the template, open; freed at the end.
    RWindow* OpenTemplate(int16_t id);
    static uint32_t Code(const char* text);
    template <typename View>
    static View* Item(RView* root, const char* code) {
        auto* view = dynamic_cast<View*>(root->FindSubview(Code(code)));
        EXPECT_NE(view, nullptr) << code;
        return view;
    }
    // The window's picture, for a look at each step.
    static void Snapshot(RWindow* window, const std::string& name);
    // The problem texts of the queued alert commands, which are dropped.
    std::vector<std::string> TakeProblemAlerts();

    RResourceFile* resources = nullptr;
    RResourceFile* previousResources = nullptr;

private:
    const char* resourceName_;
};

}  // namespace framework_test
