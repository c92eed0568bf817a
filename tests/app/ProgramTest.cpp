#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/ProgramDisplay.h"
#include "tests/app/ProgramRun.h"
#include "tests/winsys/x11/XvfbServer.h"

namespace {

using namespace program_test;

constexpr uint32_t kMenuGrey = 0xC0C0C0;
constexpr uint32_t kWorkspaceGrey = 0x808080;

// A small image whose every pixel differs from its neighbours and from the frame's greys,
// so that it is found where a window shows it and nowhere else.
const Picture kImage = MakePicture(40, 30, [](int x, int y) {
    return static_cast<uint32_t>((x * 6 + 10) << 16 | (y * 8 + 10) << 8 | 0x40);
});

// What every run must end with: exit 0 and no sanitizer report.
void ExpectCleanEnd(pid_t pid, const Scratch& scratch) {
    int status = 0;
    ASSERT_TRUE(WaitForExit(pid, status)) << "the program did not end";
    const std::string errors = ReadFile(scratch.ErrorLog());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << errors;
    EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
}

// The copy holds the original's image written by the BMP plug-in in the same layout; the
// original is as it was, the recent files name it, and no temporary file stays beside them.
void ExpectSavedAs(const Scratch& scratch) {
    const std::string original = scratch.Documents() + "/original.bmp";
    EXPECT_EQ(ReadFile(scratch.Documents() + "/copy.bmp"), BmpBytes(kImage));
    EXPECT_EQ(ReadFile(original), BmpBytes(kImage));
    EXPECT_EQ(ListFolder(scratch.Documents()),
              (std::vector<std::string>{"copy.bmp", "original.bmp"}));
    const std::string preferences = ReadFile(scratch.Config() + "/velmora/velmora.ini");
    const size_t list = preferences.find("LastFiles=\r\n");
    ASSERT_NE(list, std::string::npos) << preferences;
    EXPECT_EQ(preferences.find("\"" + Win32Path(original) + "\" ", list), list + 12) << preferences;
}

// The frame's surface: a menu bar near its top (the titles in dark text on the menu grey)
// over the grey workspace of the document windows.
void ExpectFrameWithMenuBar(const Picture& frame) {
    ASSERT_GT(frame.width, 600);
    ASSERT_GT(frame.height, 400);
    bool menuBar = false;
    for (int y = 0; y < 80 && !menuBar; ++y) {
        int dark = 0, grey = 0;
        for (int x = 8; x < 160; ++x) {
            const uint32_t pixel = frame.At(x, y);
            dark += (pixel & 0xFF) < 0x60 ? 1 : 0;
            grey += pixel == kMenuGrey ? 1 : 0;
        }
        menuBar = dark > 10 && grey > 40;
    }
    EXPECT_TRUE(menuBar) << "no menu bar with titles";
    EXPECT_EQ(frame.At(frame.width * 3 / 4, frame.height * 3 / 4), kWorkspaceGrey);
}

// One image window shows the image whole; the one opened next shows it again, staggered
// below and right of the first.
void ExpectSecondImageWindow(const Picture& first, const Picture& second) {
    ExpectFrameWithMenuBar(second);
    const std::vector<Corner> before = FindImage(first, kImage);
    const std::vector<Corner> after = FindImage(second, kImage);
    ASSERT_EQ(before.size(), 1u);
    ASSERT_FALSE(after.empty());
    EXPECT_GT(after.back().x, before[0].x);
    EXPECT_GT(after.back().y, before[0].y);
}

class Program : public ::testing::Test {
protected:
    void SetUp() override { WriteFile(scratch_.Documents() + "/original.bmp", BmpBytes(kImage)); }

    std::string Script(const std::string& steps) {
        const std::string path = scratch_.Root() + "/script";
        WriteFile(path, steps);
        return "VELMORA_WINSYS_SCRIPT=" + path;
    }
    std::string ShotsVariable() const { return "VELMORA_WINSYS_SHOTS=" + scratch_.Shots(); }

