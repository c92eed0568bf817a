/*
 * Runs the print behaviour against a simulated printer whose output goes to a temporary folder, so
 * the number of files there tells whether a job was completed. A test queues an answer for the
 * print dialog and then sends a menu command; with no answer queued the dialog counts as
 * cancelled. A confirmed print calls the owner's first hook, which draws into the job's port or
 * fails on request, and a confirmed page setup calls its second hook. The last test makes the
 * behaviours by class name instead.
 */
#include <dirent.h>
#include <stdlib.h>

#include <algorithm>
#include <memory>

#include "foundation/events/RCommandContext.h"
#include "foundation/failure/Failure.h"
#include "foundation/menus/MenuSet.h"
#include "foundation/objects/ClassRegistry.h"
#include "framework/printing/TPrintBehavior.h"
#include "platform/ports/RGDPort.h"
#include "platform/printing/RPrinter.h"
#include "tests/support/foundation/MenuTestSupport.h"
#include "winsys/api/Windows.h"
#include "winsys/control/PrintControl.h"
#include "winsys/control/WinsysControl.h"

namespace {

// An owner that prints a rectangle into the job's port and counts its hooks.
class PrintingOwner : public RViewDocumentBase {
public:
    // Both counters rise before the failure is raised, so a failing job still shows that it
    // reached the drawing with a port. The rectangle is filled first, so the failure strikes a job
    // that already has content.
    void ReservedHookA(RBehavior* behavior) override {
        ++printed;
        RGDPort* port = static_cast<TPrintBehavior*>(behavior)->GetPrinter()->GetJobPort();
        if (port) ++withPort;
        if (port && failing) {
            port->FillRectWithColor(ShortRect{10, 10, 40, 40}, 0xFFFF, 0, 0);
            RaiseFailure(kFailIO);
        }
    }
    // Counts confirmed page setups only; a cancelled dialog does not come here.
    void ReservedHookB(RBehavior*) override { ++setUp; }
    int printed = 0;
    int withPort = 0;
    int setUp = 0;
    bool failing = false;
};

// Each test gets its own output folder, and the two print commands are added to the menu bar so
// that their enabled state can be asked for.
class PrintBehaviorTest : public test_support::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        ResetWinsys();
        RMenuBar::AddMenusFromMenuBarResource(Main(), 128, 10000);
        Main().InsertMenuItem(3, RString255("Page Setup"), 9, TPrintBehavior::kPageSetupCommand,
                              false);
        Main().InsertMenuItem(3, RString255("Print"), 10, TPrintBehavior::kPrintCommand, false);
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/printbXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        // The profile wants a Windows path: /tmp/printbAb12Cd becomes C:\tmp\printbAb12Cd.
        std::string win32 = "C:" + folder_;
        std::replace(win32.begin(), win32.end(), '/', '\\');
        WriteProfileStringA("winsys", "PrintFolder", win32.c_str());
        WriteProfileStringA("Winsys PDF", "Resolution", "72");
    }
    void TearDown() override {
        // The owner goes first, while the simulated system is still in the state the test left it
        // in.
        owner_.reset();
        std::system(("rm -rf " + folder_).c_str());
        ResetWinsys();
        MenuFixture::TearDown();
    }
    // Gives the behaviour to the owner, whose hooks it calls, and returns it for further use; the
    // tests do not delete it themselves.
    TPrintBehavior* Attach(TPrintBehavior* behavior) {
        owner_->AddBehavior(behavior);
        return behavior;
    }
    // Names that start with a dot are skipped, which leaves out the folder's own "." and ".."
    // entries. A folder that cannot be opened counts as empty.
    size_t FileCount() const {
        size_t count = 0;
        DIR* dir = opendir(folder_.c_str());
        while (dirent* entry = dir ? readdir(dir) : nullptr) count += entry->d_name[0] != '.';
        if (dir) closedir(dir);
        return count;
    }
    std::unique_ptr<PrintingOwner> owner_ = std::make_unique<PrintingOwner>();
    std::string folder_;
};

TEST_F(PrintBehaviorTest, PrintCommandsAreEnabledOnlyWithAPrinter) {
    // The profile's device entry holds the printer's name, driver and port, separated by commas.
    const std::pair<const char*, bool> cases[] = {{"Winsys PDF,WINSYS,FILE:", true},
                                                  {"LaserJet,HPPCL5MS,LPT1:", false}};
    for (auto [device, enabled] : cases) {
        SCOPED_TRACE(device);
        WriteProfileStringA("windows", "device", device);
        // Made after the profile is written, and anew for each device, so no printer chosen for
        // the previous case is reused.
        auto behavior = std::make_unique<TPrintBehavior>();
        // The first case enables both commands; without this they would still be enabled when the
        // second expects them off.
        DisableAllMenuItems();
        behavior->HandlePrepareMenus();
        EXPECT_EQ(IsCommandEnabled(TPrintBehavior::kPrintCommand), enabled);
        EXPECT_EQ(IsCommandEnabled(TPrintBehavior::kPageSetupCommand), enabled);
    }
}

