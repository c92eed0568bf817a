/*
 * Checks how ShowHelp turns the help commands 150 to 153 into calls of the Windows help viewer.
 * The tests read the recorded calls back and compare owner, file, command and data. ShowHelp
 * returns 0 when it handled the command, another value when the command is not one of its own, and
 * raises a failure when the viewer cannot start.
 */
#include "platform/toolbox/Help.h"
#include "tests/support/foundation/FailureTestHelpers.h"
#include "tests/support/platform/ToolboxTestSupport.h"

namespace {

using test_support::ToolboxTest;

class HelpTest : public ToolboxTest {
protected:
    void SetUp() override {
        ToolboxTest::SetUp();
        frame_ = MakeFrame();
        client.programFolder = "C:\\Programs\\Velmora\\";
    }
    HWND frame_ = nullptr;
};

TEST_F(HelpTest, EachHelpCommandOpensHelpItsWay) {
    const std::string file = "C:\\Programs\\Velmora\\velmora.hlp";
    struct Case {
        int32_t command, contextId;
        std::string file;
        UINT helpCommand;
        ULONG_PTR data;
    };
    // Only 153 uses the context id: 42 opens that topic, while -1 means no context and falls back
    // to the finder, as 150 does. Help on help names no file.
    const Case cases[] = {
        {150, 0, file, HELP_FINDER, 0},   {151, 0, file, HELP_PARTIALKEY, 0},
        {152, 0, "", HELP_HELPONHELP, 0}, {153, 42, file, HELP_CONTEXT, 42},
        {153, -1, file, HELP_FINDER, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShowHelp(c.command, c.contextId), 0);
        ASSERT_FALSE(RecordedHelpCalls().empty());
        const HelpCall& call = RecordedHelpCalls().back();
        EXPECT_EQ(call.owner, frame_);
        EXPECT_EQ(call.file, c.file) << c.command;
        EXPECT_EQ(call.command, c.helpCommand) << c.command;
        // The search opens with an empty key.
        if (c.helpCommand == HELP_PARTIALKEY) {
            EXPECT_NE(call.data, 0u);
            EXPECT_EQ(call.key, "");
        } else {
            EXPECT_EQ(call.data, c.data) << c.command;
        }
    }
    // Each command makes exactly one call, with no second one hidden behind the last.
    EXPECT_EQ(RecordedHelpCalls().size(), std::size(cases));
}

TEST_F(HelpTest, OtherCommandsDoNothing) {
    // 149 and 154 lie just outside the handled range on either side.
    EXPECT_NE(ShowHelp(149, 0), 0);
    EXPECT_NE(ShowHelp(154, 0), 0);
    EXPECT_TRUE(RecordedHelpCalls().empty());
}

TEST_F(HelpTest, HelpThatCannotStartFails) {
    SetHelpViewerAvailable(false);
    EXPECT_EQ(RaisedCode([] { ShowHelp(150, 0); }), kFailGeneral);
}

}  // namespace
