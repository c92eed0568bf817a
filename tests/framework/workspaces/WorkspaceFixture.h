#pragma once
#include <functional>
#include <string>
#include <vector>

#include "framework/workspaces/RWorkspaceManager.h"
#include "tests/framework/FrameworkTestSupport.h"

namespace workspace_test {

// A window in code that keeps its placement and visibility to itself, with a piece of
// workspace state of its own ('levl').
class ScriptedWindow : public RWindow {
public:
    ScriptedWindow(uint32_t type, RDocument* document, ShortRect frame, bool shown, bool saved);
    ~ScriptedWindow() override;

    void GetPlacement(NativeWindowSpec* placement) override;
    void SetPlacement(const NativeWindowSpec& placement) override;
    bool IsShown() override { return shown; }
    void Open() override { shown = true; }
    void Show(bool show, bool) override { shown = show; }
    void WriteWorkspaceState(RStream& stream) override;
    void ReadWorkspaceState(RStream& stream) override;

    ShortRect frame;
    bool shown;
    int32_t level = 0;
    int placements = 0;
};

// The frame of the program and the windows it makes when asked, all scripted.
class ScriptedApplication : public framework_test::TestApplication {
public:
    void GetDefaultFrame(ShortRect* rect) override { *rect = ShortRect{0, 0, 600, 800}; }
    void GetFrameRect(ShortRect* rect) override { *rect = frame; }
    void SetFrameRect(const ShortRect& rect, bool) override {
        frame = rect;
        ++frameMoves;
    }
    void SetFrameShowState(int16_t state) override { frameState = state; }
    int16_t GetFrameShowState() override { return frameState; }
    RWindow* GetFrontWindow() override { return front; }
    RWindow* MakeWindowByKind(int16_t kind, RDocument*, RWorkspaceWindow* record, bool*,
                              PointerList*) override;

    ShortRect frame{20, 30, 420, 630};
    int16_t frameState = NativeWindowSpec::kNormal;
    int frameMoves = 0;
    RWindow* front = nullptr;
    // Asked for: kind and type; made answers the window to hand back (null for none).
    std::vector<std::pair<int16_t, uint32_t>> asked;
    RWindow* made = nullptr;
};

// A document that allows the workspace command or not.
class WorkspaceDocument final : public RDocument {
public:
    void AddView(RView*) override {}
    void RemoveView(RView*) override {}
    void SelectionChanged(RObject*) override {}
    bool IsCommandAllowed(int32_t number) override {
        return number == RWorkspaceManager::kWorkspaceCommand ? allowsWorkspace : false;
    }
    bool allowsWorkspace = true;
};

class WorkspaceTest : public framework_test::FrameworkTest {
protected:
    void SetUp() override;
    void TearDown() override;

    ScriptedWindow* AddWindow(const char* type, RDocument* document, ShortRect frame,
                              bool shown = true, bool saved = true);
    WorkspaceDocument* AddDocument();
    // Makes the program's data file current for the rest of the test.
    void UseDataFile();
    // What the writer puts into a memory stream.
    static std::string Written(const std::function<void(RStream&)>& write);
    // Reads the text into the manager's user list ('wkmg' section, from its "{").
    static void ReadUserSection(RWorkspaceManager& manager, const std::string& text);

    ScriptedApplication app;
    RWorkspaceManager manager;
    std::vector<ScriptedWindow*> windows;
    std::vector<WorkspaceDocument*> documents;
    RResourceFile* data = nullptr;
};

uint32_t Code(const char* text);

}  // namespace workspace_test
