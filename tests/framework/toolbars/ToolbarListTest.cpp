/*
 * Exercises the rule that the global toolbars share one current tool, and the key handling that
 * switches it. Most tests build toolbars from resource ids, change the tool through
 * SelectToolInToolbars or through an RToolbarBehavior, and then compare GetCurrentToolCommand with
 * what the toolbars show as selected. The fixture's target takes part as well: it is asked about a
 * change and can refuse it. The space tools and the option bits are reached through free
 * functions, so the test that sets them also puts them back.
 */
#include "foundation/events/REvent.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/utilities/UISettings.h"
#include "framework/toolbars/RToolbarBehavior.h"
#include "framework/toolbars/ToolbarList.h"
#include "tests/framework/toolbars/ToolbarTestSupport.h"

namespace toolbar_test {
namespace {

using ToolbarListTest = ToolbarTest;

TEST_F(ToolbarListTest, OneCurrentToolIsSharedByTheToolbarsThatHoldIt) {
    TToolbarView* free = AddToolbar(window, 200, {10, 10});
    TToolbarView* text = AddToolbar(window, 201, {40, 10});
    SelectToolInToolbars(kZoom, true);
    EXPECT_EQ(free->GetSelectedCommand(), kZoom);
    EXPECT_EQ(text->GetSelectedCommand(), kZoom);
    EXPECT_EQ(GetCurrentToolCommand(), kZoom);
    // Two toolbars hold kZoom, yet there is one question: the target is asked once for a change,
    // not once for a toolbar.
    ASSERT_EQ(target.asked.size(), 1u);
    EXPECT_EQ(target.asked[0], (std::pair<int16_t, int16_t>{kZoom, kZoom}))
        << "the proposal is the current tool while the target is asked";

    SelectToolInToolbars(kText, true);
    EXPECT_EQ(free->GetSelectedCommand(), 0) << "a toolbar without the tool is deselected";
    EXPECT_EQ(text->GetSelectedCommand(), kText);

    // kRotate starts as a variant hidden behind kMove, so selecting it has to replace the command
    // in the tool's record as well as select the tool.
    SelectToolInToolbars(kRotate, true);
    EXPECT_EQ(ToolAt(free, 0, 0).data.command, kRotate) << "the variant becomes current";

    // The earlier questions are dropped so that the check below sees just those of the
    // deselection.
    target.asked.clear();
    SelectToolInToolbars(0, true);
    EXPECT_TRUE(target.asked.empty()) << "deselecting asks nobody";
    EXPECT_EQ(GetCurrentToolCommand(), 0);

    SelectToolInToolbars(1234, true);
    EXPECT_EQ(GetCurrentToolCommand(), 0) << "a tool nobody holds leaves none selected";
}

TEST_F(ToolbarListTest, ARefusalLeavesEveryToolbarAsItWas) {
    TToolbarView* free = AddToolbar(window, 200, {10, 10});
    SelectToolInToolbars(kPan, true);
    // Both ways to refuse are tried: false returned from AskNext, and a failure raised out of it.
    // kPan was accepted before either, so it is the tool that must still be current afterwards.
    for (ToolTarget::Answer answer :
         {ToolTarget::Answer::Refuse, ToolTarget::Answer::RefuseSilently}) {
        target.answer = answer;
        SelectToolInToolbars(kZoom, true);
        EXPECT_EQ(free->GetSelectedCommand(), kPan);
        EXPECT_EQ(GetCurrentToolCommand(), kPan) << "the proposal is gone again";
        // Asked through the toolbar itself, a refusal comes back as false, and the raised kind
        // must not escape either.
        EXPECT_FALSE(free->SelectTool(kZoom));
    }
}

TEST_F(ToolbarListTest, ToolSetsAgreeUpToAColonOrTheShorterName) {
    // The comparison stops at the first colon or at the end of the shorter name. "Model" and
    // "Modeling" agree in five characters, and an empty name has nothing that could differ.
    // "Mod:x" and "Moe" already differ in their third character, before the colon is reached.
    struct Case {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {{"Modeling:Free", "Modeling:Text", true},
                 {"Model", "Modeling", true},
                 {"Modeling", "Painting", false},
                 {"", "Anything", true},
                 {"Mod:x", "Moe", false}};
    for (const Case& c : cases)
        EXPECT_EQ(SameToolSet(RString63(c.a), RString63(c.b)), c.same) << c.a << " " << c.b;
}

TEST_F(ToolbarListTest, AGlobalToolbarLeavesOutToolsThatAnotherToolSetHolds) {
    TToolbarView* free = AddToolbar(window, 200, {10, 10});
    TToolbarView* painting = AddToolbar(window, 202, {40, 10});
    EXPECT_TRUE(free->HoldsCommand(kZoom, false));
    // Passing true counts command buttons too, so this is the wider of the two searches and still
    // finds nothing.
    EXPECT_FALSE(painting->HoldsCommand(kZoom, true));
    EXPECT_FALSE(painting->HoldsCommand(kPan, true)) << "Pan is held by Modeling too";
    EXPECT_TRUE(HasSiblingToolbar(AddToolbar(window, 201, {70, 10})));
    EXPECT_FALSE(HasSiblingToolbar(painting));
    EXPECT_EQ(FindToolbarByID(202), painting);
    EXPECT_EQ(FindToolbarByID(7), nullptr);
}

// A key event as the platform makes it.
REvent Key(int32_t kind, uint16_t character, bool shift = false) {
    // Just the kind, the character and Shift are filled in. A test that needs a key code or the
    // command key sets it on the returned event.
    REvent event(nullptr);
    event.kind = kind;
    event.character = character;
    event.shiftKeyDown = shift;
    return event;
}

TEST_F(ToolbarListTest, AHeldToolKeySwitchesBackOnReleaseUnlessShiftWasDown) {
    AddToolbar(window, 200, {10, 10});
    SelectToolInToolbars(kPan, true);
    RToolbarBehavior behavior;
    // The order matters: the pass without Shift ends on kPan, which is where the second pass has
    // to start. With Shift the release leaves kZoom current.
    for (const bool shift : {false, true}) {
        REvent down = Key(kKeyDownEvent, 'Z', shift);
        EXPECT_TRUE(behavior.HandleKeyEvent(&down));
        EXPECT_EQ(GetCurrentToolCommand(), kZoom);
        // A held key repeats. If the repeat counted as a new press, kZoom would replace kPan as
        // the tool to go back to. The change from 'Z' to 'z' also shows that case does not matter.
        REvent repeat = Key(kKeyDownEvent, 'z', shift);
        EXPECT_TRUE(behavior.HandleKeyEvent(&repeat));
        // A release is known by its character: one of a key without any switches nothing.
        REvent bare = Key(kKeyUpEvent, 0, shift);
        bare.keyCode = 'Z';
        behavior.HandleKeyUp(&bare);
        EXPECT_EQ(GetCurrentToolCommand(), kZoom);
        REvent up = Key(kKeyUpEvent, 'z', shift);
        behavior.HandleKeyUp(&up);
        EXPECT_EQ(GetCurrentToolCommand(), shift ? kZoom : kPan);
        // Nothing stays remembered after the release, whether or not the tool was switched back;
        // otherwise a later release could bring back an old tool.
        EXPECT_EQ(behavior.GetRememberedTool(), 0);
    }

    // A button's key sends its command; an unknown key goes on.
    REvent undo = Key(kKeyDownEvent, 'u');
    ToolAt(FindToolbarByID(200), 1, 1).SetEnabled(true);
    EXPECT_TRUE(behavior.HandleKeyEvent(&undo));
    // What arrives is the button's menu command, 40, and not its tool command kUndoButton, 9411.
    EXPECT_EQ(target.commands, (std::vector<int32_t>{kCommandUndo}));
}

TEST_F(ToolbarListTest, TheSpaceBarTogglesToTheSpaceToolWhenAsked) {
    AddToolbar(window, 200, {10, 10});
    SelectToolInToolbars(kZoom, true);
    SetSpaceTool(kPan);
    // The toggle needs both the space tool and this option bit. Both are undone below, before the
    // command key's variant of the space bar is tried.
    GetUISettings().optionBits |= 2;
    RToolbarBehavior behavior;
    REvent space = Key(kKeyDownEvent, ' ');
    EXPECT_TRUE(behavior.HandleKeyEvent(&space));
    EXPECT_EQ(GetCurrentToolCommand(), kPan);
    REvent up = Key(kKeyUpEvent, ' ');
    behavior.HandleKeyUp(&up);
    EXPECT_EQ(GetCurrentToolCommand(), kPan) << "the toggle lasts past the release";
    // The second press goes back to kZoom, the tool that was current before the first.
    EXPECT_TRUE(behavior.HandleKeyEvent(&space));
    EXPECT_EQ(GetCurrentToolCommand(), kZoom);
    GetUISettings().optionBits &= ~2;
    SetSpaceTool(0);

    // Unlike the toggle above, this tool is borrowed: kMove lasts while the key is held, and the
    // release returns to kZoom.
    SetCommandSpaceTool(kMove);
    REvent commandSpace = Key(kKeyDownEvent, ' ');
    commandSpace.commandKeyDown = true;
    EXPECT_TRUE(behavior.HandleCommandKey(&commandSpace));
    EXPECT_EQ(GetCurrentToolCommand(), kMove);
    // The event is the plain space release from above, without the command key. The release ends
    // the borrowing even when the command key is already up.
    behavior.HandleKeyUp(&up);
    EXPECT_EQ(GetCurrentToolCommand(), kZoom);
    SetCommandSpaceTool(0);
}

}  // namespace
}  // namespace toolbar_test
