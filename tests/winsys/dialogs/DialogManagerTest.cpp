#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/winsys/WinsysFixture.h"
#include "tests/winsys/dialogs/StandInControls.h"

namespace {

// The form of the module's dialog 100: label 10, edit 11, radios 12 and 13 (a group),
// OK (1, the default) and Cancel (2).
constexpr int kForm = 100;
constexpr int kEdit = 11;
constexpr int kLeft = 12;
constexpr int kRight = 13;

struct Record {
    std::vector<std::string> events;
    HWND firstItem = nullptr;
    LPARAM initParam = 0;
};
// A dialog procedure has no access to the fixture, so it reaches the record through this pointer.
// It must be set before a dialog using FormProc is created, because WM_INITDIALOG already writes
// through it.
Record* gRecord = nullptr;

// Ends on OK and Cancel, recording every command.
INT_PTR FormProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // wParam is the control about to receive the focus. Returning TRUE lets the dialog manager
    // focus it; FALSE would mean the procedure had set the focus itself.
    if (message == WM_INITDIALOG) {
        gRecord->firstItem = reinterpret_cast<HWND>(wParam);
        gRecord->initParam = lParam;
        return TRUE;
    }
    if (message == WM_COMMAND) {
        gRecord->events.push_back("command " + std::to_string(LOWORD(wParam)));
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

class DialogManagerTest : public WinsysTest {
protected:
    void SetUp() override {
        WinsysTest::SetUp();
        RegisterStandInControls();
        gRecord = &record_;
    }
    void TearDown() override {
        // The record belongs to the fixture object, so the global must not outlive the test.
        gRecord = nullptr;
        WinsysTest::TearDown();
    }

    static HINSTANCE Program() { return GetModuleHandleA(nullptr); }
    static int FocusId() { return GetDlgCtrlID(GetFocus()); }

    Record record_;
};

TEST_F(DialogManagerTest, ModuleTemplateMakesItsItemsInDialogUnitsOfItsFont) {
    HWND dialog = CreateDialogParamA(Program(), MAKEINTRESOURCEA(kForm), nullptr, FormProc, 42);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(record_.initParam, 42);
    // The label, item 10, comes first in the form but takes no focus, so the edit is the one
    // offered.
    EXPECT_EQ(GetDlgCtrlID(record_.firstItem), kEdit);  // the first tab stop
    EXPECT_EQ(FocusId(), kEdit);
    EXPECT_EQ(StandInLog(), std::vector<std::string>{"select:Ada"});
    char title[32];
    GetWindowTextA(dialog, title, sizeof title);
    EXPECT_STREQ(title, "Settings\x85");
    // The low word holds the default button's id, and the high word marks that there is one.
    EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
    EXPECT_NE(SendMessageA(dialog, WM_GETFONT, 0, 0), 0);

    // Each item sits where MapDialogRect puts its template rectangle.
    RECT expected{50, 5, 150, 17};
    ASSERT_TRUE(MapDialogRect(dialog, &expected));
    RECT actual;
    HWND edit = GetDlgItem(dialog, kEdit);
    GetWindowRect(edit, &actual);
    // A RECT is passed as two points, turning screen coordinates into the dialog's client
    // coordinates so they compare with the mapped rectangle.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&actual), 2);
    EXPECT_TRUE(EqualRect(&actual, &expected));
    EXPECT_GT(expected.right - expected.left, 100);  // a dialog unit is not a pixel
    EXPECT_EQ(GetDlgItem(dialog, 99), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CONTROL_ID_NOT_FOUND);
    DestroyWindow(dialog);
}

TEST_F(DialogManagerTest, ModuleTemplatesAreFoundByNumberOrName) {
    // An integer resource, the same number written after "#", and a name must each find a
    // template.
    for (LPCSTR name : {MAKEINTRESOURCEA(kForm), "#100", "settings"}) {
        HWND dialog = CreateDialogParamA(Program(), name, nullptr, FormProc, 0);
        EXPECT_NE(dialog, nullptr);
        DestroyWindow(dialog);
    }
    EXPECT_EQ(CreateDialogParamA(Program(), "OTHER", nullptr, FormProc, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

TEST_F(DialogManagerTest, MissingOrBrokenTemplatesFail) {
    EXPECT_EQ(DialogBoxParamA(Program(), MAKEINTRESOURCEA(7), nullptr, FormProc, 0), -1);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    // An item of a class nobody registered fails the whole dialog, unless DS_NOFAILCREATE.
    for (DWORD extra : {DWORD{0}, DS_NOFAILCREATE}) {
        TemplateBuilder form(WS_POPUP | extra, 0, 0, 50, 50, "");
        form.Item(WS_CHILD | WS_TABSTOP, 0, 0, 10, 10, 5, "NoSuchClass", "");
        form.Item(WS_CHILD | WS_TABSTOP, 0, 20, 10, 10, 6, "TestEdit", "");
        HWND dialog = CreateDialogIndirectParamA(Program(), form.Template(), nullptr, FormProc, 0);
        // Without the flag the unknown class makes creation return null. With it, the dialog
        // survives and the item after the failed one, id 6, must still exist.
        EXPECT_EQ(dialog != nullptr, extra != 0);
        if (dialog != nullptr) {
            EXPECT_NE(GetDlgItem(dialog, 6), nullptr);
        }
    }
}

// Scripted keys against the modal form: what each sequence leaves focused, pressed and
// answered.
TEST_F(DialogManagerTest, KeyboardInterfaceOfAModalDialog) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, bool>> keys;  // virtual key, with Shift
        // The focused item just before the last key is injected, since the last key ends the
        // dialog and the focus can't be read from it afterwards.
        int focusBeforeEnd;
        std::vector<std::string> clicks;
        INT_PTR result;
    };
    // The tab ring is edit 11, radio 12, OK 1, Cancel 2. Four tabs therefore return to 11, and one
    // Shift+Tab from 11 lands on Cancel. Radio 13 is reached by the arrows, which wrap inside the
    // group: from 12, Down clicks 13 and Down again clicks 12.
    const Case kCases[] = {
        {"tab then return presses the default",
         {{VK_TAB, false}, {VK_RETURN, false}},
         kLeft,
         {},
         IDOK},
        {"tabs wrap",
         {{VK_TAB, false}, {VK_TAB, false}, {VK_TAB, false}, {VK_TAB, false}, {VK_ESCAPE, false}},
         kEdit,
         {},
         IDCANCEL},
        {"shift+tab goes back", {{VK_TAB, true}, {VK_RETURN, false}}, IDCANCEL, {}, IDCANCEL},
        {"arrows move and click within the group",
         {{VK_TAB, false}, {VK_DOWN, false}, {VK_DOWN, false}, {VK_ESCAPE, false}},
         kLeft,
         {"click:&Right", "click:&Left"},
         IDCANCEL},
        {"a letter finds the labelled field",
         {{VK_TAB, false}, {'N', false}, {VK_ESCAPE, false}},
         kEdit,
         {},
         IDCANCEL},
        {"a plain letter typed in a field is the field's",
         {{'R', false}, {VK_ESCAPE, false}},
         kEdit,
         {},
         IDCANCEL},
        {"return on a focused push button presses it",
         {{VK_TAB, true}, {VK_TAB, true}, {VK_RETURN, false}},
         IDOK,
         {},
         IDOK},
    };
    for (const Case& test : kCases) {
        SCOPED_TRACE(test.name);
        // Assigning in place keeps the record's address, so gRecord stays valid for the next case.
        record_ = {};
        int focus = 0;
        for (size_t i = 0; i < test.keys.size(); ++i) {
            const auto [key, shift] = test.keys[i];
            const bool last = i + 1 == test.keys.size();
            // Each key is its own step, so the dialog can act on one before the next arrives. The
            // key data is captured by value because the step runs after this iteration has ended;
            // focus is captured by reference because it is read once the dialog has returned.
            ScriptInput([=, &focus] {
                if (last) focus = FocusId();
                if (shift) InjectKey(VK_SHIFT, true);
                InjectKey(key, true);
                InjectKey(key, false);
                if (shift) InjectKey(VK_SHIFT, false);
            });
        }
        StandInLog().clear();
        const INT_PTR result =
            DialogBoxParamA(Program(), MAKEINTRESOURCEA(kForm), nullptr, FormProc, 0);
        EXPECT_EQ(result, test.result);
        EXPECT_EQ(focus, test.focusBeforeEnd);
        std::vector<std::string> clicks;
        // Other entries, such as the edit's "select:" one, say nothing about presses and are left
        // out.
        for (const std::string& entry : StandInLog())
            if (entry.rfind("click:", 0) == 0) clicks.push_back(entry);
        EXPECT_EQ(clicks, test.clicks);
    }
}

TEST_F(DialogManagerTest, AltLetterRunsAMnemonicEvenFromAField) {
    ScriptInput([] {
        InjectKey(VK_MENU, true);
        InjectKey('R', true);
        InjectKey('R', false);
        InjectKey(VK_MENU, false);
    });
    int focus = 0;
    // A separate step, so the focus is read after Alt+R has been handled. Escape then closes the
    // dialog as command 2.
    ScriptInput([&] {
        focus = FocusId();
        InjectKey(VK_ESCAPE, true);
        InjectKey(VK_ESCAPE, false);
    });
    EXPECT_EQ(DialogBoxParamA(Program(), MAKEINTRESOURCEA(kForm), nullptr, FormProc, 0), IDCANCEL);
    EXPECT_EQ(focus, kRight);
    EXPECT_EQ(record_.events, (std::vector<std::string>{"command 13", "command 2"}));
}

TEST_F(DialogManagerTest, ModalDialogDisablesItsOwnerAndIsCancelledWhenNoInputCanCome) {
    HWND owner = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200);
    // Starts as true so the check below fails if the step never runs.
    bool ownerEnabledInside = true;
    ScriptInput([&] { ownerEnabledInside = IsWindowEnabled(owner); });
    // The only step injects no keys, so once it has run nothing could end the dialog. The cancel
    // still passes through FormProc as command 2, and the owner must be enabled again afterwards.
    EXPECT_EQ(DialogBoxParamA(Program(), MAKEINTRESOURCEA(kForm), owner, FormProc, 0), IDCANCEL);
    EXPECT_FALSE(ownerEnabledInside);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(record_.events, std::vector<std::string>{"command 2"});
}

TEST_F(DialogManagerTest, SetDefIdMovesTheDefaultButtonThatReturnPresses) {
    ScriptInput([] {
        // DialogBoxParamA doesn't hand out the handle while it runs, so the step finds the dialog
        // as the active window.
        HWND dialog = GetActiveWindow();
        SendMessageA(dialog, DM_SETDEFID, IDCANCEL, 0);
        InjectKey(VK_RETURN, true);
        InjectKey(VK_RETURN, false);
    });
    EXPECT_EQ(DialogBoxParamA(Program(), MAKEINTRESOURCEA(kForm), nullptr, FormProc, 0), IDCANCEL);
    // The old default loses its button style before the new one gains it.
    EXPECT_EQ(StandInLog(),
              (std::vector<std::string>{"select:Ada", "style:OK=0", "style:Cancel=1"}));
}

TEST_F(DialogManagerTest, ItemTextsNumbersAndChecks) {
    HWND dialog = CreateDialogParamA(Program(), MAKEINTRESOURCEA(kForm), nullptr, FormProc, 0);
    ASSERT_NE(dialog, nullptr);
    struct Number {
        const char* text;
        BOOL isSigned;
        BOOL translated;
        UINT value;
    };
    // The limits are checked from both sides: 4294967295 is the largest unsigned value and one
    // more fails; 2147483648 is one too many for a signed read, while -2147483648 just fits as
    // 0x80000000. Failures give 0, so only the translated flag tells them from a real zero.
    const Number kNumbers[] = {
        {"42", FALSE, TRUE, 42},
        {"  -17 ", TRUE, TRUE, static_cast<UINT>(-17)},
        {"-17", FALSE, FALSE, 0},
        {"4294967295", FALSE, TRUE, 4294967295u},
        {"4294967296", FALSE, FALSE, 0},
        {"2147483648", TRUE, FALSE, 0},
        {"-2147483648", TRUE, TRUE, 0x80000000u},
        {"12a", FALSE, FALSE, 0},
        {"", FALSE, FALSE, 0},
    };
    for (const Number& number : kNumbers) {
        SetDlgItemTextA(dialog, kEdit, number.text);
        // Neither TRUE nor FALSE, so a call that leaves the flag unwritten is noticed.
        BOOL translated = -1;
        EXPECT_EQ(GetDlgItemInt(dialog, kEdit, &translated, number.isSigned), number.value)
            << number.text;
        EXPECT_EQ(translated, number.translated) << number.text;
    }
    SetDlgItemInt(dialog, kEdit, static_cast<UINT>(-5), TRUE);
    char text[16];
    // The returned length leaves out the terminating NUL.
    EXPECT_EQ(GetDlgItemTextA(dialog, kEdit, text, sizeof text), 2u);
    EXPECT_STREQ(text, "-5");

    // Checks the last id and clears the others in the range from kLeft to kRight.
    CheckRadioButton(dialog, kLeft, kRight, kRight);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kLeft), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kRight), BST_CHECKED);
    CheckDlgButton(dialog, kLeft, BST_CHECKED);
    EXPECT_EQ(SendDlgItemMessageA(dialog, kLeft, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_FALSE(CheckDlgButton(dialog, 99, BST_CHECKED));
    DestroyWindow(dialog);
}

// A DS_CONTROL template makes a child dialog whose items join its parent's tab order.
TEST_F(DialogManagerTest, ChildDialogItemsJoinTheParentsTabOrder) {
    TemplateBuilder outer(WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, "");
    outer.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 5, 40, 12, 21, "TestEdit", "outer");
    HWND dialog = CreateDialogIndirectParamA(Program(), outer.Template(), nullptr, FormProc, 0);
    ASSERT_NE(dialog, nullptr);
    // The caption is requested on purpose: DS_CONTROL must strip it and add WS_EX_CONTROLPARENT,
    // which lets the tab search enter the child.
    TemplateBuilder inner(DS_CONTROL | WS_CHILD | WS_VISIBLE | WS_CAPTION, 5, 30, 100, 40, "");
    inner.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 40, 12, 31, "TestEdit", "inner");
    HWND child = CreateDialogIndirectParamA(Program(), inner.Template(), dialog, FormProc, 0);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(GetParent(child), dialog);
    EXPECT_TRUE(GetWindowLongA(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
    EXPECT_FALSE(GetWindowLongA(child, GWL_STYLE) & WS_CAPTION);
    HWND outerEdit = GetDlgItem(dialog, 21);
    HWND innerEdit = GetDlgItem(child, 31);
    // With just two tab stops, stepping forward or back from one always gives the other, across
    // the dialog boundary.
    EXPECT_EQ(GetNextDlgTabItem(dialog, outerEdit, FALSE), innerEdit);
    EXPECT_EQ(GetNextDlgTabItem(dialog, innerEdit, FALSE), outerEdit);
    EXPECT_EQ(GetNextDlgTabItem(dialog, outerEdit, TRUE), innerEdit);
    // Destroying the parent also destroys the child dialog.
    DestroyWindow(dialog);
}

}  // namespace
