// The file dialogs as a user browses them: the folder's list, "Look in", the up button,
// the file types, typed folders and patterns, the flags' messages and several files chosen.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/winsys/WinsysFixture.h"
#include "tests/winsys/dialogs/StandInControls.h"
#include "winsys/control/FileDialogScript.h"
#include "winsys/dialogs/FileDialogLayout.h"
#include "winsys/dialogs/FileDialogPaths.h"

namespace {

// The list's rows, folders marked by a final "/".
std::vector<std::string> Rows(HWND frame) {
    HWND list = GetDlgItem(frame, lst1);
    std::vector<std::string> rows;
    const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (WPARAM i = 0; i < static_cast<WPARAM>(count); ++i) {
        char text[MAX_PATH];
        SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        rows.push_back(std::string(text) + (SendMessageA(list, LB_GETITEMDATA, i, 0) ? "/" : ""));
    }
    return rows;
}

std::vector<std::string> ComboItems(HWND frame, int id) {
    std::vector<std::string> items;
    const LRESULT count = SendDlgItemMessageA(frame, id, CB_GETCOUNT, 0, 0);
    for (WPARAM i = 0; i < static_cast<WPARAM>(count); ++i) {
        char text[MAX_PATH];
        SendDlgItemMessageA(frame, id, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

std::string Text(HWND frame, int id) {
    char text[MAX_PATH * 2] = {};
    GetDlgItemTextA(frame, id, text, sizeof text);
    return text;
}

// A left click at a screen point of the dialog, shown as a user sees it, its messages
// dispatched as the dialog's loop would.
void ClickAt(HWND frame, POINT at) {
    ShowWindow(frame, SW_SHOW);
    InjectMouseMove(at.x, at.y);
    InjectMouseButton(MouseButton::Left, true);
    InjectMouseButton(MouseButton::Left, false);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

POINT ScreenCentre(HWND window, RECT rect) {
    POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    ClientToScreen(window, &centre);
    return centre;
}

POINT RowCentre(HWND frame, int row) {
    HWND list = GetDlgItem(frame, lst1);
    RECT rect{};
    SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect));
    return ScreenCentre(list, rect);
}

// A click on the row with the key held (0 for none).
void ClickRow(HWND frame, int row, int key = 0) {
    const POINT at = RowCentre(frame, row);
    if (key != 0) InjectKey(key, true);
    ClickAt(frame, at);
    if (key != 0) InjectKey(key, false);
}

void DoubleClickRow(HWND frame, int row) {
    const POINT at = RowCentre(frame, row);
    ClickAt(frame, at);
    ClickAt(frame, at);
}

void ClickControl(HWND frame, int id) {
    HWND control = GetDlgItem(frame, id);
    RECT rect;
    GetClientRect(control, &rect);
    ClickAt(frame, ScreenCentre(control, rect));
}

const std::vector<std::string> kImageRows = {"Sub/", "alpha.png", "Beta.PNG", "c.bmp"};
const std::vector<std::string> kAllRows = {"Sub/", "alpha.png", "Beta.PNG", "c.bmp", "notes.txt"};

// A folder holding a sub-folder (with one image), two PNG files, a BMP file, a text file
// and two dot entries, with an open dialog's record pointing at it.
class FileDialogBrowse : public WinsysTest {
protected:
    void SetUp() override {
        WinsysTest::SetUp();
        RegisterStandInControls();
        char pattern[] = "/tmp/filedlgXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        posix_ = pattern;
        win32_ = "C:" + posix_;
        std::replace(win32_.begin(), win32_.end(), '/', '\\');
        for (const char* folder : {"Sub", ".dots"})
            std::system(("mkdir " + posix_ + "/" + folder).c_str());
        for (const char* file :
             {"alpha.png", "Beta.PNG", "c.bmp", "notes.txt", ".hidden.png", "Sub/inner.png"})
            std::ofstream(posix_ + "/" + file) << "bytes of " << file;
        record_.lStructSize = sizeof record_;
        record_.lpstrFilter = "Images\0*.png;*.bmp\0All files\0*.*\0";
        record_.nFilterIndex = 1;
        record_.lpstrFile = path_;
        record_.nMaxFile = sizeof path_;
        record_.lpstrInitialDir = win32_.c_str();
        record_.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    }
    void TearDown() override {
        std::system(("rm -rf " + posix_).c_str());
        WinsysTest::TearDown();
    }

    std::string Win(const std::string& name) const { return win32_ + "\\" + name; }
    // The message boxes shown since the test began, their texts.
    static std::vector<std::string> Messages() {
        std::vector<std::string> texts;
        for (const ShownMessageBox& box : ShownMessageBoxes()) texts.push_back(box.text);
        return texts;
    }

    std::string posix_;
    std::string win32_;
    OPENFILENAMEA record_{};
    char path_[MAX_PATH] = "";
};

TEST_F(FileDialogBrowse, PathsOfTheLookInListAndOfTheUpButton) {
    EXPECT_EQ(
        FolderChain("C:\\home\\ada\\work"),
        (std::vector<std::string>{"C:\\", "C:\\home", "C:\\home\\ada", "C:\\home\\ada\\work"}));
    EXPECT_EQ(FolderChain("C:\\"), std::vector<std::string>{"C:\\"});
    EXPECT_EQ(FolderChain("\\\\server\\share\\x"),
              (std::vector<std::string>{"\\\\server\\share", "\\\\server\\share\\x"}));
    const struct {
        const char* folder;
        const char* parent;
    } ups[] = {{"C:\\home\\ada", "C:\\home"},
               {"C:\\home", "C:\\"},
               {"C:\\", "C:\\"},
               {"\\\\server\\share\\x", "\\\\server\\share"},
               {"\\\\server\\share", "\\\\server\\share"}};
    for (const auto& up : ups) EXPECT_EQ(ParentFolder(up.folder), up.parent) << up.folder;
}

TEST_F(FileDialogBrowse, TypedNamesAreFoldersPatternsOrFiles) {
    const struct {
        std::string typed;
        TypedName::Kind kind;
        std::string path;
        std::string pattern;
    } cases[] = {
        {"Sub", TypedName::Folder, Win("Sub"), ""},
        {"sub\\", TypedName::Folder, Win("sub"), ""},
        {posix_ + "/Sub", TypedName::Folder, Win("Sub"), ""},
        {win32_, TypedName::Folder, win32_, ""},
        {"..", TypedName::Folder, "C:\\tmp", ""},
        {"C:\\", TypedName::Folder, "C:\\", ""},
        {"*.txt", TypedName::Pattern, win32_, "*.txt"},
        {"Sub/*.p?g", TypedName::Pattern, Win("Sub"), "*.p?g"},
        {"new.png", TypedName::File, Win("new.png"), ""},
        {"Sub\\inner.png", TypedName::File, Win("Sub\\inner.png"), ""},
        {"", TypedName::Invalid, "", ""},
    };
    for (const auto& c : cases) {
        const TypedName read = ReadTypedName(win32_, c.typed);
        EXPECT_EQ(read.kind, c.kind) << c.typed;
        EXPECT_EQ(read.path, c.path) << c.typed;
        EXPECT_EQ(read.pattern, c.pattern) << c.typed;
    }
    EXPECT_EQ(SplitTypedNames("  one name.png "), std::vector<std::string>{"one name.png"});
    EXPECT_EQ(SplitTypedNames("\"a.png\" \"b c.bmp\""),
              (std::vector<std::string>{"a.png", "b c.bmp"}));
    EXPECT_EQ(SplitTypedNames("\"a.png\" \"unended"),
              (std::vector<std::string>{"a.png", "unended"}));
    EXPECT_TRUE(SplitTypedNames("   ").empty());
}

TEST_F(FileDialogBrowse, ListsSubFoldersFirstThenMatchingFilesIgnoringCaseWithoutDotFiles) {
    EXPECT_EQ(ListDialogFolder(win32_, "*.png;*.bmp").size(), kImageRows.size());
    std::vector<std::string> rows;
    for (const FileDialogEntry& entry : ListDialogFolder(win32_, "*.*"))
        rows.push_back(entry.name + (entry.isFolder ? "/" : ""));
    EXPECT_EQ(rows, kAllRows);
    EXPECT_TRUE(ListDialogFolder(Win("missing"), "*.*").empty());
    EXPECT_TRUE(MatchesAnyPattern("*.png;*.BMP", "x.bmp"));
    EXPECT_FALSE(MatchesAnyPattern("*.png;;", "x.bmp"));
}

// The list, "Look in" and "Files of type" as the dialog opens; the type chosen by the keys,
// a folder entered by a double click and left by the up button.
TEST_F(FileDialogBrowse, BrowsesByTheListLookInTheTypesAndTheUpButton) {
    std::vector<std::vector<std::string>> shown;
    std::vector<std::string> lookIn, types;
    FileDialogAnswer browse;
    browse.during = [&](HWND frame) {
        shown.push_back(Rows(frame));
        types = ComboItems(frame, cmb1);
        EXPECT_EQ(SendDlgItemMessageA(frame, cmb1, CB_GETCURSEL, 0, 0), 0);
        SetFocus(GetDlgItem(frame, cmb1));
        PressKey(VK_DOWN);
        Pump();
        shown.push_back(Rows(frame));
        DoubleClickRow(frame, 0);
        shown.push_back(Rows(frame));
        lookIn = ComboItems(frame, cmb2);
        EXPECT_EQ(SendDlgItemMessageA(frame, cmb2, CB_GETCURSEL, 0, 0), 3);
        ClickControl(frame, kUpButton);
        shown.push_back(Rows(frame));
        // "Look in" goes straight to the root.
        SendDlgItemMessageA(frame, cmb2, CB_SETCURSEL, 0, 0);
        SendMessageA(frame, WM_COMMAND, MAKEWPARAM(cmb2, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(frame, cmb2)));
        char folder[MAX_PATH] = {};
        SendMessageA(frame, CDM_GETFOLDERPATH, sizeof folder, reinterpret_cast<LPARAM>(folder));
        EXPECT_STREQ(folder, "C:\\");
    };
    browse.path = Win("notes.txt");
    QueueFileDialogAnswer(browse);
    ASSERT_TRUE(GetOpenFileNameA(&record_));
    EXPECT_EQ(path_, Win("notes.txt"));
    EXPECT_EQ(record_.nFilterIndex, 2u);
    EXPECT_EQ(types, (std::vector<std::string>{"Images", "All files"}));
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0], kImageRows);
    EXPECT_EQ(shown[1], kAllRows);
    EXPECT_EQ(shown[2], std::vector<std::string>{"inner.png"});
    EXPECT_EQ(shown[3], kAllRows);
    ASSERT_GE(lookIn.size(), 4u);
    const std::vector<std::string> chain = FolderChain(Win("Sub"));
    EXPECT_TRUE(std::equal(chain.begin(), chain.end(), lookIn.begin()));
    if (lookIn.size() > chain.size()) {
        EXPECT_EQ(lookIn.back(), HomeFolder());
    }
}

TEST_F(FileDialogBrowse, ADoubleClickOnAFileChoosesIt) {
    FileDialogAnswer choose;
    choose.during = [&](HWND frame) { DoubleClickRow(frame, 2); };
    QueueFileDialogAnswer(choose);
    ASSERT_TRUE(GetOpenFileNameA(&record_));
    EXPECT_EQ(path_, Win("Beta.PNG"));
    EXPECT_EQ(record_.nFileOffset, win32_.size() + 1);
    EXPECT_EQ(record_.nFilterIndex, 1u);
}

// A typed folder (POSIX or drive form) is entered and a typed pattern shows its files; the
// dialog stays open for the next answer.
TEST_F(FileDialogBrowse, TypedFoldersAreEnteredAndTypedPatternsFilterTheList) {
    std::vector<std::vector<std::string>> shown;
    std::vector<std::string> names;
    auto look = [&](HWND frame) {
        shown.push_back(Rows(frame));
        names.push_back(Text(frame, edt1));
    };
    QueueFileDialogAnswer({false, posix_ + "/Sub", 0, {}, {}});
    QueueFileDialogAnswer({false, win32_, 0, {}, look});
    QueueFileDialogAnswer({false, "*.TXT", 0, {}, look});
    QueueFileDialogAnswer({false, "", 0, {}, look});
    EXPECT_FALSE(GetOpenFileNameA(&record_));
    EXPECT_EQ(shown, (std::vector<std::vector<std::string>>{
                         {"inner.png"}, kImageRows, {"Sub/", "notes.txt"}}));
    // The pattern stays in the field, and OK on it again keeps the dialog open.
    EXPECT_EQ(names, (std::vector<std::string>{"", "", "*.TXT"}));
    EXPECT_TRUE(Messages().empty());
}

// Each flag's refusal shows the system's message and keeps the dialog open; the
// overwrite question takes the user's answer.
TEST_F(FileDialogBrowse, FlagsAnswerWithTheSystemsMessages) {
    const struct {
        DWORD flags;
        bool save;
        std::string typed;
        int answer;  // the message box's, 0 for none queued
        bool chosen;
        std::string message;  // the start of the message shown, empty for none
    } cases[] = {
        {OFN_FILEMUSTEXIST, false, "missing.png", 0, false, "missing.png\nFile not found."},
        {OFN_FILEMUSTEXIST, false, "alpha.png", 0, true, ""},
        {0, false, "missing.png", 0, true, ""},
        {OFN_PATHMUSTEXIST, true, "nowhere\\x.png", 0, false,
         "nowhere\\x.png\nPath does not exist."},
        {OFN_PATHMUSTEXIST, true, "a|b.png", 0, false, "a|b.png\nThe file name is not valid."},
        {OFN_OVERWRITEPROMPT, true, "alpha.png", IDNO, false,
         Win("alpha.png") + " already exists."},
        {OFN_OVERWRITEPROMPT, true, "alpha.png", IDYES, true,
         Win("alpha.png") + " already exists."},
        {OFN_OVERWRITEPROMPT, true, "new.png", 0, true, ""},
        {OFN_OVERWRITEPROMPT, false, "alpha.png", 0, true, ""},
        {OFN_FILEMUSTEXIST, false, "\"alpha.png\" \"c.bmp\"", 0, false, "alpha.png\nThe file name"},
    };
    for (const auto& c : cases) {
        record_.Flags = OFN_EXPLORER | c.flags;
        const size_t before = ShownMessageBoxes().size();
        if (c.answer != 0) QueueMessageBoxAnswer(c.answer);
        QueueFileDialogAnswer({false, c.typed, 0, {}, {}});
        const BOOL chosen = c.save ? GetSaveFileNameA(&record_) : GetOpenFileNameA(&record_);
        EXPECT_EQ(chosen != FALSE, c.chosen) << c.typed;
        const std::vector<std::string> shown = Messages();
        if (c.message.empty()) {
            EXPECT_EQ(shown.size(), before) << c.typed;
            continue;
        }
        ASSERT_EQ(shown.size(), before + 1) << c.typed;
        EXPECT_EQ(shown.back().rfind(c.message, 0), 0u) << shown.back();
        EXPECT_EQ(ShownMessageBoxes().back().caption, c.save ? "Save As" : "Open");
    }
}

// Ctrl adds a file to the selection, Shift selects a run of them; the name field shows
// them quoted and OK hands them back in the Explorer form.
TEST_F(FileDialogBrowse, SeveralFilesAreChosenByCtrlAndShiftClicks) {
    record_.Flags |= OFN_ALLOWMULTISELECT;
    std::vector<std::string> names;
    FileDialogAnswer choose;
    choose.during = [&](HWND frame) {
        ClickRow(frame, 1);
        ClickRow(frame, 3, VK_CONTROL);
        names.push_back(Text(frame, edt1));
        ClickRow(frame, 2, VK_SHIFT);
        names.push_back(Text(frame, edt1));
        EXPECT_EQ(SendDlgItemMessageA(frame, lst1, LB_GETSELCOUNT, 0, 0), 2);
    };
    QueueFileDialogAnswer(choose);
    ASSERT_TRUE(GetOpenFileNameA(&record_));
    EXPECT_EQ(names,
              (std::vector<std::string>{"\"alpha.png\" \"c.bmp\"", "\"Beta.PNG\" \"c.bmp\""}));
    EXPECT_EQ(std::string(path_, win32_.size() + 17),
              win32_ + std::string("\0Beta.PNG\0c.bmp\0\0", 17));
    EXPECT_EQ(record_.nFileOffset, win32_.size() + 1);
    // One file alone comes back as its path with the second NUL.
    QueueFileDialogAnswer({false, "c.bmp", 0, {}, {}});
    ASSERT_TRUE(GetOpenFileNameA(&record_));
    const std::string one = Win("c.bmp");
    EXPECT_EQ(std::string(path_, one.size() + 2), one + std::string(2, '\0'));
    // A name of them that is missing keeps the dialog open.
    QueueFileDialogAnswer({false, "\"alpha.png\" \"gone.png\"", 0, {}, {}});
    EXPECT_FALSE(GetOpenFileNameA(&record_));
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back().rfind("gone.png\nFile not found.", 0), 0u);
}

