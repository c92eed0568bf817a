/*
 * Builds the environment in which framework tests run without a real desktop, and records what the
 * framework asks of it. SetUp prepares the simulated window system, graphics, class codes,
 * application and resource file; TearDown takes them down in an order that lets views go while the
 * things they refer to still exist. MakeWindow ties a window view to an in-memory native window
 * and enters both in the fixture's lists, which TearDown uses to free them. Commands queued on the
 * application wait until a test calls RunQueue, so the state before and after they run can be
 * checked.
 */
#include "tests/framework/FrameworkTestSupport.h"

#include <algorithm>

#include "foundation/events/REvent.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/objects/ClassRegistry.h"
#include "foundation/objects/RObjectStream.h"
#include "foundation/resources/ResourceChain.h"
#include "framework/drawers/SharedDrawers.h"
#include "framework/views/RIncludeView.h"
#include "framework/views/ViewCodes.h"
#include "framework/views/ViewGlobals.h"
#include "platform/files/Win32FileSpec.h"
#include "platform/icons/RIconCache.h"
#include "platform/palette/ScreenPalette.h"
#include "platform/ports/RGDPort.h"
#include "platform/ports/RWinGDPort.h"
#include "platform/ports/UIFonts.h"
#include "framework/windows/WindowList.h"
#include "platform/shell/RPlatformShell.h"
#include "platform/toolbox/ToolboxInput.h"
#include "winsys/control/WinsysControl.h"
#include "winsys/gdi/SystemPalette.h"

