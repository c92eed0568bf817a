/*
 * Puts the process into a known state for application tests and takes it back afterwards. SetUp
 * resets the window system, replaces the foundation hooks, points the configuration folder at a
 * scratch directory, then opens the resource file and builds the menus from it; TearDown undoes
 * these steps in reverse. Hooks, settings, menus and the environment variable belong to the whole
 * process, so tests that use them cannot run side by side in it. The frame application logs its
 * changes as text, which tests compare in order.
 */
#include "tests/framework/application/ApplicationTestSupport.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/menus/MenuSet.h"
#include "foundation/menus/RCommandMenuBar.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/threads/CoThreads.h"
#include "foundation/utilities/UISettings.h"
#include "platform/files/PlatformFiles.h"
#include "platform/files/Win32FileSpec.h"
#include "winsys/control/WinsysControl.h"

namespace application_test {

namespace {

// readlink adds no closing zero and returns -1 on failure, so the length decides what is kept and
// a failure gives an empty name. Without a slash, rfind gives npos, and npos + 1 wraps to 0, which
// keeps the whole string.
std::string ProgramName() {
    char path[PATH_MAX] = {};
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string name(path, length > 0 ? static_cast<size_t>(length) : 0);
    return name.substr(name.rfind('/') + 1);
}

// Left comes first, as in the preferences file, whereas a ShortRect initialiser starts with top:
// {100, 50, 400, 600} reads "50 100 600 400".
std::string Describe(const ShortRect& rect) {
    return std::to_string(rect.left) + " " + std::to_string(rect.top) + " " +
           std::to_string(rect.right) + " " + std::to_string(rect.bottom);
}

}  // namespace

void FrameApplication::SetFrameRect(const ShortRect& rect, bool) {
    frame = rect;
    frameChanges.push_back("rect " + Describe(rect));
}

void FrameApplication::SetFrameShowState(int16_t newState) {
    state = newState;
    frameChanges.push_back("state " + std::to_string(newState));
}

// The failure is raised after the base class has written its part, so the write breaks off late.
void FrameApplication::WritePreferences(RStream& stream) {
    RApplication::WritePreferences(stream);
    if (failWhileWriting) RaiseFailure(kFailIO, 0);
}

void ApplicationTest::SetUp() {
    ResetWinsys();
    savedHooks_ = GetFoundationHooks();
    GetFoundationHooks().files.newFileSpec = [] {
        return static_cast<RFileSpec*>(new RWinFileSpec);
    };
    GetFoundationHooks().files.openablePath = PlatformOpenablePath;
    GetFoundationHooks().alerts.showAlertWithParams =
        [](int16_t alert, std::string_view a, std::string_view b, std::string_view c, bool) {
            // alerts_ is static, so the lambda reaches it without a capture.
            alerts_.push_back(std::to_string(alert) + "|" + std::string(a) + "|" + std::string(b) +
                              "|" + std::string(c));
            return int16_t{1};
        };
    alerts_.clear();
    GetUISettings().iniPreferences = 1;
    char pattern[] = "/tmp/velmora-config-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    config_ = std::string(pattern) + "/";
    setenv("XDG_CONFIG_HOME", pattern, 1);
    data_ = OpenResourceFile(VELMORA_DATA_FILE);
    ASSERT_NE(data_, nullptr);
    SetCurrentResourceFile(data_);
    InitMenus();
    // The program's bar: its own menus and the second bar with the Window menu.
    RMenuBar::AddMenusFromMenuBarResource(*GetMainMenuBar(), 128, 0);
    RMenuBar::AddMenusFromMenuBarResource(*GetMainMenuBar(), 129, 2);
}

void ApplicationTest::TearDown() {
    // Start-up makes the co-thread scheduler, which only the application's Free ends.
    ShutdownCoThreads();
    FreeMenus();
    CloseResourceFile(data_);
    unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(config_);
    InitUISettings();
    GetFoundationHooks() = savedHooks_;
    ResetWinsys();
}

// A name without a dot stays whole, because substr then gets npos: framework_tests leads to
// velmora/framework_tests.ini.
std::string ApplicationTest::PreferencesPath() const {
    return config_ + "velmora/" + ProgramName().substr(0, ProgramName().rfind('.')) + ".ini";
}

void ApplicationTest::WriteFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string.
std::string ApplicationTest::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// directory_iterator promises no order, so the sort is what lets tests compare whole lists.
std::vector<std::string> ApplicationTest::ListFolder(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

RFileSpec* ApplicationTest::SpecOf(const std::string& path) {
    auto* file = new RWinFileSpec;
    file->SetPath(path.c_str(), false);
    return file;
}

std::vector<std::string> ApplicationTest::FileMenuItems() {
    return MenuItems(RRecentFiles::kFileMenu);
}

// Menu items count from 1. An unknown menu gives an empty list.
std::vector<std::string> ApplicationTest::MenuItems(int16_t menuID) {
    std::vector<std::string> items;
    const RCommandMenu* menu = static_cast<RCommandMenuBar*>(GetMainMenuBar())->FindMenu(menuID);
    if (menu == nullptr) return items;
    for (int32_t i = 1; i <= menu->CountItems(); ++i) {
        const RCommandMenuItem* item = menu->ItemAt(i);
        items.push_back(item->separator ? "-" : item->text.GetBuffer());
    }
    return items;
}

}  // namespace application_test
