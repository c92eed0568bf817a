#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "foundation/files/FileTypes.h"
#include "foundation/files/FourCharCode.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/memory/Memory.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/strings/FixedStrings.h"
#include "platform/PlatformHooks.h"
#include "platform/dialogs/CenterWindow.h"
#include "platform/dialogs/ColorDialog.h"
#include "platform/dialogs/FileFilter.h"
#include "platform/dialogs/OpenSaveDialog.h"
#include "platform/dialogs/SystemDialogFlag.h"
#include "platform/dialogs/WinFindFileDialog.h"
#include "platform/dialogs/WinFolderChooser.h"
#include "platform/dialogs/WinMultipleFileDialog.h"
#include "platform/palette/ScreenPalette.h"
#include "tests/support/foundation/FailureTestHelpers.h"
#include "winsys/api/CommDlg.h"
#include "winsys/api/Windows.h"
#include "winsys/control/ColorDialogScript.h"
#include "winsys/control/FileDialogScript.h"
#include "winsys/control/FileMappings.h"
#include "winsys/control/WinsysControl.h"

namespace {

// Serves twice, as a document kind and as the type of scene files. kObjects is a second type of
// that kind, while kImages is a kind alone, with kPng as its type.
constexpr uint32_t kScenes = 0x4B563346;   // 'KV3F'
constexpr uint32_t kObjects = 0x4B563446;  // 'KV4F'
constexpr uint32_t kImages = 0x494D4147;   // 'IMAG'
constexpr uint32_t kPng = 0x504E4766;      // 'PNGf'

// The caller owns the record; the fixture puts it into `types`, which TearDown hands to
// FreeFileTypeList. The order of the extensions counts: saving an object proposes "obj", the first
// of its two. They are given in capitals but appear in small letters in the filters.
FileTypeRecord* NewType(uint32_t code, const char* name, uint32_t kind,
                        std::initializer_list<const char*> extensions) {
    auto* record = new FileTypeRecord;
    record->SetTypeCode(code);
    record->SetName(name);
    record->SetDocumentKind(kind);
    for (const char* extension : extensions) record->AddExtension(TextToFourCharCode(extension));
    return record;
}

// The controls of the dialogs' templates, where the system has none of its own yet: plain
// windows, the buttons telling their parent when clicked.
LRESULT StandInButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The parent gets the command before SendMessage returns, with the control's id in the low
    // word and the notification in the high word. DefWindowProc would let the click pass without
    // telling the parent.
    if (message == BM_CLICK)
        SendMessageA(GetParent(window), WM_COMMAND,
                     MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(window)), BN_CLICKED),
                     reinterpret_cast<LPARAM>(window));
    return DefWindowProcA(window, message, wParam, lParam);
}

// A list of texts with a selection flag each.
struct ListEntry {
    std::string text;
    bool selected = false;
};
// Stands in for the storage a real list box keeps. A window's list appears with its first message
// and goes with WM_NCDESTROY, so a handle used again starts empty.
std::map<HWND, std::vector<ListEntry>> gLists;

