/*
 * Builds windows from templates 400 to 404 and checks what reached the RWindow and its
 * NativeWindowSpec: kind, flags, title, shortcut key, target view and frame. One table-driven test
 * walks through the five templates; the others take single templates for the target, the title
 * parameter and destruction. TitleOf copies a title into a std::string, so that the expectations
 * compare text by content.
 */
#include <string>

#include "foundation/strings/FixedStrings.h"
#include "tests/framework/windows/WindowFixture.h"

namespace framework_test {
namespace {

using WindowTemplateTest = WindowTest;

std::string TitleOf(RWindow* window) {
    RString255 title;
    window->GetTitle(&title);
    return title.GetBuffer();
}

TEST_F(WindowTemplateTest, KindCodesFlagsTitlesAndShortcutKeys) {
    struct Case {
        int16_t id;
        int16_t kind;
        bool floating, dockable, zoomable, closeBox, growBox;
        const char* title;
        int16_t shortcut;
    };
    const Case cases[] = {
        {400, NativeWindowSpec::kDocument, false, false, true, true, true, "Tools", 'T'},
        {401, NativeWindowSpec::kFloating, true, true, true, true, false, "Untitled/", 0},
        {402, NativeWindowSpec::kFloating, false, false, true, false, false, "Scene - name", 0},
        {403, NativeWindowSpec::kDocument, false, false, false, false, false, "Render name", 0},
        {404, NativeWindowSpec::kMovableDialog, false, false, false, true, false, "", 0},
    };
    // The same expectations run for each row, so the trace puts the template's id into a failure
    // message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        RWindow* window = FromTemplate(c.id);
        const NativeWindowSpec& spec = window->GetSpec();
        EXPECT_EQ(spec.kind, c.kind);
        EXPECT_EQ(spec.floating, c.floating);
        EXPECT_EQ(spec.floatable, c.dockable);
        EXPECT_EQ(spec.hasZoomBox, c.zoomable);
        EXPECT_EQ(spec.hasCloseBox, c.closeBox);
        EXPECT_EQ(spec.resizable, c.growBox);
        EXPECT_EQ(TitleOf(window), c.title);
        EXPECT_EQ(window->GetShortcutKey(), c.shortcut);
        EXPECT_EQ(window->GetTemplateID(), static_cast<uint32_t>(c.id));
        EXPECT_TRUE(IsInWindowList(window));
    }
}

TEST_F(WindowTemplateTest, TheServerSetsTheTargetAndTheFrameGoesToTheSpec) {
    RWindow* window = FromTemplate(400);
    ASSERT_NE(window->GetTargetView(), nullptr);
    EXPECT_EQ(window->GetTargetView()->GetViewIdentifier(), 0x54415247u);  // 'TARG'
    // The order is top, left, bottom, right: 120 high and 200 wide.
    const ShortRect expected{40, 60, 160, 260};
    EXPECT_EQ(window->GetSpec().bounds, expected);
}

TEST_F(WindowTemplateTest, TheTitleParameterIsReplacedAgainAndAgain) {
    RWindow* marked = FromTemplate(402);
    RWindow* open = FromTemplate(403);
    RWindow* unmarked = FromTemplate(400);
    // The second name is longer than the first and the last is empty, so a remnant of the previous
    // parameter would show: 402 reads "Scene - a.scn", then "Scene - longer name.scn", then "Scene
    // - ". The title of 400 has no place for a parameter.
    for (const char* name : {"a.scn", "longer name.scn", ""}) {
        RString63 parameter;
        parameter.AssignNulTerminated(name);
        marked->SetTitleParameter(parameter);
        open->SetTitleParameter(parameter);
        unmarked->SetTitleParameter(parameter);
        EXPECT_EQ(TitleOf(marked), std::string("Scene - ") + name);
        EXPECT_EQ(TitleOf(open), std::string("Render ") + name);
        EXPECT_EQ(TitleOf(unmarked), "Tools");
    }
}

TEST_F(WindowTemplateTest, DestroyingAWindowTakesItOutOfTheList) {
    RWindow* window = FromTemplate(404);
    // The test frees this window itself, hence Forget before the delete; afterwards the pointer
    // serves just as a value to look for.
    Forget(window);
    delete window;
    EXPECT_FALSE(IsInWindowList(window));
}

}  // namespace
}  // namespace framework_test
