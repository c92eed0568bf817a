/*
 * Drives a file selection through its public calls, with in-memory file specs in place of a disk
 * and a factory function that can accept, refuse or fail. AddFile makes a spec through the
 * newFileSpec hook, passes it to MakeItem and lists the item that comes back. Failures go to the
 * reportSelectionFailure hook and the caller gets null. The hooks and the three globals below are
 * shared by the tests, so SetUp installs the file hooks again before each one. The last test
 * covers the skip-all flag of find requests, which is global too.
 */
#include <gtest/gtest.h>

#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureAlert.h"
#include "foundation/files/FileRequests.h"
#include "foundation/files/FileSelection.h"
#include "foundation/hooks/FoundationHooks.h"
#include "tests/support/foundation/FileSpecTestSupport.h"
#include "tests/support/foundation/StringTestSupport.h"

using test_support::MemoryFileSpec;

namespace {

// Run and Cancel are empty because the tests add paths directly and no dialog is ever shown.
class TestSelection : public RFileSelection {
public:
    using RFileSelection::RFileSelection;
    void Run() override {}
    void Cancel() override {}
};

// Written by the hooks and by MakeItem, read by the tests. SetUp resets the first two only, so
// gLastPlainChoice means something only after an AddFile that got as far as MakeItem.
int16_t gReportedCode = 0;
bool gOptionDown = false;
bool gLastPlainChoice = false;

// The item factory handed to each selection, with three outcomes: non-null userData raises -36,
// the name refused.txt answers null, and other names give a new item. The choice flag is stored
// first, so it is recorded even when the call then fails.
RNamedFileItem* MakeItem(RFileSpec* file, bool plainChoice, void* userData) {
    gLastPlainChoice = plainChoice;
    RString255 name;
    file->GetName(name);
    if (userData != nullptr) RaiseFailure(-36, 0);
    if (std::strcmp(name.GetBuffer(), "refused.txt") == 0) return nullptr;
    return new RNamedFileItem(name.GetBuffer(), file);
}

class FileSelection : public ::testing::Test {
protected:
    void SetUp() override {
        gReportedCode = 0;
        gOptionDown = false;
        FileHooks& files = GetFoundationHooks().files;
        files.newFileSpec = []() -> RFileSpec* { return new MemoryFileSpec; };
        // The lambdas capture nothing and reach the test through globals.
        files.reportSelectionFailure = [](int16_t code, int32_t) { gReportedCode = code; };
        files.isOptionKeyDown = [] { return gOptionDown; };
    }
};

}  // namespace

TEST_F(FileSelection, AddsEachPathOnceIgnoringCase) {
    TestSelection selection(nullptr, nullptr, MakeItem, false);
    RNamedFileItem* item = selection.AddFile("c:\\Work\\A.txt");
    ASSERT_NE(item, nullptr);
    EXPECT_STREQ(item->GetName().GetBuffer(), "A.txt");
    EXPECT_TRUE(gLastPlainChoice);
    // Differs from the first path only in case, so it counts as the same file and is not added.
    EXPECT_EQ(selection.AddFile("C:\\WORK\\a.TXT"), nullptr);
    EXPECT_TRUE(selection.ContainsPath("c:\\work\\a.txt"));
    // One character short of a listed path: a prefix is no match.
    EXPECT_FALSE(selection.ContainsPath("c:\\work\\a.tx"));

    selection.SetAllowDuplicates(true);
    gOptionDown = true;
    EXPECT_NE(selection.AddFile("C:\\WORK\\a.TXT"), nullptr);
    // With the option key down the factory is told that this is not a plain choice.
    EXPECT_FALSE(gLastPlainChoice);
    EXPECT_EQ(selection.GetItems()->Count(), 2);
    selection.DeleteAllItems();
    EXPECT_EQ(selection.GetItems()->Count(), 0);
}

TEST_F(FileSelection, RefusalsAndFailuresAddNothing) {
    // Only the address matters: non-null user data makes MakeItem raise.
    int marker = 0;
    TestSelection failing(nullptr, &marker, MakeItem, false);
    EXPECT_EQ(failing.AddFile("c:\\a.txt"), nullptr);
    EXPECT_EQ(gReportedCode, -36);
    EXPECT_EQ(failing.GetItems()->Count(), 0);

    TestSelection refusing(nullptr, nullptr, MakeItem, false);
    EXPECT_EQ(refusing.AddFile("c:\\refused.txt"), nullptr);
    EXPECT_EQ(refusing.GetItems()->Count(), 0);
}

