#pragma once
#include <deque>
#include <vector>

#include "foundation/events/REventHandler.h"
#include "framework/toolbars/TToolbarView.h"
#include "tests/framework/FrameworkTestSupport.h"

namespace toolbar_test {

inline constexpr int16_t kMove = 9401;
inline constexpr int16_t kRotate = 9402;
inline constexpr int16_t kScale = 9403;
inline constexpr int16_t kZoom = 9404;
inline constexpr int16_t kPan = 9405;
inline constexpr int16_t kText = 9406;
inline constexpr int16_t kSaveButton = 9410;
inline constexpr int16_t kUndoButton = 9411;
inline constexpr int16_t kCommandSave = 30;
inline constexpr int16_t kCommandUndo = 40;

// The mouse as a tracker sees it for one turn of its loop, and the milliseconds that pass
// before that turn.
struct MouseStep {
    int16_t h = 0;
    int16_t v = 0;
    bool down = true;
    uint32_t advance = 0;
};

// The application's target in the toolbar tests: it notes the questions about tool
// changes and the menu commands, and refuses as it is told.
class ToolTarget : public REventHandler {
public:
    bool AskNext(int32_t question, void* data) override;
    void* HandleEvent(int32_t number, RObject* source, void* data) override;
    bool DoMenuCommand(int32_t number) override {
        commands.push_back(number);
        return true;
    }

    enum class Answer { Allow, Refuse, RefuseSilently };
    Answer answer = Answer::Allow;
    // The current tool while each question was asked, and the proposal.
    std::vector<std::pair<int16_t, int16_t>> asked;
    std::vector<int32_t> commands;
    int toolClicks = 0;
};

// The framework's fixture over the toolbars' resource file, with the mouse driven by a
// script of steps, one step a turn of a tracking loop.
class ToolbarTest : public framework_test::FrameworkTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A global toolbar (local when asked) built in code from 'TBAR' id and laid out in a row.
    template <typename Toolbar = TToolbarView>
    Toolbar* AddToolbar(RView* parent, int16_t id, LongPoint location) {
        auto* toolbar = new Toolbar;
        RView::InitFromValues(toolbar, nullptr, parent, location, {21, 300}, RView::kStoredLength,
                              RView::kStoredLength);
        toolbar->SetIdentifier(static_cast<uint32_t>(id));
        toolbar->FinishCreate(nullptr);
        toolbar->FitToOrientation(2);
        return toolbar;
    }
    // Presses at the window point, runs the tracker over the steps, and releases.
    void Press(TToolbarView* toolbar, int16_t h, int16_t v, std::vector<MouseStep> steps = {});
    static LongPoint CentreOf(const ToolRecord& tool) {
        return {(tool.frame.top + tool.frame.bottom) / 2, (tool.frame.left + tool.frame.right) / 2};
    }
    static ToolRecord& ToolAt(TToolbarView* toolbar, size_t group, size_t index) {
        return const_cast<ToolRecord&>(toolbar->GetGroups().at(group).at(index));
    }

    framework_test::TestWindow* window = nullptr;
    MemoryNativeWindow* native = nullptr;
    RResourceFile* toolbars = nullptr;
    ToolTarget target;
};

}  // namespace toolbar_test