LRESULT StandInListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    std::vector<ListEntry>& list = gLists[window];
    // wParam is an index for most of these messages, but a flag for LB_SETSEL and the capacity of
    // the output array for LB_GETSELITEMS.
    const size_t index = static_cast<size_t>(wParam);
    switch (message) {
        case LB_ADDSTRING:
            // The text is copied, so the sender may reuse its buffer at once. The result is the
            // new entry's index, counted from 0.
            list.push_back({reinterpret_cast<const char*>(lParam)});
            return static_cast<LRESULT>(list.size() - 1);
        case LB_DELETESTRING:
            if (index >= list.size()) return LB_ERR;
            list.erase(list.begin() + static_cast<long>(index));
            return static_cast<LRESULT>(list.size());
        case LB_RESETCONTENT:
            list.clear();
            return 0;
        case LB_GETCOUNT:
            return static_cast<LRESULT>(list.size());
        case LB_GETTEXTLEN:
            return index < list.size() ? static_cast<LRESULT>(list[index].text.size()) : LB_ERR;
        case LB_GETTEXT:
            if (index >= list.size()) return LB_ERR;
            // The message carries no buffer size: the caller must have room for the text and its
            // terminator. The length returned leaves the terminator out.
            std::strcpy(reinterpret_cast<char*>(lParam), list[index].text.c_str());
            return static_cast<LRESULT>(list[index].text.size());
        case LB_SETSEL:
            // An lParam of -1 means every entry and needs its own test, since converted to size_t
            // it would match no index. An index past the end changes nothing.
            for (size_t i = 0; i < list.size(); ++i)
                if (lParam == -1 || static_cast<size_t>(lParam) == i)
                    list[i].selected = wParam != 0;
            return 0;
        case LB_GETSELCOUNT:
            return std::count_if(list.begin(), list.end(),
                                 [](const ListEntry& e) { return e.selected; });
        case LB_GETSELITEMS: {
            auto* out = reinterpret_cast<int*>(lParam);
            size_t written = 0;
            // Stops at the capacity given, so with more entries selected than fit, the first ones
            // are reported.
            for (size_t i = 0; i < list.size() && written < index; ++i)
                if (list[i].selected) out[written++] = static_cast<int>(i);
            return static_cast<LRESULT>(written);
        }
        case WM_NCDESTROY:
            // `list` refers into the map and dangles from here on, so nothing may use it after the
            // erase.
            gLists.erase(window);
            return DefWindowProcA(window, message, wParam, lParam);
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

void RegisterMissingControls() {
    for (const char* name : {"BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX"}) {
        WNDCLASSA existing;
        // Classes the system already has are left alone. SetUp calls this for each test, so
        // classes registered earlier and still present are skipped as well.
        if (GetClassInfoA(nullptr, name, &existing)) continue;
        // Comparing the loop's char pointer with "BUTTON" would compare addresses; the string
        // compares the letters.
        const std::string kind = name;
        WNDCLASSA standIn{CS_GLOBALCLASS,
                          kind == "BUTTON"    ? StandInButtonProc
                          : kind == "LISTBOX" ? StandInListProc
                                              : DefWindowProcA,
                          0,
                          0,
                          nullptr,
                          nullptr,
                          nullptr,
                          nullptr,
                          nullptr,
                          name};
        RegisterClassA(&standIn);
    }
}

// Scenes and objects (both of the scene kind) and PNG images, the program's data file for
// the dialogs' texts, the system's version read as at start-up, and a folder holding one
// scene file.
class FileDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWinsys();
        // "Skip All" outlasts the request it was chosen in, so one left over from another test
        // would keep the find dialogs from showing.
        ClearFindCancel();
        RegisterMissingControls();
        InstallPlatformHooks();
        InitScreenGraphics();
        data = OpenResourceFile(VELMORA_DATA_FILE);
        ASSERT_NE(data, nullptr);
        SetCurrentResourceFile(data);
        RegisterDocumentType(kScenes, "Scenes");
        RegisterDocumentType(kImages, "Images");
        // Together with the two kinds above, this order fixes the filter entries the tests count
        // on: 1 Scenes, 2 Images, 3 Scene, 4 Object, 5 PNG image and, when opening, 6 All Files.
        types = new PointerList;
        types->Append(NewType(kScenes, "Scene", kScenes, {"SCN"}));
        types->Append(NewType(kObjects, "Object", kScenes, {"OBJ", "OB2"}));
        types->Append(NewType(kPng, "PNG image", kImages, {"PNG"}));
        // The process id keeps test programs running at the same time out of each other's folder,
        // which TearDown deletes.
        folder = std::filesystem::temp_directory_path() /
                 ("velmora-dialogs-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "a.scn") << "scene";
        file.reset(NewFileSpec());
    }
    void TearDown() override {
        file.reset();
        // Takes along whatever a test added, such as the b.obj of the multiple-file test.
        std::filesystem::remove_all(folder);
        FreeFileTypeList(types);
        FreeDocumentTypes();
        CloseResourceFile(data);
        FreeScreenGraphics();
    }
    // The Win32 form of a name in the folder.
    std::string InFolder(const std::string& name) const {
        // With the folder /tmp/x, "a.scn" becomes C:\tmp\x\a.scn. An empty name leaves the
        // separator at the end, C:\tmp\x\, which the folder chooser's test relies on.
        std::string path = "C:" + (folder / name).string();
        for (char& c : path)
            if (c == '/') c = '\\';
        return path;
    }
    std::string ChosenPath() const {
        RString255 path;
        file->GetPath(path);
        return path.GetBuffer();
    }
    // The shortest way to a dialog, with no options callback and no name check. `type` goes both
    // ways: it selects the entry shown first and receives the type of the entry chosen. The 20 is
    // the command number that the options callback sees in later tests.
    bool Run(bool open, uint32_t* type, const char* title = "") {
        return RunOpenSaveDialog(open, RString255(title), 20, file.get(), types, type, nullptr,
                                 nullptr, nullptr, nullptr);
    }

    RResourceFile* data = nullptr;
    PointerList* types = nullptr;
    std::filesystem::path folder;
    std::unique_ptr<RFileSpec> file;
};

std::string FilterOf(const PointerList* types, bool allFiles, ElementArray* kinds) {
    char* block = BuildFileFilter(types, allFiles, kinds);
    std::string text;
    // The block is a row of terminated strings closed by an empty one, so stepping past each
    // terminator reaches the next part. The bars make the whole readable as one text; an empty
    // block gives "".
    for (const char* part = block; *part != '\0'; part += std::strlen(part) + 1)
        text += std::string(part) + "|";
    FreeMemory(block);
    return text;
}

