/*
 * Tests a batch queue whose jobs run on a cooperative worker thread, with the test itself as the
 * program thread. A job logs its name and then yields until a gate opens, so a test can hold it in
 * mid-run and call Launch, Pause, quit or delete at a known point. Worker and test take turns only
 * through yields, so nothing advances between a test's own statements unless it yields or calls
 * the queue. The expectations then compare the log, the current position, counted from 1, and the
 * status texts. A second fixture opens the queue's window and checks its buttons and list against
 * the same queue.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/failure/Failure.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/threads/CoThreads.h"
#include "images/batch/QueueBehavior.h"
#include "images/batch/QueueItem.h"
#include "images/batch/QueueState.h"
#include "images/batch/QueueViews.h"
#include "framework/dialogitems/RButton.h"
#include "platform/files/Win32FileSpec.h"
#include "tests/images/app/ImageApplicationTestSupport.h"

namespace {

// A job that yields until the test opens the gate and then fails with its code (0:
// succeeds); it notes every start in the shared log.
class TestItem final : public TQueueItem {
public:
    TestItem(const char* name, std::vector<std::string>& log, const bool& gate,
             int16_t failure = 0)
        : TQueueItem(name, NewFile(name), nullptr), log_(log), gate_(gate), failure_(failure) {}
    // The body yields at least once even with an open gate, so the program thread gets a turn
    // while the item is running. The log entry comes before the first yield, so an item stopped at
    // the gate has still been noted. The failure is raised only after the gate opens.
    void Run() override {
        log_.push_back(GetName().GetBuffer());
        do YieldCoThreads(0);
        while (!gate_);
        if (failure_ != 0) RaiseFailure(failure_, 0);
    }
    std::string Status() const { return GetStatusText().GetBuffer(); }

private:
    static RFileSpec* NewFile(const char* name) {
        auto* file = new RWinFileSpec;
        file->SetPath((std::string("C:\\tmp\\") + name).c_str(), false);
        return file;
    }
    // Log and gate are held by reference: the item sees the gate change while it waits, and both
    // must outlive its run.
    std::vector<std::string>& log_;
    const bool& gate_;
    int16_t failure_;
};

std::string SingleString(int16_t id) {
    RString255 text;
    ReadSingleStringResource(text, id);
    return text.GetBuffer();
}

class QueueTest : public image_app_test::ImageApplicationTest {
protected:
    void SetUp() override {
        ImageApplicationTest::SetUp();
        StartApplication();
        // The worker is a cooperative thread, so the thread system has to be up before a test
        // launches the queue.
        InitCoThreads();
    }
    void TearDown() override {
        // The queue goes first because its worker may still be waiting at a closed gate; deleting
        // the behavior ends it while the thread system still exists.
        behavior_.reset();
        ShutdownCoThreads();
        ImageApplicationTest::TearDown();
    }
    // Not to be called once behavior_ has been reset, as it goes through that pointer.
    QueueState& Queue() { return behavior_->GetQueue(); }
    // The item waits at the test's gate, or at its own when given.
    TestItem& Add(const char* name, int16_t failure = 0, const bool* gate = nullptr) {
        auto* item = new TestItem(name, log_, gate != nullptr ? *gate : gate_, failure);
        Queue().AddItem(item);
        return *item;
    }
    // The gate opened, the program thread's turns until the worker has ended (or the turns
    // run out).
    void RunUntilIdle() {
        // The gate stays open for the rest of the test, so items added later that use it no longer
        // wait.
        gate_ = true;
        // The limit keeps a stuck worker from hanging the test. Reaching it reports nothing here;
        // the expectations that follow have to notice.
        for (int i = 0; i < 1000 && !Queue().IsIdle(); ++i) YieldCurrentCoThread(0);
    }
    // Turns until the item runs.
    void RunUntilRunning(const TestItem& item) {
        for (int i = 0; i < 1000 && !item.IsRunning(); ++i) YieldCurrentCoThread(0);
    }

    std::unique_ptr<TQueueBehavior> behavior_ = std::make_unique<TQueueBehavior>();
    std::vector<std::string> log_;
    bool gate_ = false;
};

TEST_F(QueueTest, EmptyLaunchStartsNoWorker) {
    Queue().Launch();
    EXPECT_TRUE(Queue().IsIdle());
    EXPECT_EQ(Queue().GetProcess(), 0);
}

TEST_F(QueueTest, FailingMiddleItemShowsItsCodeAndTheNextStillRuns) {
    TestItem& first = Add("a");
    TestItem& second = Add("b", -43);
    TestItem& third = Add("c");
    Queue().Launch();
    // The queue counts as busy as soon as Launch returns, before the test has yielded.
    EXPECT_FALSE(Queue().IsIdle());
    RunUntilIdle();
    EXPECT_EQ(log_, (std::vector<std::string>{"a", "b", "c"}));
    // One past the last of three items means that none is left to run.
    EXPECT_EQ(Queue().GetCurrent(), 4);
    // A search with rfind from position 0 can match only at the start, so a result of 0 means the
    // status begins with this text.
    EXPECT_EQ(first.Status().rfind("Done in ", 0), 0u) << first.Status();
    EXPECT_EQ(third.Status().rfind("Done in ", 0), 0u) << third.Status();
    const std::string failed = second.Status();
    EXPECT_EQ(failed.rfind(SingleString(3031), 0), 0u) << failed;
    // The code stands between two resource strings, so the text is built here from the same
    // resources rather than written out.
    EXPECT_NE(failed.find(SingleString(3041) + "-43" + SingleString(3042)), std::string::npos)
        << failed;
    EXPECT_EQ(failed.back(), ')') << failed;
    EXPECT_FALSE(second.IsRunning());
}

TEST_F(QueueTest, PauseDuringAnItemRunsItAgainOnResume) {
    // The first item gets a gate that is already open and finishes, while the second stops at the
    // fixture's closed one.
    const bool open = true;
    Add("a", 0, &open);
    TestItem& second = Add("b");
    Add("c");
    Queue().Launch();
    RunUntilRunning(second);
    Queue().Pause();
    EXPECT_TRUE(Queue().IsIdle());
    EXPECT_TRUE(Queue().IsPaused());
    // The position stays on the interrupted item, which is why the log below holds "b" twice.
    EXPECT_EQ(Queue().GetCurrent(), 2);
    EXPECT_EQ(second.Status().rfind(SingleString(3043), 0), 0u) << second.Status();
    // The same call resumes a paused queue.
    Queue().Pause();
    RunUntilIdle();
    EXPECT_EQ(log_, (std::vector<std::string>{"a", "b", "b", "c"}));
    EXPECT_FALSE(Queue().IsPaused());
}

TEST_F(QueueTest, LaunchWhileRunningStopsTheItemAndTheWorker) {
    TestItem& first = Add("a");
    Add("b");
    Queue().Launch();
    RunUntilRunning(first);
    Queue().Launch();
    EXPECT_TRUE(Queue().IsIdle());
    // Unlike a pause, a stop moves past the interrupted item: the position goes from 1 to 2, and
    // the next Launch starts with "b".
    EXPECT_EQ(Queue().GetCurrent(), 2);
    EXPECT_EQ(first.Status().rfind(SingleString(3040), 0), 0u) << first.Status();
    EXPECT_EQ(log_, (std::vector<std::string>{"a"}));
    Queue().Launch();
    RunUntilIdle();
    EXPECT_EQ(log_, (std::vector<std::string>{"a", "b"}));
}

// Codes that stop a job rather than fail it show only the stopped text and the time.
TEST_F(QueueTest, StopCodesShowOnlyTheStoppedText) {
    for (int16_t code : {int16_t{1}, int16_t{500}, int16_t{999}, int16_t{-128}}) {
        TestItem& item = Add("x", code);
        // The reports are called directly and no worker is launched, so the item's own failure
        // code is never raised.
        item.ReportStart();
        item.ReportFailure(code, 0);
        // The bracket follows the text at once, which leaves no room for a code between them.
        const std::string stopped = SingleString(3040) + "(";
        EXPECT_EQ(item.Status().rfind(stopped, 0), 0u) << code << ": " << item.Status();
        item.ReportFailure(code, TQueueItem::kPauseMessage);
        EXPECT_EQ(item.Status().rfind(SingleString(3043) + "(", 0), 0u) << item.Status();
    }
}

TEST_F(QueueTest, QuitWhileAnItemRunsPausesTheQueue) {
    TestItem& first = Add("a");
    Add("b");
    Queue().Launch();
    RunUntilRunning(first);
    behavior_->HandleMenuCommand(TQueueBehavior::kCommandQuit);
    EXPECT_TRUE(Queue().IsIdle());
    EXPECT_TRUE(Queue().IsPaused());
    // Quitting acts as a pause, not a stop, so the position stays on the item that was running.
    EXPECT_EQ(Queue().GetCurrent(), 1);
}

TEST_F(QueueTest, DeletingTheBehaviorEndsARunningWorker) {
    TestItem& first = Add("a");
    Queue().Launch();
    RunUntilRunning(first);
    // The gate is still closed, so the worker has to be ended inside the item's wait. TearDown's
    // own reset then finds a null pointer and does nothing.
    behavior_.reset();
    EXPECT_EQ(GetBatchQueue(), nullptr);
}

TEST_F(QueueTest, ClearAllStartsAfresh) {
    Add("a");
    Add("b");
    Queue().Launch();
    RunUntilIdle();
    Queue().ClearAll();
    EXPECT_EQ(Queue().CountItems(), 0);
    EXPECT_EQ(Queue().GetCurrent(), 1);
    Add("c");
    Queue().Launch();
    RunUntilIdle();
    // ClearAll empties the queue but not the test's log, so the earlier names are still there.
    EXPECT_EQ(log_, (std::vector<std::string>{"a", "b", "c"}));
}

// The queue's window over the same queue: its buttons follow the queue's state.
class QueueWindowTest : public QueueTest {
protected:
    void SetUp() override {
        QueueTest::SetUp();
        // A failed assertion here makes the test framework skip the test body, so tests can use
        // view_ and list_ without checking them.
        ASSERT_TRUE(behavior_->HandleMenuCommand(TQueueBehavior::kCommandBatchQueue));
        view_ = Queue().GetView();
        ASSERT_NE(view_, nullptr);
        list_ = view_->GetList();
    }
    // Packs the characters with the first in the highest byte: "ADD_" gives 0x4144445F. Four
    // characters fill the 32 bits; a fifth would push the first out.
    static uint32_t Code(const std::string& id) {
        uint32_t code = 0;
        for (char c : id) code = code << 8 | static_cast<uint8_t>(c);
        return code;
    }
    // The buttons that are not dimmed, in the window's order, and the two titles.
    std::string Buttons() {
        std::string shown;
        for (const char* id : {"ADD_", "DEL_", "CLEA", "SETT", "PAUS", "LAUN"}) {
            if (!view_->GetButton(Code(id))->IsDimmed()) shown += std::string(id) + " ";
        }
        // The titles are added even when their buttons are dimmed, so an empty queue gives "ADD_
        // /Pause/Launch".
        for (const char* id : {"PAUS", "LAUN"}) {
            RString255 title;
            view_->GetButton(Code(id))->GetNativeText(&title);
            shown += std::string("/") + title.GetBuffer();
        }
        return shown;
    }
    void Select(std::initializer_list<int16_t> rows) {
        // Clearing first makes the given rows, counted from 1, the whole selection.
        list_->DeselectAll(false);
        for (int16_t row : rows) list_->SelectItem(row, true, false, true);
    }

    TQueueView* view_ = nullptr;
    TQueueListView* list_ = nullptr;
};

TEST_F(QueueWindowTest, ButtonsFollowTheQueuesState) {
    EXPECT_EQ(Buttons(), "ADD_ /Pause/Launch");
    const bool open = true;
    Add("a", 0, &open);
    TestItem& second = Add("b");
    EXPECT_EQ(list_->GetRowCount(), 2);
    view_->UpdateButtons();
    EXPECT_EQ(Buttons(), "ADD_ CLEA LAUN /Pause/Launch");
    Select({2});
    EXPECT_EQ(Buttons(), "ADD_ DEL_ CLEA SETT LAUN /Pause/Launch");
    Queue().Launch();
    RunUntilRunning(second);
    EXPECT_EQ(Buttons(), "ADD_ PAUS LAUN /Resume/Stop");
    Queue().Pause();
    // With the queue paused LAUN is dimmed, so the way on is through PAUS. DEL_ comes back only
    // after rows are selected again.
    EXPECT_EQ(Buttons(), "ADD_ CLEA PAUS /Pause/Launch");
    // The paused item cannot be edited, the done one not even selected.
    Select({1, 2});
    EXPECT_EQ(Buttons(), "ADD_ DEL_ CLEA PAUS /Pause/Launch");
    Queue().Pause();
    RunUntilIdle();
    EXPECT_EQ(Buttons(), "ADD_ CLEA /Pause/Launch");
}

TEST_F(QueueWindowTest, AButtonsHitRunsItsOperation) {
    Add("a");
    Add("b");
    RButton& clear = *view_->GetButton(Code("CLEA"));
    // Two waiting items make CLEA usable, so finding it dimmed at the end shows that the hit
    // changed it.
    view_->UpdateButtons();
    clear.DoEvent(RButton::kHitEvent, &clear, nullptr);
    EXPECT_EQ(Queue().CountItems(), 0);
    EXPECT_EQ(list_->GetRowCount(), 0);
    EXPECT_TRUE(clear.IsDimmed());
}

TEST_F(QueueWindowTest, DeleteSparesDoneRunningAndUnselectedRows) {
    const bool open = true;
    Add("a", 0, &open);
    TestItem& second = Add("b");
    Add("c");
    Add("d");
    Queue().Launch();
    RunUntilRunning(second);
    // Row 1 is done, row 2 is running and row 4 is waiting, so only "d" goes and "a", "b", "c"
    // remain.
    Select({1, 2, 4});
    list_->DeleteSelected();
    ASSERT_EQ(Queue().CountItems(), 3);
    EXPECT_STREQ(Queue().ItemAt(3)->GetName().GetBuffer(), "c");
    Queue().Pause();
    Add("e");
    // The rows are now "a", "b", "c", "e". Row 1 is done and stays, row 3 goes, and "e" moves up
    // to third place.
    Select({1, 3});
    list_->DeleteSelected();
    ASSERT_EQ(Queue().CountItems(), 3);
    EXPECT_STREQ(Queue().ItemAt(2)->GetName().GetBuffer(), "b");
    EXPECT_STREQ(Queue().ItemAt(3)->GetName().GetBuffer(), "e");
    EXPECT_FALSE(list_->HasSelection());
}

}  // namespace