TEST_F(PrintBehaviorTest, AConfirmedPrintLetsTheOwnerDrawAJob) {
    TPrintBehavior* behavior = Attach(new TPrintBehavior);
    // No answer is queued, so the dialog is cancelled. The command still counts as handled, which
    // is why the result is true.
    EXPECT_TRUE(behavior->HandleMenuCommand(TPrintBehavior::kPrintCommand));
    EXPECT_EQ(owner_->printed, 0) << "cancelled: no job";
    EXPECT_EQ(FileCount(), 0u);

    // One answer serves one dialog: the page setup further down finds none left and is cancelled.
    QueuePrintDialogAnswer([](HWND) { return true; });
    EXPECT_TRUE(behavior->HandleMenuCommand(TPrintBehavior::kPrintCommand));
    EXPECT_EQ(owner_->printed, 1);
    EXPECT_EQ(owner_->withPort, 1);
    EXPECT_EQ(FileCount(), 1u);
    // The job port exists only during the job, so the owner must not keep it after its hook
    // returns.
    EXPECT_EQ(behavior->GetPrinter()->GetJobPort(), nullptr);

    EXPECT_TRUE(behavior->HandleMenuCommand(TPrintBehavior::kPageSetupCommand));
    EXPECT_EQ(owner_->setUp, 0);
    QueuePrintDialogAnswer([](HWND) { return true; });
    EXPECT_TRUE(behavior->HandleMenuCommand(TPrintBehavior::kPageSetupCommand));
    EXPECT_EQ(owner_->setUp, 1);
    // A command that is not one of the behaviour's own is refused, so it can go to another
    // handler.
    EXPECT_FALSE(behavior->HandleMenuCommand(104));
}

TEST_F(PrintBehaviorTest, AJobWhoseDrawingFailsLeavesNoFile) {
    TPrintBehavior* behavior = Attach(new TPrintBehavior);
    owner_->failing = true;
    QueuePrintDialogAnswer([](HWND) { return true; });
    const std::optional<CaughtFailure> failure =
        CatchFailure([&] { behavior->HandleMenuCommand(TPrintBehavior::kPrintCommand); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code, kFailIO) << "the drawing's failure passes on";
    // The drawing did have a port, so the empty folder below means that the file was dropped, not
    // that the job never began.
    EXPECT_EQ(owner_->withPort, 1);
    EXPECT_EQ(FileCount(), 0u);
    EXPECT_EQ(behavior->GetPrinter()->GetJobPort(), nullptr);

    // The printer is ready for the next job.
    owner_->failing = false;
    QueuePrintDialogAnswer([](HWND) { return true; });
    EXPECT_TRUE(behavior->HandleMenuCommand(TPrintBehavior::kPrintCommand));
    EXPECT_EQ(FileCount(), 1u);
}

TEST_F(PrintBehaviorTest, TemplatesMakeBothBehavioursByName) {
    std::unique_ptr<RObject> plain(CreateObjectByClassName("TPrintBehavior"));
    std::unique_ptr<RObject> raster(CreateObjectByClassName("TPrintBehaviorWithRaster"));
    EXPECT_NE(dynamic_cast<TPrintBehavior*>(plain.get()), nullptr);
    auto withRaster = dynamic_cast<TPrintBehaviorWithRaster*>(raster.get());
    ASSERT_NE(withRaster, nullptr);
    // The rasterize choice comes back from the print dialog.
    QueuePrintDialogAnswer([](HWND dialog) {
        HWND pane = nullptr;
        // The loop runs through all the children and keeps the last one whose ID is not 1139; that
        // child holds the check box clicked next.
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (GetWindowLongPtrA(child, GWLP_ID) != 1139) pane = child;
        SendMessageA(GetDlgItem(pane, 1040), BM_CLICK, 0, 0);
        return true;
    });
    // Called on the printer directly, so only the dialog runs and no job is started.
    ASSERT_TRUE(withRaster->GetPrinter()->PrintDialog());
    EXPECT_TRUE(withRaster->GetPrinter()->RasterizeBeforePrinting());
}

}  // namespace
