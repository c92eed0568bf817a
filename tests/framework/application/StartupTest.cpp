#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/events/RBehavior.h"
#include "foundation/failure/Failure.h"
#include "foundation/menus/MenuSet.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/strings/FixedStrings.h"
#include "framework/application/RApplication.h"
#include "framework/application/RTooltipBehavior.h"
#include "framework/behaviors/RTabOrderBehavior.h"
#include "framework/documents/RFileDocument.h"
#include "framework/toolbars/RToolbarBehavior.h"
#include "platform/dialogs/DialogItemClasses.h"
#include "platform/files/Win32FileSpec.h"
#include "platform/shell/RPlatformShell.h"
#include "tests/framework/application/ApplicationTestSupport.h"
#include "winsys/api/WinUser.h"
#include "winsys/control/WinsysControl.h"

namespace {

using application_test::ApplicationTest;

// A shell that notes what start-up asks of it, answers the memory check as told, and
// names a program file of the test's choosing.
class JournalShell final : public RPlatformShell {
public:
    explicit JournalShell(std::vector<std::string>* journal)
        : RPlatformShell(nullptr), journal_(journal) {}

    int32_t Initialize() override { return Note("Initialize", 1); }
    bool FillUISettings(UISettings&) override { return Note("FillUISettings", true); }
    bool CanRun() override { return Note("CanRun", true); }
    uint16_t CheckMemory(bool) override { return Note("CheckMemory", memoryAnswer); }
    void UpdateBackgroundBrush() override { Note("UpdateBackgroundBrush", 0); }
    void ShowFrameWindow() override { Note("ShowFrameWindow", 0); }
    RFileSpec* GetProgramFile() override { return programFile.get(); }
    RFileSpec* GetProgramFolder() override { return programFolder.get(); }
    // No frame window: the frame's place is kept here.
    void SetFrameRect(const ShortRect& rect, bool) override { frame_ = rect; }
    void GetFrameRect(ShortRect& rect) override { rect = frame_; }
    RNativeWindowOwner* GetFrontWindow() override { return nullptr; }
    RNativeWindowOwner* GetTopWindow() override { return nullptr; }
    // The save dialog asks its options callback as it opens and its name check of a path,
    // then is cancelled.
    bool ChooseFileToSave(int32_t command, RFileSpec*, const PointerList* types, uint32_t* type,
                          FileDialogOptionsCallback options, void* data,
                          FileDialogNameCheck nameCheck, void* nameCheckData) override {
        optionsAnswer = options != nullptr ? options(2, command, types, *type, data) : -1;
        nameCheckAnswer = nameCheck != nullptr && nameCheck(2, "C:\\t\\a.scn", nameCheckData);
        return false;
    }

    uint16_t memoryAnswer = 0;
    int32_t optionsAnswer = 0;
    bool nameCheckAnswer = false;
    std::unique_ptr<RFileSpec> programFile;
    std::unique_ptr<RFileSpec> programFolder;

private:
    template <typename T>
    T Note(const char* step, T answer) {
        journal_->push_back(step);
        return answer;
    }

    std::vector<std::string>* journal_;
    ShortRect frame_{};
};

// The application's own start-up steps, noted instead of run; the menus are the fixture's.
class StartupApplication final : public RApplication {
public:
    StartupApplication() : RApplication(new JournalShell(&journal)) {}
    ~StartupApplication() override {
        RemoveQueuedItemsFor(nullptr);
    }

    void InitMenus() override { journal.push_back("InitMenus"); }
    void FreeMenus() override { journal.push_back("FreeMenus"); }
    void InitApplication(uint32_t, uint32_t) override { journal.push_back("InitApplication"); }
    void OpenStatusBar() override { journal.push_back("OpenStatusBar"); }
    void Run() override { journal.push_back("Run"); }
    void ReportFailure(int16_t code, int32_t) override {
        journal.push_back("ReportFailure " + std::to_string(static_cast<uint16_t>(code)));
    }
    RWindow* GetFrontWindow() override { return nullptr; }

    JournalShell& Shell() { return *static_cast<JournalShell*>(GetShell()); }

