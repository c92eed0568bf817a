/*
 * Installs the build into a scratch prefix with CMake and checks the result as a user would meet
 * it. Before each test the fixture makes a new install, so a failed install stops the test body
 * from running. One test looks at the installed tree and its desktop entry; the other starts the
 * installed command on a private X server and looks for the image in its window. The process id
 * kept in the fixture lets the teardown end that program however the test went.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/app/ProgramDisplay.h"
#include "tests/app/ProgramRoad.h"
#include "tests/app/ProgramRun.h"
#include "tests/winsys/x11/XvfbServer.h"

namespace program_test {
namespace {

namespace fs = std::filesystem;

// Runs the shell command; its exit status, or -1 when it did not end normally.
int RunShell(const std::string& command) {
    const int status = std::system(command.c_str());
    // An exit code of 3 comes back as 3; a shell ended by a signal has no exit code and gives -1,
    // so it can't pass for success.
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Skips outside CI when a tool the test needs is absent.
#define REQUIRE_TOOL(name)                                                      \
    if (RunShell("command -v " name " >/dev/null 2>&1") != 0) {                      \
        if (std::getenv("CI") != nullptr) FAIL() << name " is not installed";   \
        GTEST_SKIP() << name " is not installed";                               \
    }

class InstallRoad : public ::testing::Test {
protected:
    void SetUp() override {
        prefix_ = scratch_.Root() + "/prefix";
        const std::string log = scratch_.Root() + "/install.log";
        ASSERT_EQ(RunShell("'" VELMORA_CMAKE "' --install '" VELMORA_BUILD_DIR "' --prefix '" + prefix_ +
                      "' >'" + log + "' 2>&1"),
                  0)
            << ReadFile(log);
    }
    void TearDown() override {
        // Zero means nothing was started; kill with pid 0 would signal the test's own process
        // group.
        if (pid_ == 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }

    Scratch scratch_;
    std::string prefix_;
    pid_t pid_ = 0;
};

TEST_F(InstallRoad, LaysOutTheProgramItsDataPlugInsDesktopEntryAndIcon) {
    EXPECT_TRUE(fs::is_symlink(prefix_ + "/bin/velmora"));
    for (const char* file : {"lib/velmora/velmora", "lib/velmora/velmora.DTA",
                             "lib/velmora/Plug-ins/BmpFormat.so", "lib/velmora/Plug-ins/PngFormat.so",
                             "lib/velmora/Plug-ins/InvertFilter.so"})
        EXPECT_TRUE(fs::is_regular_file(prefix_ + "/" + file)) << file;
    const Picture icon = ReadPng(prefix_ + "/share/icons/hicolor/32x32/apps/velmora.png");
    EXPECT_EQ(icon.width, 32);
    EXPECT_EQ(icon.height, 32);

    // Placed after the layout checks, so those still run where the tool is absent.
    REQUIRE_TOOL("desktop-file-validate");
    const std::string entry = prefix_ + "/share/applications/velmora.desktop";
    const std::string log = scratch_.Root() + "/validate.log";
    EXPECT_EQ(RunShell("desktop-file-validate '" + entry + "' >'" + log + "' 2>&1"), 0) << ReadFile(log);
    // The validator can print warnings and still exit with 0, so its output must be empty too.
    EXPECT_EQ(ReadFile(log), "");
}

TEST_F(InstallRoad, TheInstalledCommandShowsTheImageItIsGiven) {
    XvfbServer server;
    std::string error;
    if (!server.Start(error)) {
        if (std::getenv("CI") != nullptr) FAIL() << error;
        GTEST_SKIP() << error;
    }
    DisplayDriver display;
    ASSERT_TRUE(display.Open(server.Name()));
    const std::string image = scratch_.Documents() + "/road.png";
    ASSERT_TRUE(WritePng(image, kRoadImage));
    pid_ = StartProgram(prefix_ + "/bin/velmora", {image}, scratch_, {}, server.Name());
    ASSERT_NE(pid_, 0);
    EXPECT_TRUE(WaitUntil([&] {
        // Looked up anew on each try, since the window may not be there yet.
        const unsigned long frame = display.LargestTopLevel();
        return frame != 0 && FindImage(display.Grab(frame), kRoadImage).size() == 1;
    })) << "the installed program does not show the image; its errors: "
        << ReadFile(scratch_.ErrorLog());
}

}  // namespace
}  // namespace program_test
