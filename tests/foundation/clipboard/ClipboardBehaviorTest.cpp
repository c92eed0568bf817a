/*
 * Drives an RClipboardBehavior through its hooks and checks what comes out: how often the system
 * clipboard is emptied, which failures are reported, which changes are announced and when the
 * window shows. The hook lambdas capture nothing, so they record into file-level or static
 * variables, and SetUp clears the shared counters before each test. The fixture installs the
 * platform clipboard and failure hooks before it builds the behaviour; a test that needs foreign
 * content or a window adds its own hook before the call that uses it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/clipboard/RClipboardBehavior.h"
#include "foundation/clipboard/RClipboardItem.h"
#include "foundation/clipboard/RClipboardWindow.h"
#include "foundation/clipboard/RPlatformClipboard.h"
#include "foundation/failure/Failure.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/menus/MenuSet.h"
#include "tests/support/foundation/MenuTestSupport.h"

namespace {

constexpr uint32_t kShapes = 0x53484150;  // 'SHAP'
constexpr uint32_t kText = 0x54455854;    // 'TEXT'

int clears = 0;
// Code and message of each failure passed to the reportFailure hook, oldest first.
std::vector<std::pair<int16_t, int32_t>> reported;

// Counts how often the system clipboard is emptied.
class CountingClipboard : public RPlatformClipboard {
public:
    void Clear() override { ++clears; }
    bool IsAvailable() override { return true; }
    bool HasData(uint32_t) override { return false; }
    void GetPreferredType(uint32_t* type) override { *type = 0; }
    void PutData(uint32_t, const void*, int32_t) override {}
    void GetData(uint32_t, void** data, int32_t* size) override { *data = nullptr, *size = 0; }
    void ReleaseData() override {}
    void RegisterType(uint32_t, const char*) override {}
};

// An item whose export fails the first `failures` times.
class FlakyItem : public RClipboardItem {
public:
    // The message goes to RaiseFailure unchanged; with 0 the item names no message of its own, and
    // the report then carries one chosen elsewhere.
    FlakyItem(int failures, int32_t message)
        : RClipboardItem(kShapes), failures_(failures), message_(message) {}
    void Export(bool) override {
        ++exports;
        // Counted before the raise, so `exports` includes failed attempts. With failures_ at 2 the
        // first two calls see 2 and 1 and raise, and the third sees 0 and returns normally.
        if (failures_-- > 0) RaiseFailure(-36, message_);
    }
    int exports = 0;

private:
    int failures_;
    int32_t message_;
};

// An item for the system clipboard's content whose import fails once.
class ForeignItem : public RClipboardItem {
public:
    ForeignItem() : RClipboardItem(kText) {}
    void Import() override {
        ++imports;
        if (imports == 1) RaiseFailure(-108);
    }
    int imports = 0;
};
// Set by the itemForPlatformContent hook, so the test can inspect the item the behaviour obtained.
ForeignItem* foreign = nullptr;

class FakeWindow : public RClipboardWindow {
public:
    RViewInterface* GetEmptyView() override { return nullptr; }
    // Counts calls whether or not the window is open.
    void ShowItemView(RViewInterface*) override { ++showings; }
    bool IsShown() override { return shown; }
    void Open() override { shown = true; }
    void Close() override { shown = false; }
    bool shown = false;
    int showings = 0;
};

class ClipboardBehaviorTest : public test_support::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        RMenuBar::AddMenusFromMenuBarResource(Main(), 128, 10000);
        RString255 paste("Paste");
        // Gives the paste command a menu item, whose enabled state the paste test sets and reads
        // back.
        Main().InsertMenuItem(3, paste, 9, RClipboardBehavior::kPasteCommand, false);
        // These variables outlive the fixture, so counts from an earlier test would otherwise leak
        // into this one.
        clears = 0;
        reported.clear();
        auto& hooks = GetFoundationHooks();
        hooks.clipboard.newPlatformClipboard = []() -> RPlatformClipboard* {
            return new CountingClipboard;
        };
        hooks.application.reportFailure = [](int16_t code, int32_t message) {
            reported.emplace_back(code, message);
        };
        // Built after the hooks are set, so that it gets the counting clipboard whenever it asks
        // for one.
        behavior_ = new RClipboardBehavior;
    }
    void TearDown() override {
        // Deleted before the base class tears down, so the menus still exist while the destructor
        // runs.
        delete behavior_;
        MenuFixture::TearDown();
    }
    RClipboardBehavior* behavior_ = nullptr;
};

// The count follows items, not switches: leaving twice with the first item gives 1, and leaving
// with a fresh item gives 2.
TEST_F(ClipboardBehaviorTest, TheSystemClipboardIsEmptiedOncePerItem) {
    behavior_->SetClipboardItem(new RClipboardItem(kShapes), 7, false);
    EXPECT_EQ(behavior_->GetKind(), 7);
    behavior_->ApplicationActivated(false, true);
    behavior_->ApplicationActivated(true, true);
    behavior_->ApplicationActivated(false, true);
    EXPECT_EQ(clears, 1);
    behavior_->ApplicationActivated(false, false);  // not a real switch
    behavior_->SetClipboardItem(new RClipboardItem(kText), 0, false);
    behavior_->ApplicationActivated(false, true);
    EXPECT_EQ(clears, 2);
    // An external item stands for what is already on the system clipboard.
    behavior_->SetClipboardItem(new RClipboardItem(kText), 0, true);
    behavior_->ApplicationActivated(false, true);
    EXPECT_EQ(clears, 2);
}

TEST_F(ClipboardBehaviorTest, PasteIsEnabledForTheCurrentItemsType) {
    struct Case {
        bool withItem;
        uint32_t asked;
        bool onlyEnable;
        bool enabledBefore;
        bool available;
        bool enabledAfter;
    };
    // The rows cover a matching type, a mismatch that disables, the same mismatch when only
    // enabling is allowed, and an empty clipboard.
    const Case cases[] = {
        {true, kShapes, false, false, true, true},
        {true, kText, false, true, false, false},
        {true, kText, true, true, false, true},  // only enable: left as it was
        {false, kShapes, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.withItem << " " << c.asked << " " << c.onlyEnable);
        behavior_->SetClipboardItem(c.withItem ? new RClipboardItem(kShapes) : nullptr, 0, false);
        // Where a change is expected, the command starts in the opposite state, so a call that did
        // nothing would fail the row.
        EnableCommand(RClipboardBehavior::kPasteCommand, c.enabledBefore);
        behavior_->EnablePasteForType(c.asked, c.onlyEnable);
        EXPECT_EQ(behavior_->IsPasteAvailable(), c.available);
        EXPECT_EQ(IsCommandEnabled(RClipboardBehavior::kPasteCommand), c.enabledAfter);
        if (c.available) {
            EXPECT_EQ(behavior_->GetPasteType(), c.asked);
        }
    }
}

TEST_F(ClipboardBehaviorTest, AFailedExportIsReportedAndTriedAgain) {
    auto item = new FlakyItem(2, 0);
    behavior_->SetClipboardItem(item, 0, false);
    behavior_->ExportClipboard(true);
    behavior_->ExportClipboard(true);
    ASSERT_EQ(reported.size(), 2u);
    // The item raised with message 0, and the report shows 0x82000B in its place; the item further
    // down that brings 1234 keeps it.
    EXPECT_EQ(reported[0], std::make_pair(int16_t(-36), int32_t(0x82000B)));
    behavior_->ExportClipboard(true);
    behavior_->ExportClipboard(true);  // exported: nothing more to do
    // Four requests make three attempts: two fail, the third works and the fourth finds the item
    // already exported.
    EXPECT_EQ(item->exports, 3);
    EXPECT_EQ(reported.size(), 2u);
    // Each attempt empties the clipboard first, failed ones included, so three attempts give 3.
    EXPECT_EQ(clears, 3);
    behavior_->ApplicationActivated(false, true);  // prepared by the export
    EXPECT_EQ(clears, 3);

    auto named = new FlakyItem(1, 1234);
    behavior_->SetClipboardItem(named, 0, false);
    behavior_->ExportClipboard(false);
    EXPECT_EQ(reported.back(), std::make_pair(int16_t(-36), int32_t(1234)));
}

TEST_F(ClipboardBehaviorTest, ForeignContentBecomesAnExternalItemImportedOnFirstUse) {
    std::vector<int32_t> changes;
    // A lambda without captures cannot name the local vector, but it can use a static pointer to
    // it.
    static std::vector<int32_t>* announced;
    announced = &changes;
    auto& hooks = GetFoundationHooks().clipboard;
    hooks.announceChange = [](int32_t change) { announced->push_back(change); };
    hooks.itemForPlatformContent = []() -> RClipboardItem* { return foreign = new ForeignItem; };

    behavior_->ApplicationActivated(true, true);
    EXPECT_EQ(changes, std::vector<int32_t>{30});
    ForeignItem* item = foreign;
    EXPECT_EQ(behavior_->GetClipboardItem(), item);
    // The failed import is reported, yet the item is still handed out. A later request tries
    // again, and once that works no further import happens, which leaves the count at 2.
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], std::make_pair(int16_t(-108), int32_t(0x82000A)));
    EXPECT_EQ(behavior_->GetClipboardItem(), item);
    EXPECT_EQ(behavior_->GetClipboardItem(), item);
    EXPECT_EQ(item->imports, 2) << "imported once it worked";
    behavior_->ExportClipboard(true);  // external: nothing to export
    behavior_->ApplicationActivated(false, true);
    EXPECT_EQ(clears, 0);
    // Taking up the foreign content announces 30, and leaving the application adds 29.
    EXPECT_EQ(changes, (std::vector<int32_t>{30, 29}));
}

TEST_F(ClipboardBehaviorTest, TheShowCommandTogglesTheWindow) {
    // The behaviour owns the window it built.
    static FakeWindow* made;
    GetFoundationHooks().clipboard.createClipboardWindow = []() -> RClipboardWindow* {
        // Keeps the address in a static so the test can watch the window the behaviour received.
        return made = new FakeWindow;
    };
    behavior_->CreateClipboardWindow();
    FakeWindow& window = *made;
    behavior_->SetClipboardItem(new RClipboardItem(kShapes), 0, false);
    // The new item is passed to the window although it has not been opened yet.
    EXPECT_EQ(window.showings, 1);
    // The same command opens a hidden window and closes a shown one, and answers true both times
    // because it was handled.
    EXPECT_TRUE(behavior_->HandleMenuCommand(RClipboardBehavior::kShowClipboardCommand));
    EXPECT_TRUE(window.shown);
    EXPECT_TRUE(behavior_->HandleMenuCommand(RClipboardBehavior::kShowClipboardCommand));
    EXPECT_FALSE(window.shown);
}

}  // namespace
