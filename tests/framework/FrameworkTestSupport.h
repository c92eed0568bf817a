#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/events/RCommand.h"
#include "foundation/failure/Failure.h"
#include "foundation/resources/ResourceFile.h"
#include "framework/application/RApplication.h"
#include "framework/application/RDocument.h"
#include "framework/drawers/RDrawer.h"
#include "framework/windows/RWindow.h"
#include "platform/windows/RNativeWindow.h"
#include "tests/support/framework/MemoryNativeWindow.h"

namespace framework_test {

// The root of a test tree: the window view over a test native window. Its template
// record adds the target identifier after the view's fields.
class TestWindow : public RWindow {
public:
    TestWindow() { spec_.resizable = false; }
    // The native window belongs to the test.
    ~TestWindow() override { nativeWindow_ = nullptr; }
    void ReadFields(RObjectStream& stream) override;
    void GetGrowBoxRect(ShortRect* rect) override;

    void AttachTo(MemoryNativeWindow* window);
    // A window the test keeps without a native window is shown as its view is.
    bool IsShown() override {
        return nativeWindow_ != nullptr ? RWindow::IsShown() : RView::IsShown();
    }
    void SetActive(bool active) { active_ = active; }
    void SetGrowBox(bool growBox) { spec_.resizable = growBox; }
};

// A view whose content is one colour over its whole extent; it notes each drawing.
class FillView : public RView {
public:
    explicit FillView(uint32_t color = 0x0000FF) : color(color) {}
    void Draw(const LongRect& rect) override;

    uint32_t color;
    std::vector<LongRect> drawn;
    std::vector<std::string>* journal = nullptr;  // shared by views and drawers
};

// A drawer that notes what it hears in a journal: "name" for Draw, "name 1>4" for a
// hilite change. An outside one grows its view's area by its outset.
class JournalDrawer : public RDrawer {
public:
    JournalDrawer(std::string name, std::vector<std::string>* journal, bool inside = true,
                  int16_t outset = 0);
    void Draw(RView* view, const LongRect& rect) override;
    void HiliteChanged(RView* view, const LongRect& rect, uint8_t from, uint8_t to) override;
    void AddOutset(ShortRect* rect) override;

private:
    std::string name_;
    std::vector<std::string>* journal_;
    int16_t outset_;
};

// The application behind the framework's application face: it keeps its target, its
// queue and what it was asked.
class TestApplication : public RApplication {
public:
    TestApplication();
    ~TestApplication() override;

    REventHandler* GetTarget() override { return target_; }
    void SetTarget(REventHandler* handler) override;
    void ClearFocus() override;
    void RequestCursorUpdate() override { ++cursorRequests; }
    void AddWindow(RWindow* window) override { windows.push_back(window); }
    void RemoveWindow(RWindow* window) override;
    void InvalidateWindowMenu() override { ++windowMenuInvalidations; }
    void InvalidateMenus() override { ++menuInvalidations; }
    void QueueCommand(RCommandBase* command) override { queue.push_back(command); }
    void RemoveQueuedItemsFor(REventHandler* handler) override;
    bool IsInForeground() override { return true; }
    RWindow* GetStatusBar() override { return nullptr; }
    bool DoMenuCommand(int32_t number) override;
    void AddDocument(RDocument* document) override { documents.push_back(document); }
    void RemoveDocument(RDocument* document) override;
    RDocument* FindDocumentForFile(RFileSpec* file) override;
    RFileSpec* MakeFileSpec(int32_t kind) override;
    bool ChooseFileToSave(int32_t command, RFileSpec* file, PointerList* types, uint32_t* type,
                          RFileDocument* document) override;
    void GetApplicationName(RString& name) override;
    bool IsQuitting() override { return quitting; }
    uint32_t GetMainFileType() override { return 0x54455854; }  // 'TEXT'
    int32_t GetDocumentKindForFile(int32_t kind, RFileSpec*) override { return kind; }
    void AddRecentFile(RFileSpec* file, uint32_t type) override;
    // The tests' resource files have no menu bar.
    void RebuildMenuBar() override {}

    // Runs and frees the queued items, first in first out.
    void RunQueue();

    std::vector<RDocument*> documents;
    // The save dialog's answer: the Win32 path chosen (its type is the file's), or empty
    // to cancel.
    std::string saveChoice;
    // The save dialog's questions: the suggested path of each.
    std::vector<std::string> saveQuestions;
    std::vector<uint32_t> recentTypes;
    bool quitting = false;
    // Makes the file specifications; the platform's own when null.
    RFileSpec* (*fileSpecMaker)() = nullptr;

    std::vector<RCommandBase*> queue;
    std::vector<RWindow*> windows;
    std::vector<int32_t> menuCommands;
    int cursorRequests = 0;
    int windowMenuInvalidations = 0;
    int menuInvalidations = 0;

private:
    REventHandler* target_ = nullptr;
};

// A document that notes its views.
class TestDocument final : public RDocument {
public:
    void AddView(RView* view) override { views.push_back(view); }
    void RemoveView(RView* view) override;
    void SelectionChanged(RObject*) override {}

    std::vector<RView*> views;
};

// Every test starts from an empty desktop with the screen graphics, the UI fonts, the
// drawer unit, the view class codes, the test application and the tests' resource file,
// and ends with all of them gone.
class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static std::string ResourcePath(const char* name);
    // A window view of the size over a native window of the same size.
    TestWindow* MakeWindow(int width, int height);
    // A plain view in code.
    static RView* MakeView(RView* superview, LongPoint location, LongPoint size,
                           int32_t horizontal = RView::kDefaultDeterminer,
                           int32_t vertical = RView::kDefaultDeterminer);

    // Failures that no test expects fail the test instead of passing unnoticed.
    CatchFrame outermost;
    TestApplication application;
    RResourceFile* resources = nullptr;
    std::vector<MemoryNativeWindow*> nativeWindows;
    std::vector<RView*> roots;
};

}  // namespace framework_test