TEST_F(FileDialogsTest, FiltersGroupTheDocumentKindsFirst) {
    ElementArray kinds(sizeof(uint32_t));
    EXPECT_EQ(FilterOf(types, true, &kinds),
              "Scenes (*.scn;*.obj;*.ob2)|*.scn;*.obj;*.ob2|Images (*.png)|*.png|"
              "Scene (*.scn)|*.scn|Object (*.obj;*.ob2)|*.obj;*.ob2|PNG image (*.png)|*.png|"
              "All Files|*.*|");
    ASSERT_EQ(kinds.Count(), 2);
    // `kinds` holds the leading kind entries and must come from the same filter: entries up to its
    // count are kinds, the next ones types. Entry 4 is thus the second type, Object.
    EXPECT_EQ(FilterEntryType(types, kinds, 1), kScenes);
    EXPECT_EQ(FilterEntryType(types, kinds, 4), kObjects);
    EXPECT_EQ(FilterEntryType(types, kinds, 6), kAnyFileType);
    // Entries count from 1. A type found nowhere falls back to the first entry, as the 'XXXX' code
    // below shows.
    EXPECT_EQ(FilterEntryOfType(types, kinds, kImages), 2);
    EXPECT_EQ(FilterEntryOfType(types, kinds, kPng), 5);
    EXPECT_EQ(FilterEntryOfType(types, kinds, 0x58585858), 1);

    PointerList sameKind;
    // At counts from 1 too, so this is the Scene type. Alone in the list it gets no kind entry,
    // and `none` stays empty.
    sameKind.Append(types->At(1));
    ElementArray none(sizeof(uint32_t));
    EXPECT_EQ(FilterOf(&sameKind, false, &none), "Scene (*.scn)|*.scn|");
    EXPECT_EQ(none.Count(), 0);
    PointerList empty;
    EXPECT_EQ(FilterOf(&empty, false, &none), "");
    EXPECT_EQ(FilterOf(&empty, true, &none), "All Files|*.*|");
}

TEST(FileNameExtensionTest, FixesShortExtensionsOnly) {
    struct Case {
        const char* name;
        // Just the part after the last dot is replaced, so "a.b.c" becomes "a.b.png", and a bare
        // dot at the end gets its extension. The four letters of "long" are too many to be taken
        // for a type's extension and stay.
        const char* fixed;
    } cases[] = {{"scene", "scene.png"},
                 {"scene.scn", "scene.png"},
                 {"scene.", "scene.png"},
                 {"a.b.c", "a.b.png"},
                 {"archive.long", "archive.long"}};
    for (const Case& c : cases) {
        RString255 name(c.name);
        FixNameExtension(name, "png");
        EXPECT_STREQ(name.GetBuffer(), c.fixed) << c.name;
    }
}

// What an open dialog is handed and answers, for answers chosen under each kind of entry.
TEST_F(FileDialogsTest, OpenAnswersTheTypeOfTheChosenEntry) {
    struct Case {
        uint32_t typeIn;
        DWORD shownIndex;
        DWORD chosenIndex;
        uint32_t typeOut;
    } cases[] = {{kObjects, 4, 0, kObjects},
                 {kObjects, 4, 1, kScenes},
                 {kImages, 2, 6, kAnyFileType},
                 {0x58585858, 1, 3, kScenes}};
    for (const Case& c : cases) {
        QueueFileDialogAnswer({false, InFolder("a.scn"), c.chosenIndex, {}, {}});
        uint32_t type = c.typeIn;
        EXPECT_TRUE(Run(true, &type, "Open Scene"));
        EXPECT_EQ(type, c.typeOut) << c.typeIn;
        EXPECT_EQ(ChosenPath(), InFolder("a.scn"));
        const FileDialogRequest& request = GetLastFileDialogRequest();
        EXPECT_EQ(request.filterIndex, c.shownIndex);
        EXPECT_EQ(request.title, "Open Scene");
        EXPECT_EQ(request.templateName, "KVOPEN95");
        // Masking first means that these five flags must all be set, while others may be set or
        // not.
        EXPECT_EQ(request.flags & (OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_EXPLORER |
                                   OFN_ENABLEHOOK | OFN_HIDEREADONLY),
                  OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_EXPLORER | OFN_ENABLEHOOK |
                      OFN_HIDEREADONLY);
    }
    // The flag marks a system dialog as open and has to be down again once the runs are over.
    EXPECT_FALSE(IsInSystemDialog());
}

TEST_F(FileDialogsTest, OpenCancelledOrWithoutAnExistingFileChoosesNothing) {
    file->SetPath("C:\\before.scn", false);
    uint32_t type = kScenes;
    QueueFileDialogAnswer({true, "", 0, {}, {}});
    EXPECT_FALSE(Run(true, &type));
    // A missing file keeps the dialog open for the next answer.
    QueueFileDialogAnswer({false, InFolder("missing.scn"), 0, {}, {}});
    // A missing folder is refused as a missing file is. The three queued answers are used up by
    // one dialog, the last one closing it.
    QueueFileDialogAnswer({false, InFolder("nofolder\\a.scn"), 0, {}, {}});
    QueueFileDialogAnswer({false, InFolder("a.scn"), 0, {}, {}});
    EXPECT_TRUE(Run(true, &type));
    EXPECT_EQ(ChosenPath(), InFolder("a.scn"));
    file->SetPath("C:\\before.scn", false);
    QueueFileDialogAnswer({false, InFolder("missing.scn"), 0, {}, {}});
    // The queue runs out after the refused name, so the dialog ends without a choice, and neither
    // the path nor the type is touched.
    EXPECT_FALSE(Run(true, &type));
    EXPECT_EQ(ChosenPath(), "C:\\before.scn");
    EXPECT_EQ(type, kScenes);
    // One dialog cancelled, one that took three answers, and one that ran out of them.
    EXPECT_EQ(CountFileDialogsShown(), 3);
}