    Scratch scratch_;
};

// Headless, the script's steps come as soon as the program is idle, while the image's
// reader may still wait for its window: the quit waits for it and ends the program.
TEST_F(Program, OpensAndQuitsHeadlessFromItsScript) {
    const pid_t pid =
        StartProgram(VELMORA_PROGRAM, {scratch_.Documents() + "/original.bmp"}, scratch_,
                     {Script("shot start\nkey alt+F4\n"), ShotsVariable()}, "");
    ASSERT_NE(pid, 0);
    ExpectCleanEnd(pid, scratch_);
    ExpectFrameWithMenuBar(ReadPng(scratch_.Shots() + "/start-1.png"));
    // The plug-ins folder beside the program was scanned, and its path kept after the
    // framework's preferences.
    const std::string preferences = ReadFile(scratch_.Config() + "/velmora/velmora.ini");
    const std::string folder =
        Win32Path(std::filesystem::path(VELMORA_PROGRAM).parent_path().string());
    EXPECT_LT(preferences.find("ShowToolTips="), preferences.find("IMPlugPath="));
    EXPECT_NE(preferences.find("IMPlugPath= \"" + folder + "\\Plug-ins\\\"\r\n"), std::string::npos)
        << preferences;
}

// A copy of the program without a plug-ins folder says that no format plug-in was found
// and ends without going further, whether a key answers the message or the script has
// ended before it (nothing can answer it then; the frame's timers still run).
TEST_F(Program, WithoutFormatPlugInsItSaysSoAndEnds) {
    const std::string lonely = scratch_.Root() + "/lonely";
    std::filesystem::create_directories(lonely);
    const std::filesystem::path program(VELMORA_PROGRAM);
    std::filesystem::copy_file(program, lonely + "/velmora");
    std::filesystem::copy_file(program.parent_path() / "velmora.DTA", lonely + "/velmora.DTA");
    for (const char* script : {"key enter\n", ""}) {
        const pid_t pid = StartProgram(lonely + "/velmora", {}, scratch_, {Script(script)}, "");
        ASSERT_NE(pid, 0);
        ExpectCleanEnd(pid, scratch_);
        EXPECT_EQ(ReadFile(scratch_.Config() + "/velmora/velmora.ini"), "") << script;
    }
}

// A dialog still open when the script has ended is cancelled, since nothing can answer it
// any more, and the program goes on: the dialog's window goes, showing what it showed
// last, while the program still runs.
TEST_F(Program, CancelsADialogThatTheEndedScriptLeftOpen) {
    const pid_t pid = StartProgram(VELMORA_PROGRAM, {}, scratch_,
                                   {Script("key alt+w\nkey b\nshot open\n"), ShotsVariable()}, "");
    ASSERT_NE(pid, 0);
    const std::string shots = scratch_.Shots();
    const auto dialogGone = [&] {
        const Picture open = ReadPng(shots + "/open-1.png");
        if (open.pixels.empty()) return false;
        for (const std::string& name : ListFolder(shots)) {
            if (name.rfind("exit-", 0) != 0) continue;
            const Picture last = ReadPng(shots + "/" + name);
            if (last.width == open.width && last.height == open.height &&
                last.pixels == open.pixels)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(WaitUntil(dialogGone)) << "the dialog stays";
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the program ended";
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    const std::string errors = ReadFile(scratch_.ErrorLog());
    EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
}

// A script it cannot read keeps the program from starting, and says which line is wrong.
TEST_F(Program, RefusesABadScriptNamingTheLine) {
    struct Case {
        std::string script;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"key F12\nkey F13\n", "line 2: unknown key \"F13\""},
        {"# fine\n\nclick 10\n", "line 3: click needs two coordinates"},
        {"jump 1\n", "line 1: unknown step \"jump\""},
        {"text a\x01"
         "b\n",
         "line 1: holds a control character"},
        {"shot ../x\n", "line 1: shot needs a label"},
        {std::string(2000, 'k') + "\n", "line 1: longer than 1024 bytes"},
    };
    for (const Case& c : cases) {
        const pid_t pid = StartProgram(VELMORA_PROGRAM, {}, scratch_, {Script(c.script)}, "");
        ASSERT_NE(pid, 0);
        int status = 0;
        ASSERT_TRUE(WaitForExit(pid, status));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << c.message;
        EXPECT_NE(ReadFile(scratch_.ErrorLog()).find(c.message), std::string::npos)
            << ReadFile(scratch_.ErrorLog());
    }
    EXPECT_FALSE(std::filesystem::exists(scratch_.Config() + "/velmora"));
}

// Without the data file beside it the program says which file it missed and ends; it shows
// no frame and never waits for input.
TEST_F(Program, EndsWithoutItsDataFileNamingItsPath) {
    const std::string copy = scratch_.Root() + "/velmora";
    std::filesystem::copy_file(VELMORA_PROGRAM, copy);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
    const pid_t pid = StartProgram(copy, {}, scratch_, {ShotsVariable()}, "");
    ASSERT_NE(pid, 0);
    ExpectCleanEnd(pid, scratch_);
    EXPECT_NE(ReadFile(scratch_.ErrorLog())
                  .find("Could not find the '" + Win32Path(scratch_.Root()) +
                        "\\velmora.DTA' File. \n\nMake sure that your application and your .DTA "
                        "file have the same name."),
              std::string::npos)
        << ReadFile(scratch_.ErrorLog());
    EXPECT_TRUE(ListFolder(scratch_.Shots()).empty());
}

class ProgramOnDisplay : public Program {
protected:
    void SetUp() override {
        Program::SetUp();
        std::string error;
        if (!server_.Start(error)) {
            if (std::getenv("CI") != nullptr) FAIL() << error;
            GTEST_SKIP() << error;
        }
        ASSERT_TRUE(display_.Open(server_.Name()));
    }

    XvfbServer server_;
    DisplayDriver display_;
};

// The same as a user gives it: keys through the X server, the frame read back from it. The
// file dialogs' answers still come from the script.
TEST_F(ProgramOnDisplay, SavesAsOpensAgainAndQuitsWithKeysOfTheDisplay) {
    const std::string docs = scratch_.Documents();
    const pid_t pid = StartProgram(
        VELMORA_PROGRAM, {docs + "/original.bmp"}, scratch_,
        {Script("file " + docs + "/copy.bmp\nfile " + docs + "/original.bmp\n")}, server_.Name());
    ASSERT_NE(pid, 0);
    unsigned long frame = 0;
    Picture start;
    ASSERT_TRUE(WaitUntil([&] {
        if ((frame = display_.LargestTopLevel()) == 0) return false;
        start = display_.Grab(frame);
        return !start.pixels.empty() && FindImage(start, kImage).size() == 1;
    })) << "no frame with an image window";
    ExpectFrameWithMenuBar(start);

    display_.Focus(frame);
    display_.PressKeys({"F12"});
    EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(docs + "/copy.bmp"); }));
    display_.PressKeys({"Control_L", "o"});
    Picture second;
    EXPECT_TRUE(WaitUntil([&] {
        second = display_.Grab(frame);
        const std::vector<Corner> shown = FindImage(second, kImage);
        return !shown.empty() && shown.back().y > FindImage(start, kImage)[0].y;
    })) << "no second image window";
    ExpectSecondImageWindow(start, second);
    display_.PressKeys({"Alt_L", "F4"});
    ExpectCleanEnd(pid, scratch_);
    ExpectSavedAs(scratch_);
}

// On a display the message is a window that a key answers; the text also reaches standard
// error, and no frame ever shows.
TEST_F(ProgramOnDisplay, EndsWithoutItsDataFileOnceItsMessageIsAnswered) {
    const std::string copy = scratch_.Root() + "/velmora";
    std::filesystem::copy_file(VELMORA_PROGRAM, copy);
    const pid_t pid = StartProgram(copy, {}, scratch_, {}, server_.Name());
    ASSERT_NE(pid, 0);
    unsigned long message = 0;
    ASSERT_TRUE(WaitUntil([&] { return (message = display_.LargestTopLevel()) != 0; }))
        << "the message never showed";
    display_.Focus(message);
    display_.PressKeys({"Return"});
    ExpectCleanEnd(pid, scratch_);
    EXPECT_NE(ReadFile(scratch_.ErrorLog()).find("velmora.DTA' File."), std::string::npos)
        << ReadFile(scratch_.ErrorLog());
}

}  // namespace
