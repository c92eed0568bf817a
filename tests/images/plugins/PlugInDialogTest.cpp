/*
 * Runs the plug-in chooser over two scanned records and checks how keys and mouse presses change
 * the selection and end the dialog. Input is queued as script steps before RunModal, which plays
 * them while the dialog is up; one test instead hands key events straight to the dialog. The
 * fixture owns the scripted host, which has to exist before the dialog is built and outlive its
 * window.
 */
#include <gtest/gtest.h>

#include <memory>

#include "foundation/events/REvent.h"
#include "foundation/utilities/ValueRecords.h"
#include "framework/views/ViewServer.h"
#include "images/plugins/PlugInDialog.h"
#include "images/plugins/PlugInListView.h"
#include "tests/images/plugins/PlugInTestSupport.h"
#include "tests/support/framework/ScriptedDialog.h"

namespace {

using test_support::ScriptedDialogApplication;
using test_support::ScriptedDialogHost;

class PlugInDialogTest : public test_support::PlugInScanTest {
protected:
    // The view classes are registered here because Build creates the chooser from the view
    // resource in the data file.
    void SetUp() override {
        PlugInScanTest::SetUp();
        Install("RecordingFormat.so", "RecordingFormat.so");
        Scan(FourCharCode("8BAM"));
        ASSERT_EQ(list_.Count(), 2);
        host_ = std::make_unique<ScriptedDialogHost>();
        RegisterPlugInViewClasses();
    }
    // The window is closed while the host's application is still there.
    void TearDown() override {
        if (dialog_ != nullptr) dialog_->CloseWindow();
        host_.reset();
        PlugInScanTest::TearDown();
    }
    // The chooser over the two records, the first one selected.
    TPlugDialog* Build() {
        dialog_ = dynamic_cast<TPlugDialog*>(
            GetViewServer().CreateViewsByIDFromFile(dataFile_, kPlugInChooserViewID, nullptr));
        EXPECT_NE(dialog_, nullptr);
        // An EXPECT does not leave the function, so null is returned by hand and each test asserts
        // on the result before using the dialog.
        if (dialog_ == nullptr) return nullptr;
        host_->application->watched = dialog_;
        listView_ = dialog_->GetPlugInList();
        EXPECT_NE(listView_, nullptr);
        listView_->SetPlugInList(&list_);
        listView_->SelectItem(1, false, false, true);
        return dialog_;
    }

    std::unique_ptr<ScriptedDialogHost> host_;
    TPlugDialog* dialog_ = nullptr;
    TPlugListView* listView_ = nullptr;
};

// The arrow keys stop at either end of the list; a double click on it ends the dialog as
// OK does.
TEST_F(PlugInDialogTest, KeysMoveTheSelectionAndADoubleClickEndsWithOK) {
    TPlugDialog* dialog = Build();
    ASSERT_NE(dialog, nullptr);
    const auto type = ScriptedDialogApplication::Type;
    // Each step checks what the key of the step before did and only then sends its own, so the
    // selection goes 1, 2, 2, 1, 1.
    ScriptInput([&] { type(VK_DOWN); });
    ScriptInput([&] {
        EXPECT_EQ(listView_->GetFirstSelectedItem(), 2);
        type(VK_DOWN);
    });
    ScriptInput([&] {
        EXPECT_EQ(listView_->GetFirstSelectedItem(), 2) << "not beyond the last item";
        type(VK_UP);
    });
    ScriptInput([&] {
        EXPECT_EQ(listView_->GetFirstSelectedItem(), 1);
        type(VK_UP);
    });
    ScriptInput([&] {
        EXPECT_EQ(listView_->GetFirstSelectedItem(), 1) << "not above the first item";
        ScriptedDialogApplication::Press(dialog, listView_);
    });
    // The button has to come up between the two presses for the second to count as a new click.
    ScriptInput(ScriptedDialogApplication::Release);
    // The second press is the double click, which ends the dialog.
    ScriptInput([&] { ScriptedDialogApplication::Press(dialog, listView_); });
    // The result is the four-character identifier of the item that ended the dialog, with "ok"
    // filled up by two spaces. No step may be left over, which shows that the dialog did not end
    // before the second press.
    EXPECT_EQ(dialog->RunModal(), FourCharCode("ok  "));
    EXPECT_EQ(PendingScriptSteps(), 0u);
}

TEST_F(PlugInDialogTest, EscapeCancels) {
    TPlugDialog* dialog = Build();
    ASSERT_NE(dialog, nullptr);
    ScriptInput([] { ScriptedDialogApplication::Type(VK_ESCAPE); });
    EXPECT_EQ(dialog->RunModal(), FourCharCode("cncl"));
}

// Keys reaching the dialog itself, past a list that is not the target.
TEST_F(PlugInDialogTest, DialogMovesTheSelectionWithinTheList) {
    TPlugDialog* dialog = Build();
    ASSERT_NE(dialog, nullptr);
    const struct {
        int16_t from;
        uint16_t key;
        int16_t to;
    } cases[] = {
        {1, TPlugDialog::kDownKey, 2},
        {2, TPlugDialog::kDownKey, 2},
        {2, TPlugDialog::kUpKey, 1},
        {1, TPlugDialog::kUpKey, 1},
    };
    // The selection is set anew for each case, so none depends on the one before. DoKeyEvent
    // returns true at the ends of the list as well: the key counts as handled even when the
    // selection stays.
    for (const auto& c : cases) {
        listView_->SelectItem(c.from, false, false, true);
        REvent event(nullptr);
        event.character = c.key;
        EXPECT_TRUE(dialog->DoKeyEvent(&event));
        EXPECT_EQ(listView_->GetFirstSelectedItem(), c.to) << c.from << " " << c.key;
    }
}

}  // namespace