// Save dialogs name the file after its type and fix the extension of the type chosen.
TEST_F(FileDialogsTest, SaveGivesTheNameTheChosenTypesExtension) {
    struct Case {
        const char* answer;
        DWORD chosenIndex;
        const char* saved;
        uint32_t typeOut;
    } cases[] = {{"new", 0, "new.obj", kObjects},
                 {"new.scn", 3, "new.scn", kScenes},
                 {"picture", 5, "picture.png", kPng},
                 {"picture.obj", 5, "picture.png", kPng}};
    for (const Case& c : cases) {
        // The extension "xyz" fits no type. The dialog must propose "untitled.obj", since the type
        // handed in is the object type.
        file->SetPath(InFolder("untitled.xyz").c_str(), false);
        QueueFileDialogAnswer({false, InFolder(c.answer), c.chosenIndex, {}, {}});
        uint32_t type = kObjects;
        EXPECT_TRUE(Run(false, &type));
        EXPECT_EQ(ChosenPath(), InFolder(c.saved)) << c.answer;
        EXPECT_EQ(type, c.typeOut) << c.answer;
        const FileDialogRequest& request = GetLastFileDialogRequest();
        EXPECT_EQ(request.initialFile, "untitled.obj");
        EXPECT_EQ(request.defaultExtension, "obj");
        // Entry 4 is the Object type itself, not the Scenes kind, which also covers it.
        EXPECT_EQ(request.filterIndex, 4u);
        EXPECT_EQ(request.templateName, "KVSAVE95");
        EXPECT_TRUE(request.flags & OFN_OVERWRITEPROMPT);
        EXPECT_FALSE(request.flags & OFN_FILEMUSTEXIST);
        // A saved file needs a definite type, and "All Files" would leave it without one.
        EXPECT_EQ(request.filter.find("All Files"), std::string::npos);
    }
}

TEST_F(FileDialogsTest, SaveRefusesBadNamesAndDocumentKinds) {
    file->SetPath(InFolder("untitled.obj").c_str(), false);
    uint32_t type = kObjects;
    // A long extension and a wildcard keep the dialog open for another name.
    QueueFileDialogAnswer({false, InFolder("name.long"), 0, {}, {}});
    QueueFileDialogAnswer({false, InFolder("na?me"), 0, {}, {}});
    QueueFileDialogAnswer({false, InFolder("name"), 0, {}, {}});
    EXPECT_TRUE(Run(false, &type));
    EXPECT_EQ(ChosenPath(), InFolder("name.obj"));
    // One dialog for three names: the first two were refused while it stayed open.
    EXPECT_EQ(CountFileDialogsShown(), 1);
    // A name longer than the dialog's buffer fails the dialog.
    QueueFileDialogAnswer({false, InFolder(std::string(300, 'n')), 0, {}, {}});
    EXPECT_FALSE(Run(false, &type));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    // The file keeps the name of the successful run before; the failed one stores nothing.
    EXPECT_EQ(ChosenPath(), InFolder("name.obj"));
    type = kScenes;
    // kScenes is also a document kind, and handing it in for a save raises -5. The flag checked
    // next shows that the failure does not leave the dialog marked as open.
    EXPECT_EQ(RaisedCode([&] { Run(false, &type); }), -5);
    EXPECT_FALSE(IsInSystemDialog());
}

}  // namespace

namespace {

TEST_F(FileDialogsTest, TheFolderChooserAnswersTheFolderShown) {
    std::unique_ptr<RFolderChooser> chooser(NewWinFolderChooser());
    QueueFileDialogAnswer({false, InFolder("bozo"), 0, {}, {}});
    chooser->Run();
    EXPECT_TRUE(chooser->WasChosen());
    RString255 path;
    chooser->GetFolderPath(path);
    // The name "bozo" is just a filler for the name field: no such file exists, and the answer is
    // the folder alone, with its separator at the end.
    EXPECT_EQ(std::string(path.GetBuffer()), InFolder(""));
    const FileDialogRequest& request = GetLastFileDialogRequest();
    EXPECT_EQ(request.templateName, "KVGETFOLDER");
    EXPECT_EQ(request.initialFile, "bozo");
    QueueFileDialogAnswer({true, "", 0, {}, {}});
    chooser->Run();
    EXPECT_FALSE(chooser->WasChosen());
    chooser->GetFolderPath(path);
    // Cancelling empties the path, so the folder chosen by the run before does not linger.
    EXPECT_EQ(path.GetByteLength(), 0);
}

}  // namespace

