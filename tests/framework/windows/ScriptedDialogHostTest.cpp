/*
 * Runs dialogs from the program's data file modally and plays user input into them. A test queues
 * its steps with ScriptInput before starting the dialog, and the steps run inside the modal loop,
 * which the test could not otherwise reach. The results are checked afterwards, together with
 * PendingScriptSteps, which must be 0 to show that the script was played to its end. The fixture
 * sets up the host, the field units and the resource file, and holds a built dialog until it is
 * deleted.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/strings/RHeapString.h"
#include "foundation/utilities/ValueRecords.h"
#include "framework/fields/FieldUnit.h"
#include "framework/fields/REditText.h"
#include "framework/numberfields/NumberFieldUnit.h"
#include "framework/sliders/SliderValueDialog.h"
#include "framework/views/ViewServer.h"
#include "framework/windows/WindowList.h"
#include "tests/support/framework/ScriptedDialog.h"
#include "winsys/control/WinsysControl.h"
#include "winsys/gdi/PngWriter.h"

namespace {

using test_support::ScriptedDialogApplication;

constexpr int16_t kSaveWorkspaceDialog = 10005;
constexpr int16_t kSliderValueDialog = 1703;

// Dialogs of the program's data file, run modally by the scripted dialog host.
class ScriptedDialogHostTest : public ::testing::Test {
protected:
    // The data file is made current because Build looks up its template by number alone, without
    // naming a file.
    void SetUp() override {
        host_ = std::make_unique<test_support::ScriptedDialogHost>();
        InitFieldUnit();
        InitNumberFieldUnit();
        program_ = OpenResourceFile(VELMORA_DATA_FILE);
        ASSERT_NE(program_, nullptr);
        SetCurrentResourceFile(program_);
    }
    // Undoes SetUp backwards: the dialog goes while its resource file and the host still exist,
    // and the host goes last.
    void TearDown() override {
        // Null when the test built no dialog or has already deleted it.
        if (dialog_ != nullptr) {
            dialog_->CloseWindow();
            delete dialog_;
        }
        SetCurrentResourceFile(nullptr);
        CloseResourceFile(program_);
        host_.reset();
    }

    // The dialog of the template, kept after its modal run.
    RWindow* Build(int16_t id) {
        dialog_ = GetViewServer().CreateViewsByID(id, nullptr);
        EXPECT_NE(dialog_, nullptr);
        if (dialog_ == nullptr) return nullptr;
        // Closing must not free the dialog, since tests read its fields after the run and delete
        // it themselves.
        dialog_->SetFreesOnClose(false);
        host_->application->watched = dialog_;
        return dialog_;
    }
    // The colour of a client pixel of the dialog as the screen shows it.
    static uint32_t PixelAt(RWindow* dialog, int x, int y) {
        // The surface belongs to the top-level window and includes its frame, so the client point
        // is taken to screen coordinates and the window's corner is subtracted. The row times the
        // width plus the column then gives the index, and the final mask drops the top byte to
        // leave red, green and blue.
        HWND handle = ScriptedDialogApplication::HandleOf(dialog);
        HWND top = GetAncestor(handle, GA_ROOT);
        POINT point{x, y};
        ClientToScreen(handle, &point);
        RECT frame;
        GetWindowRect(top, &frame);
        const WindowSurface* surface = GetWindowSurface(top);
        return surface->pixels[static_cast<size_t>((point.y - frame.top) * surface->width +
                                                   (point.x - frame.left))] &
               0xFFFFFF;
    }
    // Whether anything but the colour is drawn inside the view.
    static bool DrawsOver(RWindow* dialog, RView* view, uint32_t color) {
        // The view's location is used directly as dialog coordinates, which fits direct subviews
        // of the dialog. The scan stops at the first differing pixel, and a view without area
        // counts as not drawn.
        const LongPoint at = view->GetLocation();
        const LongPoint size = view->GetSize();
        for (int y = at.v; y < at.v + size.v; ++y)
            for (int x = at.h; x < at.h + size.h; ++x)
                if (PixelAt(dialog, x, y) != color) return true;
        return false;
    }

    // Owns the host, and through it the application that the tests tell which dialog to watch.
    std::unique_ptr<test_support::ScriptedDialogHost> host_;
    RResourceFile* program_ = nullptr;
    RWindow* dialog_ = nullptr;
};

// The client area shows the button face, as the program paints dialogs, with the items
// drawn over it: the workspace name dialog and the slider value dialog.
TEST_F(ScriptedDialogHostTest, DialogsPaintTheirBackgroundAndItems) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // Turns a COLORREF, with red in the low byte, into the order PixelAt returns: 0xC8D0D4 becomes
    // 0xD4D0C8.
    const uint32_t faceOnScreen = (face & 0xFF) << 16 | (face & 0xFF00) | (face >> 16 & 0xFF);
    for (const int16_t id : {kSaveWorkspaceDialog, kSliderValueDialog}) {
        RWindow* dialog = Build(id);
        ASSERT_NE(dialog, nullptr);
        // The checks themselves are a script step, because the dialog is on the screen only while
        // RunModal runs.
        ScriptInput([&] {
            HWND handle = ScriptedDialogApplication::HandleOf(dialog);
            // Erases and repaints at once, so the pixels read below are those of a finished paint.
            InvalidateRect(handle, nullptr, TRUE);
            UpdateWindow(handle);
            // Leaves a picture of each dialog in the test's temporary folder, named by template
            // number.
            const std::string name = "scripted-dialog-" + std::to_string(id) + ".png";
            EXPECT_TRUE(WriteSurfacePng((testing::TempDir() + name).c_str(),
                                        *GetWindowSurface(GetAncestor(handle, GA_ROOT))));
            const LongPoint size = dialog->GetSize();
            EXPECT_EQ(PixelAt(dialog, 3, 3), faceOnScreen) << id;
            // Three pixels in from the last column and row, mirroring the check at 3, 3.
            EXPECT_EQ(PixelAt(dialog, size.h - 4, size.v - 4), faceOnScreen) << id;
            // Subviews are numbered from 1.
            for (int32_t n = 1; n <= dialog->CountSubviews(); ++n)
                EXPECT_TRUE(DrawsOver(dialog, dialog->GetSubviewAt(n), faceOnScreen)) << id;
            // Ends the modal run; without it RunModal would go on waiting for input.
            ScriptedDialogApplication::Type(VK_ESCAPE);
        });
        dialog->RunModal();
        EXPECT_EQ(PendingScriptSteps(), 0u);
        dialog->CloseWindow();
        delete dialog;
        // Cleared because the dialog is already deleted and TearDown would otherwise delete it
        // again.
        dialog_ = nullptr;
    }
}

// A click into the field, then keys: every key reaches the field, not only the first.
TEST_F(ScriptedDialogHostTest, TypedKeysAfterAClickAllReachTheField) {
    RWindow* dialog = Build(kSaveWorkspaceDialog);
    ASSERT_NE(dialog, nullptr);
    RView* name = dialog->FindSubview(FourCharCode("NAME"));
    ASSERT_NE(name, nullptr);
    // Press and release are separate steps, so the dialog can handle the press before the button
    // comes up.
    ScriptInput([&] { ScriptedDialogApplication::Press(dialog, name); });
    ScriptInput(ScriptedDialogApplication::Release);
    // The characters are sent from a single step, one straight after another, which is the case
    // where later keys could get lost.
    ScriptInput([] {
        for (const char c : std::string("400")) ScriptedDialogApplication::Type(c);
    });
    ScriptInput([&] {
        // View identifiers have four characters, so "ok" is padded with two spaces. RunModal
        // returns the identifier of the button that ended the dialog.
        ScriptedDialogApplication::Press(dialog, dialog->FindSubview(FourCharCode("ok  ")));
    });
    ScriptInput(ScriptedDialogApplication::Release);
    EXPECT_EQ(dialog->RunModal(), FourCharCode("ok  "));
    RHeapString text;
    // Reading the field after the run works because Build keeps the dialog from being freed on
    // closing.
    static_cast<REditText*>(name)->GetText(&text);
    EXPECT_STREQ(text.GetBuffer(), "400");
    EXPECT_EQ(PendingScriptSteps(), 0u);
}

// RunSliderValueDialog builds its dialog itself, so the first step has to find it among the open
// windows by its template number instead of using Build.
TEST_F(ScriptedDialogHostTest, ANumberTypedIntoTheSliderValueDialogIsTakenOnReturn) {
    ScriptInput([this] {
        PointerList& windows = GetWindowList();
        RWindow* dialog = nullptr;
        for (int32_t i = 1; i <= windows.Count(); ++i)
            if (auto* window = static_cast<RWindow*>(windows.At(i));
                window->GetTemplateID() == kSliderValueDialog)
                dialog = window;
        // A failed assertion here leaves only this step, not the test, but it keeps the null
        // pointer from being used.
        ASSERT_NE(dialog, nullptr);
        host_->application->watched = dialog;
        ScriptedDialogApplication::Press(dialog, dialog->FindSubview(FourCharCode("VALU")));
    });
    ScriptInput(ScriptedDialogApplication::Release);
    ScriptInput([] {
        // Moves to the end of the text and deletes backwards, so that 400 replaces the starting
        // value and is not added to it.
        ScriptedDialogApplication::Type(VK_END);
        for (int n = 0; n < 8; ++n) ScriptedDialogApplication::Type(VK_BACK);
        for (const char c : std::string("400")) ScriptedDialogApplication::Type(c);
        ScriptedDialogApplication::Type(VK_RETURN);
    });
    // The value is fixed point with 16 fraction bits: 1 << 16 is 1.0 and the typed 400 comes back
    // as 400 << 16. It lies within the limits of 0 and 1000 passed below.
    FixedNumber value{1 << 16};
    EXPECT_TRUE(RunSliderValueDialog(&value, RHeapString("0"), RHeapString("1000")));
    EXPECT_EQ(value.raw, 400 << 16);
    EXPECT_EQ(PendingScriptSteps(), 0u);
}

}  // namespace
