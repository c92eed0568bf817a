/*
 * Runs the program's entry point inside the test process and checks which application steps it
 * triggers and in what order. A factory installed for each test makes a recording application,
 * which writes its steps into the shared `calls` list, and the tests compare that list with the
 * expected sequence. The application deletes itself in Free, so the sequence ends there.
 */
#include <string>
#include <vector>

#include "foundation/files/RFileSpec.h"
#include "foundation/strings/FixedStrings.h"
#include "platform/entry/ApplicationFactory.h"
#include "platform/entry/WinMain.h"
#include "tests/support/winsys/WinsysFixture.h"

namespace {

std::vector<std::string> calls;

class RecordingEntryApplication : public REntryApplication {
public:
    void Start() override {
        calls.push_back("Start");
        // The file taken here belongs to this method, which deletes it below. Without a file
        // `path` stays empty and the step is recorded as "file ".
        RFileSpec* file = TakeCommandLineFile();
        RString1023 path;
        if (file != nullptr) file->GetFullPath(path);
        calls.push_back(std::string("file ") + path.GetBuffer());
        delete file;
    }
    void Free() override {
        calls.push_back("Free");
        delete this;
    }
};

class WinMainTest : public WinsysTest {
protected:
    void SetUp() override {
        WinsysTest::SetUp();
        calls.clear();
        SetApplicationFactory([]() -> REntryApplication* {
            calls.push_back("made");
            return new RecordingEntryApplication;
        });
    }
    void TearDown() override {
        SetApplicationFactory(nullptr);
        WinsysTest::TearDown();
    }
};

TEST_F(WinMainTest, RunsTheApplicationWithTheCommandLineAsOnePath) {
    // The two long cases sit on either side of the limit: 3 characters of drive and backslash plus
    // 252 make 255, which is accepted, while 3 plus 253 make 256 and leave no file.
    struct Case {
        std::string commandLine;
        std::string file;
    } cases[] = {
        {"C:\\scenes\\my scene.scn", "C:\\scenes\\my scene.scn"},
        {"", ""},
        // Too long for a file specification: refused whole, never cut.
        {"C:\\" + std::string(253, 'a'), ""},
        {"C:\\" + std::string(252, 'a'), "C:\\" + std::string(252, 'a')},
    };
    for (Case& c : cases) {
        calls.clear();
        EXPECT_EQ(WinMain(GetModuleHandleA(nullptr), nullptr, c.commandLine.data(), SW_SHOW), 0);
        EXPECT_EQ(calls, (std::vector<std::string>{"made", "Start", "file " + c.file, "Free"}))
            << c.commandLine.size();
    }
}

TEST_F(WinMainTest, TooOldASystemEndsBeforeAnythingIsMade) {
    ReportSystemVersion(1, 20, 0);
    std::string commandLine = "C:\\a.scn";
    EXPECT_EQ(WinMain(GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOW), 0);
    // An empty list proves that even the factory was not called, since it records "made" before it
    // creates anything.
    EXPECT_TRUE(calls.empty());
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    const ShownMessageBox& box = ShownMessageBoxes()[0];
    EXPECT_EQ(box.text, "Velmora needs Win32S version 1.3 or later to run. Please reinstall it.");
    EXPECT_EQ(box.caption, "Error");  // the system's title for a box without one
    EXPECT_NE(box.type & MB_ICONWARNING, 0u);
    EXPECT_EQ(TakeCommandLineFile(), nullptr);
}

}  // namespace