namespace {

TEST_F(FileDialogsTest, ColoursGoInByTheirHighBytesAndComeBackWhole) {
    uint16_t red = 0x12FF, green = 0x3400, blue = 0xFF80;
    QueueColorDialogAnswer({false, RGB(10, 20, 30)});
    EXPECT_TRUE(ChooseColorDialog(&red, &green, &blue));
    // Components have 16 bits, the dialog's colours 8: 0x12FF goes in as 0x12 and 0xFF80 as 0xFF,
    // the low byte dropped without rounding.
    EXPECT_EQ(GetLastColorDialogRequest().initial, RGB(0x12, 0x34, 0xFF));
    // The sixteen custom colours form a ramp of blues from 0 to 240 in steps of 16.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(GetLastColorDialogRequest().custom[i], RGB(0, 0, static_cast<BYTE>(16 * i)));
    // On the way back the byte becomes the high one and the low one is zero, so 10 gives 2560.
    // Cancelling, below, leaves the three values alone.
    EXPECT_EQ(red, 10 * 256);
    EXPECT_EQ(green, 20 * 256);
    EXPECT_EQ(blue, 30 * 256);
    QueueColorDialogAnswer({true, 0});
    EXPECT_FALSE(ChooseColorDialog(&red, &green, &blue));
    EXPECT_EQ(red, 10 * 256);
    EXPECT_FALSE(IsInSystemDialog());
}

TEST_F(FileDialogsTest, WindowsAreCentredOnTheScreen) {
    WNDCLASSA plain{};
    plain.lpfnWndProc = DefWindowProcA;
    plain.lpszClassName = "CentredWindow";
    RegisterClassA(&plain);
    struct Case {
        // The numbers fit a screen of 1024 x 768. A width of 301 leaves 723, of which half is 361.
        // A width of 1025 leaves -1, and the left edge is -1, so halves round down and not towards
        // zero.
        int width, height, left, top;
    } cases[] = {{301, 200, 361, 284}, {1025, 100, -1, 334}};
    for (const Case& c : cases) {
        HWND window = CreateWindowExA(0, "CentredWindow", nullptr, WS_POPUP, 5, 5, c.width,
                                      c.height, nullptr, nullptr, nullptr, nullptr);
        CenterWindowOnScreen(window);
        RECT frame{};
        GetWindowRect(window, &frame);
        EXPECT_EQ(frame.left, c.left) << c.width;
        EXPECT_EQ(frame.top, c.top) << c.width;
        DestroyWindow(window);
    }
}

}  // namespace

namespace {

TEST_F(FileDialogsTest, FindingAMissingFileAnswersWhereItWent) {
    std::unique_ptr<RWinFindFileDialog> request(
        NewWinFindFileDialog(types, "Where is the scene a.scn?"));
    std::unique_ptr<RFileSpec> missing(NewFileSpec());
    missing->SetPath("C:\\gone\\a.scn", false);
    QueueFileDialogAnswer({false, InFolder("a.scn"), 0, {}, {}});
    request->Run(missing.get());
    EXPECT_EQ(request->cancelled, 0);
    EXPECT_EQ(std::string(request->foundPath.GetBuffer()), InFolder("a.scn"));
    const FileDialogRequest& shown = GetLastFileDialogRequest();
    // The name field starts with the lost file's own name, without its folder. Its extension
    // selects entry 3, the Scene type, over the Scenes kind at 1.
    EXPECT_EQ(shown.initialFile, "a.scn");
    EXPECT_EQ(shown.defaultExtension, "scn");
    EXPECT_EQ(shown.filterIndex, 3u);
    EXPECT_EQ(shown.templateName, "KVFINDFILE95");
    QueueFileDialogAnswer({true, "", 0, {}, {}});
    request->Run(missing.get());
    EXPECT_EQ(request->cancelled, 1);
    // After "Skip All" nothing is shown until the choice is cleared.
    SetFindSkipAll();
    request->Run(missing.get());
    EXPECT_EQ(request->skipped, 1);
    // Still two: the skipped request brought up no dialog.
    EXPECT_EQ(CountFileDialogsShown(), 2);
    ClearFindCancel();
}

}  // namespace

namespace {

// The control of a dialog window or of its child dialogs, or null.
HWND FindControl(HWND dialog, int id) {
    // Looks at direct children first, then one level further down, because the file dialogs put
    // their template's controls into a child dialog of the frame. Deeper windows are not searched.
    if (HWND control = GetDlgItem(dialog, id)) return control;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT))
        if (HWND control = GetDlgItem(child, id)) return control;
    return nullptr;
}

// Tells how the options button, control 1999, would look to the user. Being hidden is tested
// before being disabled, so a button that is both counts as "hidden".
std::string OptionsButtonState(HWND frame) {
    HWND button = FindControl(frame, 1999);
    if (button == nullptr) return "absent";
    // Shown with the dialog: the button and every window between it and the frame.
    for (HWND window = button; window != frame; window = GetParent(window))
        if ((GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) == 0) return "hidden";
    return IsWindowEnabled(button) ? "enabled" : "disabled";
}

