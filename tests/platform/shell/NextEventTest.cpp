/*
 * Drives the shell's GetNextEvent with posted messages, a ready thread and dropped files. The
 * tests look at the event returned, at the tick count, which tells whether the call waited, and at
 * what reached the hooks.
 */
#include <string>
#include <vector>

#include "foundation/files/RFileSpec.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/threads/CoThreads.h"
#include "tests/platform/shell/ShellFixture.h"

namespace {

using NextEventTest = ShellTest;

TEST_F(NextEventTest, WithoutReadyThreadsTheShellWaitsForTheNextMessage) {
    ScriptInput([] { PostMessageA(GetFrameWindow(), WM_COMMAND, 36, 0); });
    // The event belongs to the caller, who deletes it.
    REvent* event = shell_->GetNextEvent(true);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->kind, kMenuCommandEvent);
    EXPECT_EQ(event->menuCommand, 36);
    EXPECT_TRUE(event->fromQueue);
    delete event;

    // Waiting, the loop sleeps until the interval timer's next turn.
    DWORD before = GetTickCount();
    EXPECT_EQ(shell_->GetNextEvent(true), nullptr);
    EXPECT_GT(GetTickCount(), before);
    PostQuitMessage(0);
    EXPECT_EQ(shell_->GetNextEvent(true), nullptr);
}

TEST_F(NextEventTest, WithAThreadReadyTheShellNeverWaitsAndGivesTheThreadItsTurn) {
    InitCoThreads();
    static int turns = 0;
    // The thread's function captures nothing, so the counter is static; it is set to zero here
    // because a static is initialised only once, even when the test is repeated.
    turns = 0;
    CreateCoThread(
        "worker", nullptr, 0, [](int32_t, void*) { ++turns; }, nullptr, nullptr, 0);
    DWORD before = GetTickCount();
    EXPECT_EQ(shell_->GetNextEvent(true), nullptr);
    EXPECT_EQ(turns, 1);
    EXPECT_EQ(GetTickCount(), before);
    ShutdownCoThreads();
}

// Dropped files become open requests, one per document kind and file type, kinds in the
// order of their first file; a path too long to name a file is refused whole.
TEST_F(NextEventTest, DroppedFilesBecomeOpenRequestsByKind) {
    struct Posted {
        int32_t kind;
        std::vector<std::string> paths;
    };
    // Static so that the hook below, a lambda without captures, can reach it.
    static std::vector<Posted> posted;
    posted.clear();
    FoundationHooks& hooks = GetFoundationHooks();
    hooks.shell.getOpenKind = [](RFileSpec* file) {
        RString255 name;
        file->GetName(name);
        return int32_t{name.GetBuffer()[0] == 'b' ? 'B' : 'A'};
    };
    // The hook owns the files it is given. It copies their paths, deletes them and empties the
    // list, so that no pointer to a deleted file stays behind in it.
    hooks.shell.postOpenDocuments = [](int32_t kind, std::vector<RFileSpec*>& files, uint32_t) {
        Posted request{kind, {}};
        for (RFileSpec* file : files) {
            RString1023 path;
            file->GetFullPath(path);
            request.paths.push_back(path.GetBuffer());
            delete file;
        }
        files.clear();
        posted.push_back(request);
    };
    shell_->ShowFrameWindow();
    RECT frame{};
    GetWindowRect(GetMDIClientWindow(), &frame);
    // The path has 5 + 260 + 4 = 269 characters, more than the 260 of MAX_PATH.
    std::string tooLong = "/tmp/" + std::string(260, 'c') + ".scn";
    ASSERT_TRUE(
        InjectDropFiles(POINT{frame.left + 20, frame.top + 20},
                        {"/tmp/drop/a1.scn", "/tmp/drop/b2.scn", tooLong, "/tmp/drop/a3.scn"}));
    // The drop is dealt with inside the call and reported through the hook, so no event comes
    // back. Of four paths three remain: a1 and a3 in one request, b2 in the other.
    EXPECT_EQ(shell_->GetNextEvent(false), nullptr);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].kind, 'A');
    EXPECT_EQ(posted[0].paths,
              (std::vector<std::string>{"C:\\tmp\\drop\\a1.scn", "C:\\tmp\\drop\\a3.scn"}));
    EXPECT_EQ(posted[1].kind, 'B');
    EXPECT_EQ(posted[1].paths, (std::vector<std::string>{"C:\\tmp\\drop\\b2.scn"}));
}

}  // namespace
