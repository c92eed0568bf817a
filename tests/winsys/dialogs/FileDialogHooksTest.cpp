/*
 * Runs the open, save and colour dialogs with answers queued beforehand, and checks which messages
 * an application's hook receives and what it can change. The hooks are free functions, so they
 * reach the current test's script through a global pointer that the fixture sets before the test
 * and clears after it. They append strings to one list, and the tests compare that list whole, so
 * a message out of order fails as surely as a missing one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/winsys/WinsysFixture.h"
#include "tests/winsys/dialogs/StandInControls.h"
#include "winsys/control/ColorDialogScript.h"
#include "winsys/control/FileDialogScript.h"

namespace {

// What a hook saw, and what it does: refuse the first OK, change the path on the next.
struct HookScript {
    std::vector<std::string> seen;
    // Counted down by the hooks as they handle an OK. The old-style hook decrements it on an
    // accepted OK too, so there it ends below zero.
    int refusals = 0;
    std::string replacement;
    // Null makes the hook leave the dialog's default extension alone.
    const char* defaultExtension = nullptr;
};
HookScript* gScript = nullptr;

// The buffer starts zeroed, so a message that goes unanswered yields an empty string.
std::string Spec(HWND frame) {
    char name[MAX_PATH] = {};
    SendMessageA(frame, CDM_GETSPEC, sizeof name, reinterpret_cast<LPARAM>(name));
    return name;
}

UINT_PTR ExplorerHook(HWND hook, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* dialog = reinterpret_cast<OPENFILENAMEA*>(lParam);
        gScript->seen.push_back("init " + std::to_string(dialog->lCustData));
        return TRUE;
    }
    if (message == WM_COMMAND) gScript->seen.push_back("command " + std::to_string(LOWORD(wParam)));
    if (message != WM_NOTIFY) return 0;
    const auto* notify = reinterpret_cast<const OFNOTIFYA*>(lParam);
    // An Explorer hook is given a child window of the dialog, while the CDM_ messages have to go
    // to the dialog itself, its parent.
    HWND frame = GetParent(hook);
    switch (notify->hdr.code) {
        case CDN_INITDONE:
            gScript->seen.push_back("initdone");
            return 0;
        case CDN_TYPECHANGE:
            gScript->seen.push_back("type " + std::to_string(notify->lpOFN->nFilterIndex));
            // Set while the type changes, the extension is in place before the OK that follows, so
            // "second" is already "second.png" when CDN_FILEOK arrives.
            if (gScript->defaultExtension != nullptr)
                SendMessageA(frame, CDM_SETDEFEXT, 0,
                             reinterpret_cast<LPARAM>(gScript->defaultExtension));
            return 0;
        case CDN_FILEOK:
            gScript->seen.push_back("ok " + std::string(notify->lpOFN->lpstrFile) + " spec " +
                                    Spec(frame));
            if (gScript->refusals > 0) {
                --gScript->refusals;
                // The refusal takes both steps: the nonzero message result keeps the dialog open,
                // and returning TRUE tells the dialog that the hook set one.
                SetWindowLongPtrA(hook, DWLP_MSGRESULT, 1);
                return TRUE;
            }
            // This writes into the caller's own buffer, so the replacement and its terminator have
            // to fit in nMaxFile bytes.
            if (!gScript->replacement.empty())
                std::strcpy(notify->lpOFN->lpstrFile, gScript->replacement.c_str());
            return 0;
        default:
            return 0;
    }
}

UINT_PTR OldStyleHook(HWND hook, UINT message, WPARAM wParam, LPARAM lParam) {
    // Registering the same string gives the same number everywhere, so this matches the message
    // the dialog sends.
    static const UINT fileOk = RegisterWindowMessageA(FILEOKSTRINGA);
    static const UINT typeChange = RegisterWindowMessageA(LBSELCHSTRINGA);
    if (message == WM_INITDIALOG) gScript->seen.push_back("init");
    if (message == typeChange)
        gScript->seen.push_back("type " + std::to_string(wParam) + "/" +
                                std::to_string(LOWORD(lParam)));
    if (message == fileOk) {
        char name[MAX_PATH];
        GetDlgItemTextA(hook, edt1, name, sizeof name);
        gScript->seen.push_back(std::string("ok ") + name);
        // Nonzero refuses the name. With one refusal the first OK tests 1 > 0 and is refused, the
        // second tests 0 > 0 and passes.
        return gScript->refusals-- > 0;
    }
    if (message == WM_COMMAND) gScript->seen.push_back("command " + std::to_string(LOWORD(wParam)));
    return 0;
}

class FileDialogHooksTest : public WinsysTest {
protected:
    void SetUp() override {
        WinsysTest::SetUp();
        RegisterStandInControls();
        gScript = &script_;
        record_.lStructSize = sizeof record_;
        record_.hInstance = GetModuleHandleA(nullptr);
        // Pairs of label and pattern; the literal's own terminator supplies the second null that
        // ends the list.
        record_.lpstrFilter = "Text\0*.txt\0Pictures\0*.png\0";
        record_.nFilterIndex = 1;
        record_.lpstrFile = path_;
        record_.nMaxFile = sizeof path_;
        record_.lCustData = 77;
        // OFN_EXPLORER is left out here, so a test gets the old-style dialog unless it adds the
        // flag.
        record_.Flags = OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_NOVALIDATE;
    }
    void TearDown() override {
        // The script is a member of this fixture, so the pointer must not outlive it.
        gScript = nullptr;
        WinsysTest::TearDown();
    }

    HookScript script_;
    OPENFILENAMEA record_{};
    char path_[MAX_PATH] = "start.txt";
};

TEST_F(FileDialogHooksTest, ExplorerHooksHearNotificationsAndMayRefuseOrChangeTheName) {
    record_.Flags |= OFN_EXPLORER;
    record_.lpTemplateName = "EXTRAS95";
    record_.lpfnHook = ExplorerHook;
    script_.refusals = 1;
    script_.defaultExtension = "png";
    script_.replacement = "C:\\elsewhere\\final.png";
    // Filter index 0 leaves the type as it is, so no "type" entry comes before this OK; the 1999
    // shows up as a command.
    QueueFileDialogAnswer({false, "C:\\a\\first", 0, {1999}, {}});
    QueueFileDialogAnswer({false, "C:\\a\\second", 2, {}, {}});
    ASSERT_TRUE(GetSaveFileNameA(&record_));
    EXPECT_EQ(script_.seen, (std::vector<std::string>{"init 77", "initdone", "command 1999",
                                                      "ok C:\\a\\first spec first", "type 2",
                                                      "ok C:\\a\\second.png spec second"}));
    EXPECT_STREQ(path_, "C:\\elsewhere\\final.png");
    // The offset is worked out after the hook's change: "C:\elsewhere\" is 13 characters, where
    // "C:\a\" would have given 5.
    EXPECT_EQ(record_.nFileOffset, 13);
    EXPECT_EQ(record_.nFilterIndex, 2u);
}

TEST_F(FileDialogHooksTest, OldStyleHooksGetRegisteredMessagesAndTheNameField) {
    record_.lpTemplateName = "WHOLE";
    record_.lpfnHook = OldStyleHook;
    script_.refusals = 1;
    QueueFileDialogAnswer({false, "C:\\x\\one.txt", 2, {}, {}});
    QueueFileDialogAnswer({false, "C:\\x\\two.txt", 0, {}, {}});
    ASSERT_TRUE(GetOpenFileNameA(&record_));
    // The type entry holds the combo box's id and a zero-based row, so filter 2 is reported as 1.
    // The hook sees the OK button's command before the registered message.
    EXPECT_EQ(script_.seen,
              (std::vector<std::string>{"init", "type 1136/1", "command 1", "ok C:\\x\\one.txt",
                                        "command 1", "ok C:\\x\\two.txt"}));
    EXPECT_STREQ(path_, "C:\\x\\two.txt");
    // Without an answer the dialog is cancelled, and the hook sees Cancel pressed.
    script_.seen.clear();
    EXPECT_FALSE(GetOpenFileNameA(&record_));
    EXPECT_EQ(script_.seen, (std::vector<std::string>{"init", "command 2"}));
    // Zero tells a cancelled dialog from one that failed.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(FileDialogHooksTest, AMissingTemplateFailsTheDialog) {
    for (DWORD style : {DWORD{0}, OFN_EXPLORER}) {
        // The flag is added and not removed, so the old-style pass has to come first.
        record_.Flags |= style;
        record_.lpTemplateName = "NOSUCH";
        record_.lpfnHook = OldStyleHook;
        EXPECT_FALSE(GetOpenFileNameA(&record_));
        EXPECT_EQ(CommDlgExtendedError(), CDERR_FINDRESFAILURE);
    }
}

UINT_PTR ColorHook(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG)
        gScript->seen.push_back("init " +
                                std::to_string(reinterpret_cast<CHOOSECOLORA*>(lParam)->lCustData) +
                                (IsWindow(dialog) ? " window" : ""));
    return 0;
}

TEST_F(FileDialogHooksTest, TheColourDialogsHookStartsWithItsRecord) {
    // ChooseColor requires room for sixteen custom colours, even when the test uses none.
    COLORREF custom[16] = {};
    CHOOSECOLORA colour{};
    colour.lStructSize = sizeof colour;
    colour.lpCustColors = custom;
    colour.Flags = CC_ENABLEHOOK;
    colour.lpfnHook = ColorHook;
    colour.lCustData = 5;
    QueueColorDialogAnswer({false, RGB(1, 2, 3)});
    EXPECT_TRUE(ChooseColorA(&colour));
    EXPECT_EQ(colour.rgbResult, RGB(1, 2, 3));
    EXPECT_EQ(script_.seen, std::vector<std::string>{"init 5 window"});
}

}  // namespace