// The reasons, commands and types the options callback was called with; it answers
// `answer`.
struct OptionsLog {
    std::vector<std::string> calls;
    int32_t answer = 0;
};

int32_t LogOptions(int32_t reason, int32_t command, const PointerList*, uint32_t type, void* data) {
    auto* log = static_cast<OptionsLog*>(data);
    // Takes the code apart from its top byte down, so 0x4B563346 is logged as "KV3F" and a whole
    // call as, say, "2/20/KV3F".
    const char code[] = {static_cast<char>(type >> 24), static_cast<char>(type >> 16),
                         static_cast<char>(type >> 8), static_cast<char>(type), '\0'};
    log->calls.push_back(std::to_string(reason) + "/" + std::to_string(command) + "/" + code);
    return log->answer;
}

TEST_F(FileDialogsTest, TheOptionsButtonFollowsItsCallback) {
    struct Case {
        bool withCallback;
        int32_t answer;
        const char* state;
    };
    // An answer of 0 enables the button, 1 disables it and 3 hides it; without a callback it is
    // hidden too.
    const Case kCases[] = {{false, 0, "hidden"},
                           {true, 0, "enabled"},
                           {true, 1, "disabled"},
                           {true, 2, "enabled"},  // left as the template has it
                           {true, 3, "hidden"}};
    for (const Case& c : kCases) {
        OptionsLog log;
        log.answer = c.answer;
        std::string state;
        // The user presses the options button, picks the PNG entry and opens a file.
        QueueFileDialogAnswer({false, InFolder("a.scn"), 5, {1999}, [&](HWND frame) {
                                   // The state has to be taken from inside the dialog, since its
                                   // windows are gone once the run returns.
                                   state = OptionsButtonState(frame);
                               }});
        uint32_t type = kScenes;
        ASSERT_TRUE(RunOpenSaveDialog(true, RString255(""), 20, file.get(), types, &type,
                                      c.withCallback ? LogOptions : nullptr, &log, nullptr,
                                      nullptr));
        EXPECT_EQ(state, c.state) << c.answer;
        // The type follows the entry picked, not the name: a.scn opened under the PNG entry
        // answers kPng.
        EXPECT_EQ(type, kPng);
        if (c.withCallback) {
            // Reason 2 comes as the dialog opens and again when entry 5 is picked, now with the
            // new type; the press between them is reason 1. The log is the same for every answer,
            // so the scripted press arrives even when the button is disabled or hidden.
            EXPECT_EQ(log.calls, (std::vector<std::string>{"2/20/KV3F", "1/20/KV3F", "2/20/PNGf"}));
        }
    }
}

// The save dialog's child template shows its options button as the open dialog's does.
TEST_F(FileDialogsTest, TheSaveDialogShowsTheOptionsButton) {
    file->SetPath(InFolder("untitled.xyz").c_str(), false);
    OptionsLog log;
    std::string state;
    QueueFileDialogAnswer({false, InFolder("picture"), 5, {1999}, [&](HWND frame) {
                               state = OptionsButtonState(frame);
                           }});
    uint32_t type = kObjects;
    ASSERT_TRUE(RunOpenSaveDialog(false, RString255(""), 20, file.get(), types, &type, LogOptions,
                                  &log, nullptr, nullptr));
    EXPECT_EQ(state, "enabled");
    // The same three calls as when opening, but starting from the object type handed in.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"2/20/KV4F", "1/20/KV4F", "2/20/PNGf"}));
}

// The save hook gives the name the chosen type's extension, as the type changes and on OK.
TEST_F(FileDialogsTest, TheSaveHookFixesTheNamesExtension) {
    file->SetPath(InFolder("untitled.obj").c_str(), false);
    uint32_t type = kObjects;
    char shown[MAX_PATH] = {};
    QueueFileDialogAnswer({false, InFolder("drawing.obj"), 3, {}, [&](HWND frame) {
                               // CDM_GETSPEC goes to the frame and gives the text of the name
                               // field. Entry 3 has been picked by then, so the field must have
                               // changed from untitled.obj to untitled.scn.
                               SendMessageA(frame, CDM_GETSPEC, sizeof shown,
                                            reinterpret_cast<LPARAM>(shown));
                           }});
    ASSERT_TRUE(Run(false, &type));
    EXPECT_STREQ(shown, "untitled.scn");
    // The queued name still ends in .obj; pressing OK corrects it to the type picked.
    EXPECT_EQ(ChosenPath(), InFolder("drawing.scn"));
    EXPECT_EQ(type, kScenes);
    // A name without an extension takes the type's as the default one.
    type = kObjects;
    QueueFileDialogAnswer({false, InFolder("plain"), 5, {}, {}});
    ASSERT_TRUE(Run(false, &type));
    EXPECT_EQ(ChosenPath(), InFolder("plain.png"));
}

// Button numbers the alert hook hands out in turn. The test using them fills in both and sets the
// count to zero first, as the count picks the answer.
int16_t gAlertAnswers[2];
int gAlertsShown = 0;
std::string gAlertText;