    std::vector<std::string> journal;
};

class Startup : public ApplicationTest {};

TEST_F(Startup, RunsItsStepsInOrderAndFreesTheMenusAfterTheLoop) {
    StartupApplication application;
    application.Shell().programFile.reset(SpecOf("C:" + config_ + "program/velmora.exe"));
    application.Start();
    EXPECT_EQ(
        application.journal,
        (std::vector<std::string>{"Initialize", "FillUISettings", "CanRun", "CheckMemory",
                                  "InitMenus", "InitApplication", "OpenStatusBar",
                                  "UpdateBackgroundBrush", "ShowFrameWindow", "Run", "FreeMenus"}));
    // The preferences were missing: start-up wrote them.
    EXPECT_TRUE(std::filesystem::exists(PreferencesPath()));
}

TEST_F(Startup, NamesTheProgramFileItsFolderAndItsDataFile) {
    StartupApplication application;
    application.Shell().programFile.reset(SpecOf("C:\\apps\\velmora\\velmora.exe"));
    application.Shell().programFolder = std::make_unique<RWinFileSpec>();
    application.Shell().programFolder->SetPath("C:\\apps\\velmora\\", true);
    EXPECT_EQ(application.GetProgramFileObject(), application.Shell().programFile.get());
    RString255 text;
    application.GetProgramFolderPath(text);
    EXPECT_STREQ(text.GetBuffer(), "velmora.DTA");
    application.GetProgramFileName(text, true);
    EXPECT_STREQ(text.GetBuffer(), "C:\\apps\\velmora\\");
    application.GetProgramFileName(text, false);
    EXPECT_STREQ(text.GetBuffer(), "C:\\apps\\velmora\\");
}

// The keyboard's tab order sees events first, then the tool keys, then the tooltips.
TEST_F(Startup, StartupBehavioursAreChainedInOrder) {
    StartupApplication application;
    application.AddStartupBehaviors();
    RBehavior* behavior = application.GetFirstBehavior();
    EXPECT_NE(dynamic_cast<RAppTabBehavior*>(behavior), nullptr);
    behavior = behavior->GetNextBehavior();
    EXPECT_NE(dynamic_cast<RToolbarBehavior*>(behavior), nullptr);
    behavior = behavior->GetNextBehavior();
    EXPECT_NE(dynamic_cast<RTooltipBehavior*>(behavior), nullptr);
    EXPECT_EQ(behavior->GetNextBehavior(), nullptr);
}

TEST_F(Startup, BeepsAreOfTheKindAsked) {
    StartupApplication application;
    application.Beep(10);
    application.Beep(0x30);
    EXPECT_EQ(RecordedBeeps(), (std::vector<UINT>{10, 0x30}));
}

// The first text of each dialog shown (its item 2; item 1 is its button).
std::vector<std::string> ShownDialogTexts() {
    std::vector<std::string> texts;
    EnumWindows(
        [](HWND window, LPARAM list) -> BOOL {
            HWND text = GetDlgItem(window, 2);
            if (!IsWindowVisible(window) || text == nullptr) return TRUE;
            char bytes[64] = {};
            GetWindowTextA(text, bytes, sizeof bytes);
            reinterpret_cast<std::vector<std::string>*>(list)->push_back(bytes);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&texts));
    return texts;
}

// The start-up dialog shows from before the menus are made until the loop runs the
// command that start-up queued last; the about box is the same dialog, run until its OK.
TEST_F(Startup, TheStartupDialogShowsUntilTheLoopRunsAndTheAboutBoxUntilItsOK) {
    RegisterColoredStaticClass();
    StartupApplication application;
    application.Shell().programFile.reset(SpecOf("C:" + config_ + "program/velmora.exe"));
    application.Start();
    EXPECT_EQ(ShownDialogTexts(), std::vector<std::string>{"Velmora"});
    application.ProcessOneEvent();
    EXPECT_TRUE(ShownDialogTexts().empty());

    std::vector<std::string> shown;
    ScriptInput([&shown] {
        shown = ShownDialogTexts();
        HWND ok = GetDlgItem(GetActiveWindow(), 1);
        ASSERT_NE(ok, nullptr);
        RECT rect;
        GetWindowRect(ok, &rect);
        InjectMouseMove((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        InjectMouseButton(MouseButton::Left, true);
        InjectMouseButton(MouseButton::Left, false);
    });
    application.ShowAboutBox();
    EXPECT_EQ(shown, std::vector<std::string>{"Velmora"});
    EXPECT_TRUE(ShownDialogTexts().empty());
}

// The save dialog's options button and its test of the chosen name are the document's to
// decide.
TEST_F(Startup, SaveDialogAsksTheDocumentsSaveOptionsAndNameCheck) {
    class OptionsDocument final : public RFileDocument {
    public:
        OptionsDocument() : RFileDocument(nullptr, 0x54455854) {}  // 'TEXT'
        int32_t SaveOptions(int32_t reason, int32_t command, const PointerList*,
                            uint32_t) override {
            return reason == 2 && command == 32 ? 1 : 0;
        }
        bool CheckSaveName(int32_t step, const RString& path) override {
            return step == 2 && std::string(path.GetBuffer()) == "C:\\t\\a.scn";
        }
    };
    StartupApplication application;
    auto* document = new OptionsDocument;
    RWinFileSpec file;
    PointerList types;
    uint32_t type = 0;
    EXPECT_FALSE(application.ChooseFileToSave(32, &file, &types, &type, document));
    EXPECT_EQ(application.Shell().optionsAnswer, 1);
    EXPECT_TRUE(application.Shell().nameCheckAnswer);
    delete document;
}

TEST_F(Startup, LowMemoryRefusesToStartWithItsCode) {
    struct Case {
        uint16_t answer;
        std::string report;
    };
    for (const Case& c : {Case{'"', "ReportFailure 35533"}, Case{'#', "ReportFailure 35532"},
                          Case{'$', "ReportFailure 35531"}}) {
        StartupApplication application;
        application.Shell().memoryAnswer = c.answer;
        application.Start();
        EXPECT_EQ(application.journal,
                  (std::vector<std::string>{"Initialize", "FillUISettings", "CanRun", "CheckMemory",
                                            c.report}))
            << c.answer;
    }
}

// A resource in both the data file and its "OVR" companion comes from the companion; the
// rest still from the data file.
TEST_F(Startup, OverrideFileStandsInFrontOfTheDataFile) {
    const std::string folder = config_ + "program";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(VELMORA_TEST_RESOURCES "/data.rsrc", folder + "/velmora.DTA");
    std::filesystem::copy_file(VELMORA_TEST_RESOURCES "/override.rsrc", folder + "/velmora.OVR");
    RResourceFile* fixtureFile = GetCurrentResourceFile();
    SetCurrentResourceFile(nullptr);
    {
        StartupApplication application;
        application.Shell().programFile.reset(SpecOf("C:" + folder + "/velmora.exe"));
        application.OpenResourceFiles();
        RString255 text;
        ReadResourceString(text, 128, 1);
        EXPECT_STREQ(text.GetBuffer(), "override one");
        ReadResourceString(text, 129, 1);
        EXPECT_STREQ(text.GetBuffer(), "only in data");
    }
    SetCurrentResourceFile(fixtureFile);
}

// The Undo item's text for each state (the Edit menu's "&Paste" is command 105; a menu text
// keeps its access key apart, so the bare text for 0 reads without its "&"): the command's name
// between the markers, without its access key; nothing to undo for -1; the bare text for 0.
TEST_F(Startup, UndoTextNamesTheCommand) {
    struct Case {
        bool done;
        int32_t command;
        const char* text;
    };
    const Case cases[] = {
        {true, 105, "Undo Paste"},
        {false, 105, "Redo Paste"},
        {true, -1, "Can't Undo"},
        {true, 0, "Undo <<<>>>"},
    };
    StartupApplication application;
    for (const Case& c : cases) {
        application.SetUndoMenuText(c.done, c.command);
        RString255 text;
        GetCommandText(101, text);
        EXPECT_STREQ(text.GetBuffer(), c.text) << c.command << " " << c.done;
    }
}

}  // namespace
