#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/ProgramRun.h"
#include "tests/winsys/x11/XvfbServer.h"

// Xlib's macros would break the test framework's headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using namespace program_test;

constexpr auto kPatience = std::chrono::seconds(20);
constexpr uint32_t kMenuGrey = 0xC0C0C0;
const std::string kOriginal = "first line\nsecond line\n";
const std::string kPageSetup =
    "IsLandscape= F\r\nPaperSize= 34865152 47841280\r\n"
    "PrintableArea= 655360 655360 47185920 34209792\r\n";

// What every run must end with: exit 0 and no sanitizer report.
void ExpectCleanEnd(pid_t pid, const Scratch& scratch) {
    int status = 0;
    ASSERT_TRUE(WaitForExit(pid, status)) << "the program did not end";
    const std::string errors = ReadFile(scratch.ErrorLog());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << errors;
    EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
}

// The copy holds the page-setup block and then the original's bytes; the original is as it
// was, the recent files name it, and no temporary file stays beside them.
void ExpectSavedAs(const Scratch& scratch) {
    const std::string original = scratch.Documents() + "/original.txt";
    EXPECT_EQ(ReadFile(scratch.Documents() + "/copy.txt"), kPageSetup + kOriginal);
    EXPECT_EQ(ReadFile(original), kOriginal);
    EXPECT_EQ(ListFolder(scratch.Documents()),
              (std::vector<std::string>{"copy.txt", "original.txt"}));
    const std::string preferences = ReadFile(scratch.Config() + "/velmora/velmora.ini");
    const size_t list = preferences.find("LastFiles=\r\n");
    ASSERT_NE(list, std::string::npos) << preferences;
    EXPECT_EQ(preferences.find("\"" + Win32Path(original) + "\" ", list), list + 12) << preferences;
}

// The frame's surface: a menu bar near its top (the titles in dark text on the menu grey)
// over a document area of the same grey.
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
    EXPECT_EQ(frame.At(frame.width / 2, frame.height / 2), kMenuGrey);
}

class Program : public ::testing::Test {
protected:
    void SetUp() override { WriteFile(scratch_.Documents() + "/original.txt", kOriginal); }

    std::string Script(const std::string& steps) {
        const std::string path = scratch_.Root() + "/script";
        WriteFile(path, steps);
        return "VELMORA_WINSYS_SCRIPT=" + path;
    }
    std::string ShotsVariable() const { return "VELMORA_WINSYS_SHOTS=" + scratch_.Shots(); }

    Scratch scratch_;
};

TEST_F(Program, SavesAsOpensTheOriginalAgainAndQuitsHeadlessFromItsScript) {
    const std::string docs = scratch_.Documents();
    const std::vector<std::string> variables = {Script("# the frame as it starts, Save As, quit\n"
                                                       "shot start\n"
                                                       "file " +
                                                       docs +
                                                       "/copy.txt\n"
                                                       "key F12\n"
                                                       "file " +
                                                       docs +
                                                       "/original.txt\n"
                                                       "key ctrl+O\n"
                                                       "key alt+F4\n"),
                                                ShotsVariable()};
    const pid_t pid =
        StartProgram(VELMORA_PROGRAM, {docs + "/original.txt"}, scratch_, variables, "");
    ASSERT_NE(pid, 0);
    // Quit still ends it with the original opened again beside the copy.
    ExpectCleanEnd(pid, scratch_);
    ExpectSavedAs(scratch_);
    // The shown frame and the status bar, as they started, and the frame as it ended.
    EXPECT_EQ(ListFolder(scratch_.Shots()),
              (std::vector<std::string>{"exit-1.png", "exit-2.png", "start-1.png", "start-2.png"}));
    Picture first = ReadPng(scratch_.Shots() + "/start-1.png");
    Picture second = ReadPng(scratch_.Shots() + "/start-2.png");
    ExpectFrameWithMenuBar(first.height > second.height ? first : second);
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

// The program's frame: the largest top-level window mapped on the display (the status bar
// floats beside it).
Window FindMappedTopLevel(Display* display) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
        return 0;
    int64_t largest = 0;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, children[i], &attributes) ||
            attributes.map_state != IsViewable)
            continue;
        const int64_t area = int64_t{attributes.width} * attributes.height;
        if (area > largest) largest = area, found = children[i];
    }
    if (children != nullptr) XFree(children);
    return found;
}

Picture GrabWindow(Display* display, Window window) {
    XWindowAttributes attributes{};
    Picture picture;
    if (!XGetWindowAttributes(display, window, &attributes)) return picture;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) return picture;
    picture.width = attributes.width;
    picture.height = attributes.height;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
    XDestroyImage(image);
    return picture;
}

void PressKeys(Display* display, const std::vector<KeySym>& keys) {
    for (KeySym key : keys) XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), True, 0);
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, *key), False, 0);
    XFlush(display);
}

template <typename Condition>
bool WaitUntil(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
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
        display_ = XOpenDisplay(server_.Name().c_str());
        ASSERT_NE(display_, nullptr);
    }
    void TearDown() override {
        if (display_ != nullptr) XCloseDisplay(display_);
    }

    XvfbServer server_;
    Display* display_ = nullptr;
};

// The same as a user gives it: keys through the X server, the frame read back from it. The
// file dialog's answer still comes from the script.
TEST_F(ProgramOnDisplay, SavesAsAndQuitsWithKeysOfTheDisplay) {
    const std::string docs = scratch_.Documents();
    const pid_t pid = StartProgram(VELMORA_PROGRAM, {docs + "/original.txt"}, scratch_,
                                   {Script("file " + docs + "/copy.txt\n")}, server_.Name());
    ASSERT_NE(pid, 0);
    Window frame = 0;
    ASSERT_TRUE(WaitUntil([&] { return (frame = FindMappedTopLevel(display_)) != 0; }))
        << "the frame never showed";
    Picture shown;
    ASSERT_TRUE(WaitUntil([&] {
        shown = GrabWindow(display_, frame);
        return !shown.pixels.empty() && shown.At(shown.width / 2, shown.height / 2) == kMenuGrey;
    }));
    ExpectFrameWithMenuBar(shown);

    XSetInputFocus(display_, frame, RevertToParent, CurrentTime);
    PressKeys(display_, {XK_F12});
    EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(docs + "/copy.txt"); }));
    PressKeys(display_, {XK_Alt_L, XK_F4});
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
    Window message = 0;
    ASSERT_TRUE(WaitUntil([&] { return (message = FindMappedTopLevel(display_)) != 0; }))
        << "the message never showed";
    XSetInputFocus(display_, message, RevertToParent, CurrentTime);
    PressKeys(display_, {XK_Return});
    ExpectCleanEnd(pid, scratch_);
    EXPECT_NE(ReadFile(scratch_.ErrorLog()).find("velmora.DTA' File."), std::string::npos)
        << ReadFile(scratch_.ErrorLog());
}

}  // namespace