// Stands in for the program's alert: it keeps the number and first text of the latest alert and
// answers at once, so no window waits for a user.
int16_t AnswerAlert(int16_t id, std::string_view text, std::string_view, std::string_view, bool) {
    gAlertText = std::to_string(id) + ":" + std::string(text);
    return gAlertAnswers[gAlertsShown++ % 2];
}

std::vector<std::string> gChecks;

// Records each step of the name check with the path and always agrees, so that a refusal can come
// from the alert alone.
bool CheckName(int32_t step, const char* name, void*) {
    gChecks.push_back(std::to_string(step) + ":" + name);
    return true;
}

// Alert 139 confirms the name; its second button refuses it, and a dialog left after a
// refusal is shown again.
TEST_F(FileDialogsTest, TheNameCheckConfirmsThroughAnAlert) {
    // The hook is global and is put back straight after the run, before any expectation can end
    // the test.
    auto saved = GetFoundationHooks().alerts.showAlertWithParams;
    GetFoundationHooks().alerts.showAlertWithParams = AnswerAlert;
    gAlertAnswers[0] = 2;
    gAlertAnswers[1] = 1;
    gAlertsShown = 0;
    gChecks.clear();
    file->SetPath(InFolder("untitled.scn").c_str(), false);
    uint32_t type = kObjects;
    QueueFileDialogAnswer({false, InFolder("first.scn"), 3, {}, {}});
    // After the refusal of first.scn this cancels the dialog. Instead of ending the run, that
    // brings up a second dialog, which takes second.scn; hence two dialogs shown.
    QueueFileDialogAnswer({true, "", 0, {}, {}});
    QueueFileDialogAnswer({false, InFolder("second.scn"), 3, {}, {}});
    const bool chosen = RunOpenSaveDialog(false, RString255(""), 21, file.get(), types, &type,
                                          nullptr, nullptr, CheckName, nullptr);
    GetFoundationHooks().alerts.showAlertWithParams = saved;
    EXPECT_TRUE(chosen);
    EXPECT_EQ(gAlertsShown, 2);
    // The alert names the bare file, while the check receives the full path.
    EXPECT_EQ(gAlertText, "139:second.scn");
    EXPECT_EQ(CountFileDialogsShown(), 2);
    const std::string first = InFolder("first.scn");
    const std::string second = InFolder("second.scn");
    // The refused name gets as far as step 2, and step 3 is reached just for the name the alert
    // confirmed. The question therefore falls between steps 2 and 3.
    EXPECT_EQ(gChecks, (std::vector<std::string>{"1:" + first, "2:" + first, "1:" + second,
                                                 "2:" + second, "3:" + second}));
    EXPECT_EQ(ChosenPath(), InFolder("second.scn"));
}

// A file chosen on a CD-ROM drive brings an alert, then the dialog again.
TEST_F(FileDialogsTest, SavingOntoACdRomReopensTheDialog) {
    // Drive R: leads to the same folder as the other paths, so the drive's type is what makes the
    // difference, not a folder that is missing or cannot be written.
    ASSERT_TRUE(MapDrive('R', folder.string().c_str(), DRIVE_CDROM));
    file->SetPath(InFolder("untitled.obj").c_str(), false);
    uint32_t type = kObjects;
    QueueFileDialogAnswer({false, "R:\\disc.obj", 0, {}, {}});
    QueueFileDialogAnswer({false, InFolder("kept.obj"), 0, {}, {}});
    ASSERT_TRUE(Run(false, &type));
    // The first dialog closed with the name on the CD-ROM, so the second name is taken by a new
    // dialog. The one message box belongs to the first.
    EXPECT_EQ(CountFileDialogsShown(), 2);
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_FALSE(ShownMessageBoxes()[0].text.empty());
    EXPECT_EQ(ChosenPath(), InFolder("kept.obj"));
}

TEST_F(FileDialogsTest, SkipAndSkipAllLeaveTheFindDialog) {
    std::unique_ptr<RWinFindFileDialog> request(NewWinFindFileDialog(types, "Where is a.scn?"));
    std::unique_ptr<RFileSpec> missing(NewFileSpec());
    missing->SetPath("C:\\gone\\a.scn", false);
    std::string message;
    // The fourth field lists buttons to press, here the one that skips this file. Skipping is kept
    // apart from cancelling: `cancelled` stays 0.
    QueueFileDialogAnswer({false, "", 0, {1906}, {}});
    request->Run(missing.get());
    EXPECT_EQ(request->cancelled, 0);
    EXPECT_EQ(request->skipped, 1);

    // Cleared so that the 1 expected below can come just from the next run.
    request->skipped = 0;
    // A missing file keeps the dialog open, shown with the request's message.
    QueueFileDialogAnswer({false, InFolder("missing.scn"), 0, {}, [&](HWND frame) {
                               char text[64];
                               // Control 1138 holds the message the request was made with. It sits
                               // in the child dialog, hence the search through FindControl.
                               GetWindowTextA(FindControl(frame, 1138), text, sizeof text);
                               message = text;
                           }});
    // This button skips the present file and the requests to come, as the next one shows.
    QueueFileDialogAnswer({false, "", 0, {1907}, {}});
    request->Run(missing.get());
    EXPECT_EQ(message, "Where is a.scn?");
    EXPECT_EQ(request->skipped, 1);
    // Every later request is skipped without a dialog until the choice is cleared.
    std::unique_ptr<RWinFindFileDialog> later(NewWinFindFileDialog(types, "And b.scn?"));
    const int shown = CountFileDialogsShown();
    // A different request object, yet it is skipped as well: the choice belongs to the program and
    // not to the request it was made in.
    later->Run(missing.get());
    EXPECT_EQ(later->skipped, 1);
    EXPECT_EQ(CountFileDialogsShown(), shown);
    ClearFindCancel();
}

}  // namespace