namespace framework_test {

// Calls RView's reader directly, bypassing RWindow, and then takes the four-character identifier.
// The order must match the record, or the following reads shift.
void TestWindow::ReadFields(RObjectStream& stream) {
    RView::ReadFields(stream);
    targetViewIdentifier_ = stream.ReadFourCharCode();
}

// Gives the 15 by 15 square in the bottom right corner: a 100 by 100 window yields {85, 85, 100,
// 100}.
void TestWindow::GetGrowBoxRect(ShortRect* rect) {
    const LongPoint& size = GetSize();
    *rect = {static_cast<int16_t>(size.v - 15), static_cast<int16_t>(size.h - 15),
             static_cast<int16_t>(size.v), static_cast<int16_t>(size.h)};
}

void TestWindow::AttachTo(MemoryNativeWindow* window) {
    // IsShown tests this pointer, so it is set before the attachment and the native window already
    // counts while AttachNativeWindow runs.
    nativeWindow_ = window;
    AttachNativeWindow(window);
}

// Fills the whole extent whatever rect asks for; rect is only noted, so tests can compare the
// requested areas.
void FillView::Draw(const LongRect& rect) {
    drawn.push_back(rect);
    if (journal != nullptr) journal->push_back("view");
    LongRect extent;
    GetExtent(&extent);
    ShortRect area;
    LocalToWindowRect(extent, &area);
    // Multiplying by 0x101 spreads an 8-bit channel over 16 bits, so 0x80 becomes 0x8080 and 0xFF
    // becomes 0xFFFF.
    GetPort()->FillRectWithColor(area, static_cast<uint16_t>((color >> 16 & 0xFF) * 0x101),
                                 static_cast<uint16_t>((color >> 8 & 0xFF) * 0x101),
                                 static_cast<uint16_t>((color & 0xFF) * 0x101));
}

JournalDrawer::JournalDrawer(std::string name, std::vector<std::string>* journal, bool inside,
                             int16_t outset)
    : name_(std::move(name)), journal_(journal), outset_(outset) {
    // A base class member can't stand in the initializer list, so it is assigned here.
    inside_ = inside;
}

void JournalDrawer::Draw(RView*, const LongRect&) {
    journal_->push_back(name_);
}

void JournalDrawer::HiliteChanged(RView*, const LongRect&, uint8_t from, uint8_t to) {
    journal_->push_back(name_ + " " + std::to_string(from) + ">" + std::to_string(to));
}

void JournalDrawer::AddOutset(ShortRect* rect) {
    // A negative inset grows the rectangle: with outset 3, {10, 10, 20, 20} becomes {7, 7, 23,
    // 23}.
    rect->Inset({static_cast<int16_t>(-outset_), static_cast<int16_t>(-outset_)});
}

namespace {

// The tests' shell: the front window is the framework's own answer; everything else that
// would reach the platform raises -3.
class TestShell final : public RPlatformShell {
public:
    TestShell() : RPlatformShell(nullptr) {}
    RNativeWindowOwner* GetFrontWindow() override { return GetActiveProgramWindow(); }
    RNativeWindowOwner* GetTopWindow() override { return GetActiveProgramWindow(); }
};

}  // namespace

TestApplication::TestApplication() : RApplication(new TestShell) {
    target_ = this;
}

TestApplication::~TestApplication() {
    // A null handler matches every item, so commands that never ran are freed with the
    // application.
    RemoveQueuedItemsFor(nullptr);
}

void TestApplication::SetTarget(REventHandler* handler) {
    // Null stands for the application itself, so clearing the target never leaves GetTarget
    // returning null.
    target_ = handler != nullptr ? handler : this;
}

void TestApplication::ClearFocus() {
    RView::ClearFocus();
}

void TestApplication::RemoveWindow(RWindow* window) {
    windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
}

// The queue belongs to the application, so the items taken out of it are freed here.
void TestApplication::RemoveQueuedItemsFor(REventHandler* handler) {
    // Kept items stay in their old order, which RunQueue relies on to run them first in first out.
    std::vector<RCommandBase*> kept;
    for (RCommandBase* item : queue) {
        if (handler == nullptr || item->GetContext() == handler)
            delete item;
        else
            kept.push_back(item);
    }
    queue = kept;
}

bool TestApplication::DoMenuCommand(int32_t number) {
    menuCommands.push_back(number);
    return true;
}

void TestApplication::RemoveDocument(RDocument* document) {
    documents.erase(std::remove(documents.begin(), documents.end(), document), documents.end());
}

RDocument* TestApplication::FindDocumentForFile(RFileSpec* file) {
    for (RDocument* document : documents)
        if (document->HasFile(file)) return document;
    return nullptr;
}

RFileSpec* TestApplication::MakeFileSpec(int32_t) {
    return fileSpecMaker != nullptr ? fileSpecMaker() : new RWinFileSpec;
}

bool TestApplication::ChooseFileToSave(int32_t, RFileSpec* file, PointerList*, uint32_t* type,
                                       RFileDocument*) {
    RString255 suggested;
    file->GetPath(suggested);
    // The question is noted before the answer is looked at, so cancelled dialogs are counted too.
    saveQuestions.emplace_back(suggested.GetBuffer());
    if (saveChoice.empty()) return false;
    file->SetPath(saveChoice.c_str(), false);
    // The type is read only after the chosen path is set, because it depends on that file. On
    // cancel both file and type stay as they were.
    file->GetFileType(*type);
    return true;
}

void TestApplication::GetApplicationName(RString& name) {
    name.AssignNulTerminated("Velmora");
}

void TestApplication::AddRecentFile(RFileSpec* file, uint32_t type) {
    // The specification is owned here once passed in, so callers must not use it afterwards.
    delete file;
    recentTypes.push_back(type);
}

void TestApplication::RunQueue() {
    while (!queue.empty()) {
        RCommandBase* item = queue.front();
        // The item leaves the queue before it runs, so processing may queue or remove others
        // without meeting it again. Items added meanwhile run in the same call.
        queue.erase(queue.begin());
        // A command is freed by its handler once performed, an event by the application's
        // event handling; other items by the queue.
        const bool freedByProcess =
            dynamic_cast<RCommand*>(item) != nullptr || dynamic_cast<REvent*>(item) != nullptr;
        // The item's type was examined beforehand because the item may be gone after this call.
        // The check below then skips FreeOnCompletion on a freed item.
        item->Process();
        if (!freedByProcess && item->FreeOnCompletion()) delete item;
    }
}

void TestDocument::RemoveView(RView* view) {
    views.erase(std::remove(views.begin(), views.end(), view), views.end());
}

void FrameworkTest::SetUp() {
    ResetWinsys();
    // The toolbox keeps the buttons a dispatched press left down; a test starts with none.
    SetLeftButtonDown(false);
    SetRightButtonDown(false);
    UseVirtualClock(1000);
    InitScreenGraphics();
    CreateUIFonts();
    InitDrawerUnit();
    RegisterClassId("RView", MakeCode("view"));
    // Two codes lead to the same class, so templates with either one produce a plain RView.
    RegisterClassId("RView", MakeCode("dflt"));
    RegisterClassId("RIncludeView", MakeCode("inc@"));
    SetApplication(&application);
    resources = OpenResourceFile(ResourcePath("framework.rsrc").c_str());
    // A failed assertion here skips the test body, but TearDown still runs.
    ASSERT_NE(resources, nullptr);
    SetCurrentResourceFile(resources);
}

void FrameworkTest::TearDown() {
    // Views go first, while their native windows, the application and the graphics still exist.
    for (RView* root : roots) delete root;
    roots.clear();
    RView::ClearFocus();
    application.RemoveQueuedItemsFor(nullptr);
    FreeViewGlobals();
    for (MemoryNativeWindow* window : nativeWindows) delete window;
    nativeWindows.clear();
    CloseResourceFile(resources);
    SetApplication(nullptr);
    FreeIconCache();
    FreePortGlobals();
    FreeScreenGraphics();
    // Returns to mode 32 so that a test which chose another one doesn't hand it to the next.
    SetScreenMode(32);
    ResetWinsys();
}

std::string FrameworkTest::ResourcePath(const char* name) {
    return std::string(VELMORA_TEST_RESOURCES) + "/" + name;
}

// Takes width first, while the frame is top, left, bottom, right: MakeWindow(100, 40) gives {0, 0,
// 40, 100}. The fixture owns both objects, and the newest native window is nativeWindows.back().
TestWindow* FrameworkTest::MakeWindow(int width, int height) {
    auto* native = new MemoryNativeWindow(width, height);
    nativeWindows.push_back(native);
    auto* window = new TestWindow;
    // Makes the application the end of the handler chain, where events that no view handles
    // arrive.
    window->SetNextHandler(&application);
    window->SetFrame({0, 0, height, width}, false);
    window->AttachTo(native);
    roots.push_back(window);
    return window;
}

// The view is not entered in roots, so TearDown doesn't delete one made without a superview.
RView* FrameworkTest::MakeView(RView* superview, LongPoint location, LongPoint size,
                               int32_t horizontal, int32_t vertical) {
    auto* view = new RView;
    RView::InitFromValues(view, nullptr, superview, location, size, horizontal, vertical);
    return view;
}

}  // namespace framework_test

using framework_test::TestWindow;
// The using declaration above lets the macro take the plain class name outside the namespace; the
// class is registered under TTestWindow.
REGISTER_CLASS_AS(TestWindow, TTestWindow)