TEST_F(FileSelection, WithoutAReporterFailuresGoToTheFailureAlert) {
    GetFoundationHooks().files.reportSelectionFailure = ShowFailureAlert;
    // SetUp renews the file hooks but not the alert hooks, so this test has to put them back
    // itself. The checks before the restore are non-fatal, so it is reached even when they fail.
    AlertHooks saved = GetFoundationHooks().alerts;
    // Static storage lets the lambda below use the variable without a capture. The separate
    // assignment resets it on each run, which a static initializer would not.
    static int16_t sShownAlert;
    sShownAlert = 0;
    GetFoundationHooks().alerts.showAlertWithParams =
        [](int16_t id, std::string_view, std::string_view, std::string_view, bool) -> int16_t {
        sShownAlert = id;
        return 1;
    };
    // Far from any earlier report, so that this one is not taken for a repeat.
    GetFoundationHooks().alerts.readTickCount = [] { return 0x40000000u; };
    int marker = 0;
    TestSelection failing(nullptr, &marker, MakeItem, false);
    EXPECT_EQ(failing.AddFile("c:\\a.txt"), nullptr);
    GetFoundationHooks().alerts = saved;
    EXPECT_NE(sShownAlert, 0);
    EXPECT_EQ(failing.GetItems()->Count(), 0);
}

TEST_F(FileSelection, RemovingItems) {
    TestSelection selection(nullptr, nullptr, MakeItem, false);
    selection.AddFile("c:\\a.txt");
    selection.AddFile("c:\\b.txt");
    selection.AddFile("c:\\c.txt");
    // Positions count from 1, so with three items both 0 and 4 are out of range and remove
    // nothing.
    EXPECT_FALSE(selection.RemoveItemAt(0));
    EXPECT_FALSE(selection.RemoveItemAt(4));
    EXPECT_TRUE(selection.RemoveItemAt(2));
    EXPECT_FALSE(selection.ContainsPath("c:\\b.txt"));
    EXPECT_TRUE(selection.RemoveMatching("C:\\A.TXT"));
    // The call before already removed this path, so nothing is left to match.
    EXPECT_FALSE(selection.RemoveMatching("c:\\a.txt"));
    EXPECT_EQ(selection.GetItems()->Count(), 1);
    selection.DeleteAllItems();
}

// The last constructor argument decides what a given list is for. With false it is only searched
// for duplicates and new items go to the selection's own list; with true it is the selection's
// list.
TEST_F(FileSelection, GivenListsAreSharedOrConsulted) {
    PointerList given;
    given.Append(new RNamedFileItem("a", new MemoryFileSpec("c:\\a.txt")));
    {
        TestSelection separate(&given, nullptr, MakeItem, false);
        // Refused because of the item in the given list, although the selection's own list is
        // still empty.
        EXPECT_EQ(separate.AddFile("c:\\A.txt"), nullptr);
        EXPECT_NE(separate.AddFile("c:\\b.txt"), nullptr);
        EXPECT_EQ(given.Count(), 1);
        separate.DeleteAllItems();
    }
    {
        TestSelection shared(&given, nullptr, MakeItem, true);
        EXPECT_NE(shared.AddFile("c:\\b.txt"), nullptr);
        EXPECT_EQ(shared.GetItems(), &given);
    }
    // The shared list outlives its selection.
    EXPECT_EQ(given.Count(), 2);
    // Both items were made with new and are the test's to delete, including the one added through
    // the shared selection.
    given.DisposeAll([](void* item) { delete static_cast<RNamedFileItem*>(item); });
}

TEST(FindFileRequest, SkipAllMarksLaterRequestsSkipped) {
    RFindFileRequest request;
    request.PollCancel();
    EXPECT_EQ(request.skipped, 0);
    // The flag belongs to no request: it marks requests when they poll, including later ones,
    // until ClearFindCancel. Leaving it set would affect whatever polls next.
    SetFindSkipAll();
    request.PollCancel();
    EXPECT_EQ(request.skipped, 1);
    ClearFindCancel();
    RFindFileRequest next;
    next.PollCancel();
    EXPECT_EQ(next.skipped, 0);
}