namespace {

// Called back by the multiple-file dialog to turn a chosen file into a list item, shown under its
// bare name without the folder.
RNamedFileItem* MakeItem(RFileSpec* file, bool, void*) {
    RString255 name;
    file->GetName(name);
    return new RNamedFileItem(name.GetBuffer(), file);
}

HWND Control(HWND dialog, int id) {
    return GetDlgItem(dialog, id);
}

// Sends the dialog the command a click would produce, without going through the button. The dialog
// has dealt with it when SendMessage returns, so its list can be read right away.
void Press(HWND dialog, int id) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                 reinterpret_cast<LPARAM>(Control(dialog, id)));
}

std::vector<std::string> ListTexts(HWND list) {
    std::vector<std::string> texts;
    // The count is taken once, so the list must not change during the loop. Each text is fetched
    // into a buffer of MAX_PATH bytes, enough for the paths listed here.
    const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        char text[MAX_PATH];
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        texts.push_back(text);
    }
    return texts;
}

// Adding by name (twice, in two cases), adding all, removing the selected entry, closing.
TEST_F(FileDialogsTest, TheMultipleFileDialogKeepsItsChosenList) {
    std::ofstream(folder / "b.obj") << "object";
    char previous[MAX_PATH];
    ASSERT_NE(GetCurrentDirectoryA(sizeof previous, previous), 0u);
    // Names typed without a folder are looked up in the current directory. That belongs to the
    // whole process, so the previous one is kept and put back after the run.
    ASSERT_TRUE(SetCurrentDirectoryA(InFolder("").c_str()));
    std::unique_ptr<RWinMultipleFileDialog> selection(
        NewWinMultipleFileDialog(nullptr, nullptr, MakeItem, false));
    std::vector<std::string> afterAdds, afterAll, afterRemove;
    // The controls seen here are 1903 to add the typed name, 1904 to add all files, 1905 to remove
    // the selection and 1902 for the chosen list.
    QueueFileDialogAnswer({false, "", 0, {}, [&](HWND dialog) {
                               SetDlgItemTextA(dialog, edt1, "A.SCN");
                               Press(dialog, 1903);
                               SetDlgItemTextA(dialog, edt1, "a.scn");
                               Press(dialog, 1903);
                               SetDlgItemTextA(dialog, edt1, "*.obj");
                               Press(dialog, 1903);
                               // Three presses leave one entry: "a.scn" counts as the same file as
                               // "A.SCN", and the wildcard adds no entry of its own.
                               afterAdds = ListTexts(Control(dialog, 1902));
                               // Adds b.obj behind a.scn without listing a.scn a second time.
                               Press(dialog, 1904);
                               afterAll = ListTexts(Control(dialog, 1902));
                               // Selects the first entry, a.scn, so the removal leaves b.obj.
                               SendMessageA(Control(dialog, 1902), LB_SETSEL, TRUE, 0);
                               Press(dialog, 1905);
                               afterRemove = ListTexts(Control(dialog, 1902));
                           }});
    selection->Run();
    SetCurrentDirectoryA(previous);
    // The list shows its paths with a small drive letter, so InFolder, which writes a capital one,
    // cannot supply the expected texts.
    const std::string a = "c:" + (folder / "a.scn").string(),
                      b = "c:" + (folder / "b.obj").string();
    auto win = [](std::string path) {
        for (char& c : path)
            if (c == '/') c = '\\';
        return path;
    };
    EXPECT_EQ(afterAdds, std::vector<std::string>{win(a)});
    EXPECT_EQ(afterAll, (std::vector<std::string>{win(a), win(b)}));
    EXPECT_EQ(afterRemove, std::vector<std::string>{win(b)});
    EXPECT_TRUE(selection->IsFinished());
    // The item list kept after closing must agree with what the list box showed last: b.obj alone.
    ASSERT_EQ(selection->GetItems()->Count(), 1);
    EXPECT_EQ(GetLastFileDialogRequest().templateName, "KVMULTIGET");
    // The items came from MakeItem and stay in the list after the run, so the test clears them
    // itself before the dialog object goes.
    selection->DeleteAllItems();
}

}  // namespace
