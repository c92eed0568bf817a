#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/ProgramRun.h"

namespace {

using namespace program_test;

class ImageProgram : public ::testing::Test {
protected:
    std::string Script(const std::string& steps) {
        const std::string path = scratch_.Root() + "/script";
        WriteFile(path, steps);
        return "VELMORA_WINSYS_SCRIPT=" + path;
    }
    void ExpectCleanEnd(pid_t pid) {
        int status = 0;
        ASSERT_TRUE(WaitForExit(pid, status)) << "the program did not end";
        const std::string errors = ReadFile(scratch_.ErrorLog());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << errors;
        EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
    }
    std::string Preferences() const {
        return ReadFile(scratch_.Config() + "/velmora/velmora-images.ini");
    }

    Scratch scratch_;
};

// Started from the build, it finds the stand-ins in the plug-ins folder beside it, runs,
// and writes its preferences after the framework's on the way out.
TEST_F(ImageProgram, StartsWithThePlugInsBesideItAndKeepsItsPreferences) {
    const pid_t pid =
        StartProgram(VELMORA_IMAGE_PROGRAM, {}, scratch_, {Script("key alt+F4\n")}, "");
    ASSERT_NE(pid, 0);
    ExpectCleanEnd(pid);
    const std::string folder =
        Win32Path(std::filesystem::path(VELMORA_IMAGE_PROGRAM).parent_path().string());
    const std::string preferences = Preferences();
    EXPECT_LT(preferences.find("ShowToolTips="), preferences.find("IMPlugPath="));
    EXPECT_NE(preferences.find("IMPlugPath= \"" + folder + "\\Plug-ins\\\"\r\n"), std::string::npos)
        << preferences;
    EXPECT_NE(preferences.find("IMHierarchical= true\r\n"), std::string::npos) << preferences;
}

// A copy of the program without a plug-ins folder says that no format plug-in was found
// and ends without going further.
TEST_F(ImageProgram, WithoutFormatPlugInsItSaysSoAndEnds) {
    const std::string lonely = scratch_.Root() + "/lonely";
    std::filesystem::create_directories(lonely);
    const std::filesystem::path program(VELMORA_IMAGE_PROGRAM);
    std::filesystem::copy_file(program, lonely + "/velmora-images");
    std::filesystem::copy_file(program.parent_path() / "velmora-images.DTA",
                               lonely + "/velmora-images.DTA");
    const pid_t pid =
        StartProgram(lonely + "/velmora-images", {}, scratch_, {Script("key enter\n")}, "");
    ASSERT_NE(pid, 0);
    ExpectCleanEnd(pid);
    EXPECT_EQ(Preferences(), "");
}

}  // namespace
