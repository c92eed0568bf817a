#include <gtest/gtest.h>

#include "components/ComponentView.h"
#include "framework/panes/RPlatformDlogView.h"
#include "platform/panes/RPlatformDlog.h"
#include "tests/components/ComponentParametersRoad.h"

namespace {

// The user edits the component in its own view; OK leaves the values in the extension's
// buffer, and the stored block reads back equal.
TEST_F(ComponentParametersRoadTest, TheUsersEditsReachTheExtensionsBuffer) {
    EditEveryKindAndConfirm();
}

// A library without companion file shows its own dialog pane inside the generic view; the
// user's edits there reach the component's buffer. (Its map holds an opaque pointer, which
// has no stored form, so its block is not stored here.)
TEST_F(ComponentParametersRoadTest, TheNativePaneEditsTheComponentOfALibrary) {
    auto instance = Make(com_);
    ASSERT_NE(instance, nullptr);
    TestParamValues& values = Values(*instance);
    values.lng = 30;
    constexpr int16_t kTitle = 0x746C;    // 'titl'
    constexpr int16_t kEnabled = 0x6167;  // 'flag'
    constexpr int16_t kCount = 0x6720;    // 'lng '

    Step([&values](RWindow*, RView* view) {
        auto* shown = dynamic_cast<TPlatformComponentView*>(view);
        ASSERT_NE(shown, nullptr) << "the generic view 2620";
        RPlatformDlog* pane = shown->GetPaneView()->GetPane();
        ASSERT_NE(pane, nullptr);
        ShortPoint size;
        pane->GetSize(&size);
        EXPECT_EQ(shown->GetSize().v, size.v);
        EXPECT_EQ(shown->GetSize().h, size.h);
        int32_t count = 0;
        EXPECT_TRUE(pane->GetItemValue(kCount, ParamType::kLong, &count));
        EXPECT_EQ(count, 30) << "the pane shows the parameters";
        // Unlike the program's own controls, a pane is read also while its view is dimmed.
        shown->SetDimmed(true, false, true);
        count = 77;
        pane->SetItemValue(kCount, ParamType::kLong, &count);
        shown->ParamsChanged();
        EXPECT_EQ(values.lng, 77);
        shown->SetDimmed(false, false, true);
    });
    ClickPaneItem(kEnabled);
    ClickPaneItem(kTitle);
    ScriptInput([this] {
        for (const char* c = "Pane"; *c != 0; ++c) TypeCharacter(*c);
    });
    Step([this](RWindow* dialog, RView*) { Press(dialog, dialog->FindSubview(Code("ok  "))); });
    Release();

    ASSERT_TRUE(EditComponentParameters(instance.get()));
    EXPECT_EQ(values.flag, 1);
    EXPECT_STREQ(values.ctext.text, "Pane");
    EXPECT_EQ(values.lng, 77);
}

}  // namespace
