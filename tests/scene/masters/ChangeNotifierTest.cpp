/*
 * Checks how the notification sink passes notices to the scene modules. Outside a batch a notice
 * reaches them at once and carries the reading-done flag. Inside one it waits in the queue until
 * the outermost batch ends, then goes out with flag 0, and one selection report follows. Batches
 * nest by a depth counter, so each begin needs its own end or cancel. The sink is shared state,
 * which is why several tests finish by checking that its depth is 0 and its queue empty.
 */
#include <gtest/gtest.h>

#include <vector>

#include "scene/SceneModelContext.h"
#include "scene/masters/ChangeNotifier.h"
#include "scene/masters/NotificationCodes.h"
#include "tests/support/foundation/FailureTestHelpers.h"
#include "tests/support/scene/TestScene.h"
#include "tests/support/scene/TestSceneModule.h"

namespace {

using Notice = TTestSceneModule::Notice;

// A notifier in front of another, as a node is in front of its scene.
class ChainedNotifier final : public TChangeNotifier {
public:
    // The next notifier is borrowed, so it must outlive this one; null is allowed and ends the
    // chain.
    explicit ChainedNotifier(TChangeNotifier* next) : next_(next) {}
    TChangeNotifier* GetNextNotifier() override { return next_; }

private:
    TChangeNotifier* next_;
};

// A notifier that keeps the base's next notifier: the sink.
class PlainNotifier final : public TChangeNotifier {};

// Constructing a module is enough for it to hear notices; no test adds one by hand. The three ints
// are used only for their addresses, which tell one notice from another in the expected lists.
class ChangeNotifierTest : public testing::Test {
protected:
    TTestScene scene_;
    TTestSceneModule module_{1};
    int a_ = 0, b_ = 0, c_ = 0;
};

TEST_F(ChangeNotifierTest, OutsideABatchEveryModuleGetsTheNoticeAtOnceWithTheReadingDoneFlag) {
    TTestSceneModule second(2);
    GetNotificationSink().Notify(&scene_, kNoticeNodeMoved, &a_);
    // The flag is read when a notice is sent, so the first expected entry keeps 1 and the second
    // has 0.
    GetSceneModelContext().readingDone = 0;
    GetNotificationSink().Notify(&scene_, kNoticeNodeRenamed, &b_);

    const std::vector<Notice> expected = {{&scene_, kNoticeNodeMoved, &a_, 1},
                                          {&scene_, kNoticeNodeRenamed, &b_, 0}};
    EXPECT_EQ(module_.notices, expected);
    EXPECT_EQ(second.notices, expected);
    EXPECT_TRUE(module_.selectionReports.empty());
}

TEST_F(ChangeNotifierTest, NestedBatchesDeliverOnceInOrderThenOneSelectionReport) {
    TChangeNotifier& sink = GetNotificationSink();
    BeginNotificationBatch();
    sink.Notify(&scene_, kNoticeNodeJoined, &a_);
    BeginNotificationBatch();
    sink.Notify(&scene_, kNoticeNodeMoved, &b_);
    EndNotificationBatch();
    EXPECT_TRUE(module_.notices.empty()) << "the inner end delivers nothing";
    sink.Notify(&scene_, kNoticeGroupClosed, &c_);
    EXPECT_TRUE(module_.notices.empty());

    // Cleared before the outer end because the selection report takes the flag's value at that
    // moment, hence the single 0 expected below.
    GetSceneModelContext().readingDone = 0;
    EndNotificationBatch();

    // Held notices go out with reading-done 0; the selection report carries the flag.
    const std::vector<Notice> expected = {{&scene_, kNoticeNodeJoined, &a_, 0},
                                          {&scene_, kNoticeNodeMoved, &b_, 0},
                                          {&scene_, kNoticeGroupClosed, &c_, 0}};
    EXPECT_EQ(module_.notices, expected);
    EXPECT_EQ(module_.selectionReports, std::vector<uint8_t>{0});
    EXPECT_EQ(GetNotificationSink().GetBatchDepth(), 0);
    EXPECT_TRUE(GetNotificationSink().GetQueue().empty());

    GetSceneModelContext().readingDone = 1;
    sink.Notify(&scene_, kNoticeNodeLeft, &a_);
    EXPECT_EQ(module_.notices.back(), (Notice{&scene_, kNoticeNodeLeft, &a_, 1}));
    EXPECT_EQ(module_.selectionReports.size(), 1u) << "after the batch, notices come alone";
}

TEST_F(ChangeNotifierTest, AnEndOrACancelWithoutABeginChangesNothing) {
    EndNotificationBatch();
    CancelNotificationBatch();
    EXPECT_EQ(GetNotificationSink().GetBatchDepth(), 0);
    EXPECT_TRUE(module_.notices.empty());
    EXPECT_TRUE(module_.selectionReports.empty());

    // An unmatched end or cancel must not take the depth below 0: from -2 this begin would reach
    // only -1, and its end would not bring the depth to the 0 that closes a batch.
    BeginNotificationBatch();
    GetNotificationSink().Notify(&scene_, kNoticeNodeMoved, &a_);
    EndNotificationBatch();
    EXPECT_EQ(module_.notices.size(), 1u) << "a later batch still opens and closes once";
    EXPECT_EQ(module_.selectionReports.size(), 1u);
}

TEST_F(ChangeNotifierTest, CancellingAnInnerBatchDropsTheOuterBatchesNoticesToo) {
    BeginNotificationBatch();
    GetNotificationSink().Notify(&scene_, kNoticeNodeJoined, &a_);
    BeginNotificationBatch();
    GetNotificationSink().Notify(&scene_, kNoticeNodeMoved, &b_);
    // The cancel lowers the depth from 2 to 1 but empties the one queue both batches share, so the
    // notices for a_ and b_ are lost and the outer batch starts collecting afresh.
    CancelNotificationBatch();
    EXPECT_EQ(GetNotificationSink().GetBatchDepth(), 1);
    GetNotificationSink().Notify(&scene_, kNoticeGroupOpened, &c_);
    EndNotificationBatch();

    const std::vector<Notice> expected = {{&scene_, kNoticeGroupOpened, &c_, 0}};
    EXPECT_EQ(module_.notices, expected);
    EXPECT_EQ(module_.selectionReports.size(), 1u);
}

TEST_F(ChangeNotifierTest, NoticesTravelTheChainToTheSinkUnchanged) {
    // A node-like notifier whose next is the scene's, and one that keeps the base's next.
    ChainedNotifier node(scene_.GetNotifier());
    PlainNotifier master;
    EXPECT_EQ(master.GetNextNotifier(), &GetNotificationSink());
    EXPECT_EQ(GetNotificationSink().GetNextNotifier(), nullptr);

    // The node's notice passes the scene, which records it, and then the sink; the master's goes
    // straight to the sink. So the scene's list has one entry and the module's two.
    node.Notify(&scene_, kNoticeNodeRenamed, &a_);
    master.Notify(&scene_, kNoticeMasterRenamed, &b_);
    ChainedNotifier cut(nullptr);
    cut.Notify(&scene_, kNoticeNodeMoved, &c_);

    EXPECT_EQ(scene_.notices,
              (std::vector<NotificationRecord>{{&scene_, kNoticeNodeRenamed, &a_}}));
    const std::vector<Notice> expected = {{&scene_, kNoticeNodeRenamed, &a_, 1},
                                          {&scene_, kNoticeMasterRenamed, &b_, 1}};
    EXPECT_EQ(module_.notices, expected) << "a chain without a next notifier ends there";
}

TEST_F(ChangeNotifierTest, AModuleMayNotifyAndBatchWhileAHeldBatchIsDelivered) {
    int reaction = 0, batched = 0;
    // On the first held notice the module notifies once alone and once in a batch of its
    // own; both reach every module at once, before the rest of the held notices.
    module_.onNotice = [&](const Notice& notice) {
        // The reactions come back to this same module, so without this check each would set off
        // another round and the recursion would not end.
        if (notice.data != &a_) return;
        GetNotificationSink().Notify(&scene_, kNoticeNodeInvalidated, &reaction);
        BeginNotificationBatch();
        GetNotificationSink().Notify(&scene_, kNoticeNodeMoved, &batched);
        EndNotificationBatch();
    };
    TTestSceneModule second(2);

    BeginNotificationBatch();
    GetNotificationSink().Notify(&scene_, kNoticeNodeJoined, &a_);
    GetNotificationSink().Notify(&scene_, kNoticeNodeJoined, &b_);
    EndNotificationBatch();

    // The lone reaction carries 1, which shows that the depth is already 0 while held notices go
    // out; otherwise it would have been queued. The zeroes come from being held, since the
    // context's flag is still 1.
    const std::vector<Notice> expected = {{&scene_, kNoticeNodeJoined, &a_, 0},
                                          {&scene_, kNoticeNodeInvalidated, &reaction, 1},
                                          {&scene_, kNoticeNodeMoved, &batched, 0},
                                          {&scene_, kNoticeNodeJoined, &b_, 0}};
    EXPECT_EQ(module_.notices, expected);
    // The second module received the first held notice after the first module's reactions.
    const std::vector<Notice> second_expected = {expected[1], expected[2], expected[0],
                                                 expected[3]};
    EXPECT_EQ(second.notices, second_expected);
    // One report for the module's own batch, one for the held one.
    EXPECT_EQ(module_.selectionReports.size(), 2u);
    EXPECT_EQ(GetNotificationSink().GetBatchDepth(), 0);
    EXPECT_TRUE(GetNotificationSink().GetQueue().empty());
}

TEST_F(ChangeNotifierTest, AModuleFailingWhileItReceivesLeavesTheSinkClosedAndEmpty) {
    module_.onNotice = [&](const Notice& notice) {
        if (notice.data == &a_) RaiseFailure(-1);
    };
    BeginNotificationBatch();
    GetNotificationSink().Notify(&scene_, kNoticeNodeJoined, &a_);
    GetNotificationSink().Notify(&scene_, kNoticeNodeJoined, &b_);
    // The failure passes out of the end call with its own code. The notice for b_ is dropped, not
    // kept for later, and the depth is back at 0, so the next notice below is delivered at once
    // with flag 1.
    EXPECT_EQ(RaisedCode([] { EndNotificationBatch(); }), -1);
    EXPECT_EQ(GetNotificationSink().GetBatchDepth(), 0);
    EXPECT_TRUE(GetNotificationSink().GetQueue().empty());

    module_.notices.clear();
    GetNotificationSink().Notify(&scene_, kNoticeNodeMoved, &c_);
    EXPECT_EQ(module_.notices, (std::vector<Notice>{{&scene_, kNoticeNodeMoved, &c_, 1}}));
}

}  // namespace
