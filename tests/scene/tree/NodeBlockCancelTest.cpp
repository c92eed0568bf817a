// A user's cancel of a long tree read or write: the progress step that node blocks take
// after each name read and each child written raises the task's silent cancel, which ends
// the read or write where it is.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "foundation/failure/Failure.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/TaggedText.h"
#include "foundation/utilities/UISettings.h"
#include "framework/progress/ProgressTask.h"
#include "tests/framework/status/StatusBarFixture.h"
#include "tests/scene/tree/NodeBlockTestSupport.h"
#include "tests/support/foundation/TaggedTextTestSupport.h"
#include "winsys/api/WinKeys.h"
#include "winsys/control/WinsysControl.h"

namespace {

using node_block_test::Owned;

// A cancellable task in the status bar whose user pressed Escape after it started; its
// next step refreshes and so sees the key.
class NodeBlockCancelTest : public framework_test::StatusBarTest {
protected:
    void SetUp() override {
        StatusBarTest::SetUp();
        ASSERT_NE(OpenStatusBar(), nullptr);
        GetUISettings().progressAtOnce = 1;
        task_.Start();
        InjectKey(VK_ESCAPE, true);
        InjectKey(VK_ESCAPE, false);
        Advance(31);
        currentProgressTask = &task_;
    }
    void TearDown() override {
        // A write ended inside its blocks leaves the writer's indent; every file resets it.
        TaggedText::ResetSettings(false);
        currentProgressTask = nullptr;
        task_.Finish();
        StatusBarTest::TearDown();
    }

    static void ExpectCancelled(const std::optional<CaughtFailure>& failure) {
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->code, 0);
        EXPECT_EQ(failure->message, kSilentCancelMessage);
    }
    static std::string NameOf(TTreeBase* node) {
        RString255 name;
        static_cast<TTree*>(node)->GetName(name);
        return name.GetBuffer();
    }

    ProgressTask task_{100, "Reading", true};
};

// The first name read steps the task: the group keeps that name and nothing after it.
TEST_F(NodeBlockCancelTest, ACancelEndsTheReadAfterTheNameRead) {
    Owned<TGroup> group(CreateGroup());
    test_support::TextSource source("gr { nm \"a\" so { gr { nm \"b\" } } }");
    ExpectCancelled(CatchFailure([&] { group->ReadAfterToken(source.stream()); }));
    EXPECT_EQ(NameOf(group.get()), "a");
    EXPECT_EQ(group->GetFirstChild(), nullptr);
    EXPECT_FALSE(task_.IsActive()) << "the task finished before the failure left it";
}

// The first child written steps the task: the text ends with that child's block.
TEST_F(NodeBlockCancelTest, ACancelEndsTheWriteAfterTheFirstChild) {
    Owned<TGroup> group(CreateGroup());
    for (const char* name : {"first", "second"}) {
        TGroup* child = CreateGroup();
        child->SetName(RString255(name));
        group->InsertLast(child, nullptr);
    }
    RMemoryStream stream;
    ExpectCancelled(CatchFailure([&] { group->WriteTo(stream); }));
    const std::string text = test_support::Written(stream);
    EXPECT_NE(text.find("\"first\""), std::string::npos) << text;
    EXPECT_EQ(text.find("\"second\""), std::string::npos) << text;
}

}  // namespace
