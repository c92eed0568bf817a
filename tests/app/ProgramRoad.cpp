/*
 * Brings the program up on its own X display and offers the steps that tests build on. SetUp goes
 * strictly in order: server, optional window manager, connection, program, frame, and then the
 * wait for dialogs to go. The steps send keys and clicks and then poll the windows' pixels until
 * the effect shows, as the program gives no other sign. They all lean on frame_, found during
 * SetUp.
 */
#include "tests/app/ProgramRoad.h"

#include <sys/wait.h>

#include <csignal>
#include <cstdlib>

namespace program_test {

void ProgramRoad::SetUp() {
    std::string error;
    if (!server_.Start(error) || (UnderWindowManager() && !server_.StartWindowManager(error))) {
        // Without a usable server the test is skipped, but under CI it fails, so that a broken
        // setup there cannot pass unnoticed.
        if (std::getenv("CI") != nullptr) FAIL() << error;
        GTEST_SKIP() << error;
    }
    ASSERT_TRUE(display_.Open(server_.Name()));
    const std::string program = Program();
    ASSERT_FALSE(program.empty());
    pid_ = StartProgram(program, {}, scratch_, {}, server_.Name());
    ASSERT_NE(pid_, 0);
    // The start-up dialog may show first; the frame is the large one.
    ASSERT_TRUE(WaitUntil([&] {
        // frame_ is assigned anew on each try, so a smaller window seen first is replaced once the
        // frame appears. A window that vanishes gives width 0 and the wait goes on.
        frame_ = display_.LargestTopLevel();
        return frame_ != 0 && display_.Grab(frame_).width > 600;
    })) << "no frame";
    ASSERT_TRUE(WaitUntil([&] { return Dialog() == 0; })) << "the start-up dialog stays";
}

void ProgramRoad::TearDown() {
    // With pid 0, kill would signal the test's own process group.
    if (pid_ == 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

std::string ProgramRoad::Document(const std::string& name) const {
    return scratch_.Documents() + "/" + name;
}

// An open menu's highlighted first item has the active caption's colour too, and the keys
// of a step typed while it shows would reach no dialog.
unsigned long ProgramRoad::Dialog() const {
    for (unsigned long window : display_.MappedTopLevels()) {
        if (window == frame_ || display_.IsPopUp(window)) continue;
        const Picture picture = display_.Grab(window);
        // The size check keeps the sampled point inside the picture, and rejects the empty one of
        // a window just closed.
        if (picture.height > 8 && picture.width > 100 &&
            picture.At(picture.width / 2, 5) == kActiveCaption)
            return window;
    }
    return 0;
}

unsigned long ProgramRoad::WaitForDialog(const std::string& what) const {
    unsigned long dialog = 0;
    EXPECT_TRUE(WaitUntil([&] { return (dialog = Dialog()) != 0; })) << "no " << what;
    return dialog;
}

void ProgramRoad::ActivateFrame() const {
    const Picture frame = Frame();
    display_.Click(frame_, frame.width - 100, frame.height - 16);
    display_.Focus(frame_);
}

void ProgramRoad::Menu(const std::string& menuKey, const std::string& itemKey) const {
    ActivateFrame();
    display_.PressKeys({"Alt_L", menuKey});
    display_.PressKeys({itemKey});
}

// Red grows by 4 per column and green by 5 per row, so each position has its own colour. At 48 by
// 36 the bytes stay in range: red ends at 220, green at 223, blue at 130.
const Picture kRoadImage = MakePicture(48, 36, [](int x, int y) {
    return static_cast<uint32_t>(0x20 + x * 4) << 16 | static_cast<uint32_t>(0x30 + y * 5) << 8 |
           static_cast<uint32_t>(0xE0 - x * 2);
});

void ProgramRoad::OpenShown(const std::string& path, const Picture& image) const {
    // A fatal assertion only returns from the function it stands in, so this macro is needed to
    // stop here as well.
    ASSERT_NO_FATAL_FAILURE(FileDialog("o", path));
    ASSERT_TRUE(WaitUntil([&] { return FindImage(Frame(), image).size() == 1; }))
        << "the image of " << path << " is not shown";
}

void ProgramRoad::FileDialog(const std::string& accessKey, const std::string& path) const {
    Menu("f", accessKey);
    const unsigned long dialog = WaitForDialog("file dialog for " + path);
    ASSERT_NE(dialog, 0u);
    display_.Focus(dialog);
    // End puts the caret behind the proposed name, so that the backspaces clear up to 64
    // characters of it.
    display_.PressKeys({"End"});
    for (int i = 0; i < 64; ++i) display_.PressKeys({"BackSpace"});
    display_.Type(Win32Path(path));
    display_.PressKeys({"Return"});
    ASSERT_TRUE(WaitUntil([&] { return Dialog() == 0; })) << "the file dialog stays";
}

}  // namespace program_test
