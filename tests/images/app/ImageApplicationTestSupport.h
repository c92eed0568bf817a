#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/events/RCommand.h"
#include "foundation/files/FileTypes.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/menus/MenuCommands.h"
#include "foundation/menus/MenuSet.h"
#include "foundation/menus/RCommandMenuBar.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceStream.h"
#include "foundation/utilities/UISettings.h"
#include "images/app/ImageApplication.h"
#include "images/app/ImageLayerMakers.h"
#include "platform/controls/ControlWindows.h"
#include "platform/files/PlatformFiles.h"
#include "platform/files/Win32FileSpec.h"
#include "platform/icons/RIconCache.h"
#include "platform/shell/RPlatformShell.h"
#include "tests/support/images/ImageTestSupport.h"

namespace image_app_test {

// A shell whose program file lies in the test's folder, with no frame window.
class ProgramShell final : public RPlatformShell {
public:
    explicit ProgramShell(const std::string& programPath) : RPlatformShell(nullptr) {
        program_.SetPath(programPath.c_str(), false);
        program_.GetFolderSpec(folder_);
    }
    RFileSpec* GetProgramFile() override { return &program_; }
    RFileSpec* GetProgramFolder() override { return &folder_; }
    void SetFrameRect(const ShortRect& rect, bool) override { frame_ = rect; }
    void GetFrameRect(ShortRect& rect) override { rect = frame_; }
    RNativeWindowOwner* GetFrontWindow() override { return nullptr; }
    RNativeWindowOwner* GetTopWindow() override { return nullptr; }

private:
    RWinFileSpec program_;
    RWinFileSpec folder_;
    ShortRect frame_{};
};

// The image application as the program's would derive it, without a frame window.
class TestImageApplication final : public TImageApplication {
public:
    explicit TestImageApplication(const std::string& programPath)
        : TImageApplication(new ProgramShell(programPath)) {
        UseMenuLayout();
    }
    ~TestImageApplication() override {
        EndImageModule();
        for (RCommandBase* command : queued) delete command;
        SetApplication(nullptr);
    }
    // Queued items are kept for the test to run or look at.
    void QueueCommand(RCommandBase* command) override { queued.push_back(command); }
    void GetFrameRect(ShortRect* rect) override { *rect = frame_; }
    void SetFrameRect(const ShortRect& rect, bool) override { frame_ = rect; }
    int16_t GetFrameShowState() override { return 1; }
    void SetFrameShowState(int16_t) override {}
    RWindow* GetFrontWindow() override { return nullptr; }
    RWindow* GetActiveWindow() override { return activeWindow; }
    bool IsInForeground() override { return true; }
    // The save dialog answers the path and type set here, or is cancelled without a path.
    bool ChooseFileToSave(int32_t, RFileSpec* file, PointerList*, uint32_t* type,
                          RFileDocument*) override {
        if (saveChoice.empty()) return false;
        file->SetPath(saveChoice.c_str(), false);
        *type = saveType;
        return true;
    }

    using TImageApplication::documents_;
    RWindow* activeWindow = nullptr;
    std::string saveChoice;
    uint32_t saveType = 0;
    std::vector<RCommandBase*> queued;

private:
    ShortRect frame_{10, 10, 400, 300};
};

// The program's folder with a plug-ins folder in it, the program's data file, menus kept
// in memory (the main bar with the menus of 'MBAR' 128 and 129, the plug-in menu 33 among
// them) and alerts noted and answered from a script (1 when it runs out).
class ImageApplicationTest : public test_support::ImageTest {
protected:
    void SetUp() override {
        ImageTest::SetUp();
        savedHooks_ = GetFoundationHooks();
        GetFoundationHooks().files.newFileSpec = [] {
            return static_cast<RFileSpec*>(new RWinFileSpec);
        };
        GetFoundationHooks().files.openablePath = PlatformOpenablePath;
        GetFoundationHooks().menus.newMenuBar = [](bool main) {
            return static_cast<RMenuBar*>(new RCommandMenuBar(main));
        };
        GetFoundationHooks().alerts.showAlertWithParams =
            [](int16_t alert, std::string_view, std::string_view, std::string_view, bool) {
                alerts_.push_back(alert);
                if (answers_.empty()) return int16_t{1};
                const int16_t answer = answers_.front();
                answers_.pop_front();
                return answer;
            };
        // Each test's failures are its own: the rule that a repeat within 180 ticks only
        // beeps never meets the report of the test before.
        alertTicks_ += 1000;
        GetFoundationHooks().alerts.readTickCount = [] { return alertTicks_; };
        alerts_.clear();
        answers_.clear();
        ResetImageLayerMakers();
        SetRegisteredFileTypes(nullptr);
        ::mkdir(Path("program").c_str(), 0700);
        ::mkdir(Path("program/Plug-ins").c_str(), 0700);
        // The dialog's controls get native windows of classes registered afresh.
        UnregisterControlClasses();
        RegisterControlClasses();
        InitMenus();
        RMenuBar::AddMenusFromMenuBarResource(*GetMainMenuBar(), 128, 0);
        RMenuBar::AddMenusFromMenuBarResource(*GetMainMenuBar(), 129, 2);
    }
    void TearDown() override {
        application_.reset();
        FreeFileTypeList(GetRegisteredFileTypes());
        SetRegisteredFileTypes(nullptr);
        FreeMenus();
        UnregisterControlClasses();
        ResetImageLayerMakers();
        InitUISettings();
        GetFoundationHooks() = savedHooks_;
        // The application's start-up filled the shared icon cache from winsys bitmaps.
        FreeIconCache();
        ImageTest::TearDown();
    }

    // Copies a built plug-in file into a folder of the test's folder.
    void Install(const char* library, const std::string& folder) {
        std::filesystem::create_directories(Path(folder));
        std::filesystem::copy_file(std::string(VELMORA_PLUGINS_DIR) + "/" + library,
                                   Path(folder + "/" + library));
    }
    void InstallBuiltIn(const char* library) { Install(library, "program/Plug-ins"); }

    TestImageApplication& MakeApplication() {
        application_ = std::make_unique<TestImageApplication>(Win("program/velmora.exe"));
        return *application_;
    }
    // Start-up as the framework runs it, the preferences left at their defaults.
    TestImageApplication& StartApplication() {
        TestImageApplication& application = MakeApplication();
        application.InitApplication(FourCharCode("TEXT"), FourCharCode("KVRE"));
        application.ApplyDefaultFrame();
        application.OpenStatusBar();
        return application;
    }

    static RCommandMenu* Menu(int16_t menuID) {
        return const_cast<RCommandMenu*>(
            static_cast<RCommandMenuBar*>(GetMainMenuBar())->FindMenu(menuID));
    }
    // The menu's item texts in order, "-" for separators, submenus in brackets.
    static std::vector<std::string> Items(int16_t menuID) {
        std::vector<std::string> items;
        const RCommandMenu* menu = Menu(menuID);
        if (menu == nullptr) return items;
        for (int32_t i = 1; i <= menu->CountItems(); ++i) {
            const RCommandMenuItem* item = menu->ItemAt(i);
            std::string text = item->separator ? "-" : item->text.GetBuffer();
            if (item->subMenuID != -1) text = "[" + text + "]";
            items.push_back(text);
        }
        return items;
    }

    std::unique_ptr<TestImageApplication> application_;
    FoundationHooks savedHooks_{};
    static inline std::vector<int16_t> alerts_;
    static inline uint32_t alertTicks_ = 0;
    static inline std::deque<int16_t> answers_;
};

}  // namespace image_app_test