// A child template's stc32 control places the standard controls; its own controls below
// it move down where the standard ones need more room.
TEST_F(FileDialogBrowse, TheChildTemplatesControlsLieAroundTheStandardOnes) {
    record_.Flags |= OFN_ENABLETEMPLATE;
    record_.hInstance = GetModuleHandleA(nullptr);
    record_.lpTemplateName = "AROUND95";
    RECT cancel{}, options{}, client{};
    bool markerShown = true;
    FileDialogAnswer look;
    look.during = [&](HWND frame) {
        GetWindowRect(GetDlgItem(frame, IDCANCEL), &cancel);
        HWND child = GetWindow(frame, GW_CHILD);
        while (child != nullptr && GetDlgItem(child, 1999) == nullptr)
            child = GetWindow(child, GW_HWNDNEXT);
        ASSERT_NE(child, nullptr);
        GetWindowRect(GetDlgItem(child, 1999), &options);
        markerShown = IsWindowVisible(GetDlgItem(child, stc32)) != FALSE;
        GetClientRect(frame, &client);
        MapWindowPoints(frame, nullptr, reinterpret_cast<POINT*>(&client), 2);
    };
    QueueFileDialogAnswer(look);
    EXPECT_FALSE(GetOpenFileNameA(&record_));
    EXPECT_GT(cancel.bottom, 0);
    EXPECT_GE(options.top, cancel.bottom);
    EXPECT_LE(options.bottom, client.bottom);
    EXPECT_LE(cancel.right, client.right);
    EXPECT_FALSE(markerShown);
}

}  // namespace
