/*
 * Runs the preferences file through its whole life: reading, rejecting, writing back and failing
 * to write. Most tests put exact bytes at PreferencesPath, let a FrameApplication load them, and
 * then compare its frame log, recent files, tooltip flag and alerts, as well as the files left on
 * disk. The text has a fixed order: frame rectangle, show state, recent files between LastFiles
 * and EndFiles, then tooltips. Lines end in CR LF, and comparisons are byte for byte, so a change
 * to the format shows up here first.
 */
#include <sys/stat.h>

#include <string>
#include <vector>

#include "foundation/files/RFileSpec.h"
#include "foundation/strings/FixedStrings.h"
#include "framework/application/PreferencesLocation.h"
#include "tests/framework/application/ApplicationTestSupport.h"

namespace application_test {
namespace {

using Preferences = ApplicationTest;

// What a fresh application writes: its own frame, no recent files, tooltips on.
const std::string kDefaultText =
    "AppFrame= 50 100 600 400\r\n1\r\nLastFiles=\r\nEndFiles=\r\nShowToolTips= 1\r\n";

std::string FullPath(const RFileSpec& file) {
    RString255 path;
    file.GetFullPath(path);
    return path.GetBuffer();
}

// The second file's type is written as a signed decimal: -1094795586 is the 32-bit pattern
// 0xBEBEBEBE. The rectangle must be applied before the state, because the log is compared in
// order.
TEST_F(Preferences, FileReadsAndWritesBackByteForByte) {
    const std::string text =
        "AppFrame= -4 -4 1028 772\r\n2\r\nLastFiles=\r\n"
        "\"C:\\home\\user\\notes.txt\" 1413830740\r\n"
        "\"C:\\home\\user\\My Scenes\\a b.scn\" -1094795586\r\n"
        "EndFiles=\r\nShowToolTips= 0\r\n";
    WriteFile(PreferencesPath(), text);
    FrameApplication application;
    application.LoadPreferences();
    EXPECT_EQ(application.frameChanges,
              (std::vector<std::string>{"rect -4 -4 1028 772", "state 2"}));
    ASSERT_EQ(application.GetRecentFiles().Count(), 2);
    EXPECT_EQ(FullPath(*application.GetRecentFiles().GetFile(2)),
              "C:\\home\\user\\My Scenes\\a b.scn");
    EXPECT_EQ(application.GetRecentFiles().GetType(2), 0xBEBEBEBEu);
    EXPECT_FALSE(application.AreTooltipsShown());
    application.WriteMissingPreferences();  // nothing was missing
    // The exact listing also shows that no backup or temporary file is left beside the
    // preferences.
    EXPECT_EQ(ListFolder(config_ + "velmora"), (std::vector<std::string>{"framework_tests.ini"}));

    application.WritePreferencesFile();
    EXPECT_EQ(ReadFile(PreferencesPath()), text);
    EXPECT_EQ(ListFolder(config_ + "velmora"), (std::vector<std::string>{"framework_tests.ini"}));
    EXPECT_TRUE(alerts_.empty());
}

// Every file the preferences list is kept and written back; a newly opened file pushes only
// the oldest out.
TEST_F(Preferences, ReadingKeepsEveryRecentFile) {
    std::string files;
    for (char name = 'a'; name <= 'f'; ++name)
        files += std::string("\"C:\\") + name + ".txt\" 1\r\n";
    const std::string text =
        "AppFrame= 1 2 3 4\r\n1\r\nLastFiles=\r\n" + files + "EndFiles=\r\nShowToolTips= 1\r\n";
    WriteFile(PreferencesPath(), text);
    FrameApplication application;
    application.LoadPreferences();
    EXPECT_EQ(application.GetRecentFiles().Count(), 6);
    application.WritePreferencesFile();
    EXPECT_EQ(ReadFile(PreferencesPath()), text);

    // The new file takes place 1 and the others move down, so f.txt, last in the file, drops out
    // and e.txt becomes the sixth.
    application.AddRecentFile(SpecOf("C:\\g.txt"), 1);
    ASSERT_EQ(application.GetRecentFiles().Count(), 6);
    EXPECT_EQ(FullPath(*application.GetRecentFiles().GetFile(1)), "C:\\g.txt");
    EXPECT_EQ(FullPath(*application.GetRecentFiles().GetFile(6)), "C:\\e.txt");
}

TEST_F(Preferences, LongestPathReadsBack) {
    // Two characters for the drive, ten folders of 25 with their backslashes and two more for the
    // last name make 254. Between its quotes in the file the path takes 256.
    std::string path = "C:";
    for (int i = 0; i < 10; ++i) path += "\\" + std::string(24, static_cast<char>('a' + i));
    path += "\\z";
    ASSERT_EQ(path.size(), 254u);
    FrameApplication writer;
    writer.LoadPreferences();
    writer.AddRecentFile(SpecOf(path), 1);
    writer.WritePreferencesFile();
    FrameApplication reader;
    reader.LoadPreferences();
    ASSERT_EQ(reader.GetRecentFiles().Count(), 1);
    EXPECT_EQ(FullPath(*reader.GetRecentFiles().GetFile(1)), path);
}

TEST_F(Preferences, MissingFileGivesDefaultsAndIsWrittenInAPrivateFolder) {
    FrameApplication application;
    application.LoadPreferences();
    ASSERT_EQ(application.frameChanges.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a prefix test. The default
    // frame's corner is fixed at 20 20, while its far corner is left open.
    EXPECT_EQ(application.frameChanges[0].rfind("rect 20 20 ", 0), 0u)
        << application.frameChanges[0];
    EXPECT_FALSE(application.HasPreferencesFile());

    application.WriteMissingPreferences();
    application.frame = {100, 50, 400, 600};
    application.WriteMissingPreferences();  // once only
    EXPECT_NE(ReadFile(PreferencesPath()).find("LastFiles=\r\nEndFiles=\r\nShowToolTips= 1\r\n"),
              std::string::npos);
    // The test itself has created only the scratch folder above this one, so the mode is the
    // program's choice. The mask strips the file type bits.
    struct stat folder {};
    ASSERT_EQ(stat((config_ + "velmora").c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
}

TEST_F(Preferences, RejectedFileGivesDefaultsAndIsKeptAsBackup) {
    // A sound beginning with one recent file. The cases built on it break later, after a.txt has
    // been listed, so the empty list expected below shows that nothing half-read is kept.
    const std::string good = "AppFrame= 1 2 3 4\r\n1\r\nLastFiles=\r\n\"C:\\a.txt\" 1\r\n";
    // Among the number cases, 40000 lies above 32767, the top of a signed 16-bit value, and
    // 99999999999 is too large for a 32-bit type code. The length 14 of the last entry covers ten
    // readable characters, three raw bytes and the literal's own closing zero.
    const std::vector<std::string> rejected = {
        "",
        "AppFrame 1 2 3 4\r\n1\r\nLastFiles=\r\nEndFiles=\r\nShowToolTips= 1\r\n",
        "LastFiles=\r\nAppFrame= 1 2 3 4\r\n1\r\nEndFiles=\r\nShowToolTips= 1\r\n",
        "AppFrame= 1 2 x3 4\r\n1\r\nLastFiles=\r\nEndFiles=\r\nShowToolTips= 1\r\n",
        "AppFrame= 1 2 40000 4\r\n1\r\nLastFiles=\r\nEndFiles=\r\nShowToolTips= 1\r\n",
        "AppFrame= 1 2 3 4\r\n7\r\nLastFiles=\r\nEndFiles=\r\nShowToolTips= 1\r\n",
        good + "EndFiles=\r\nShowToolTips=\r\n",
        good + "EndFiles=\r\n",
        good + "\"C:\\b.txt\" 99999999999\r\nEndFiles=\r\nShowToolTips= 0\r\n",
        // Without its line, the state would be the end of an over-long number.
        "AppFrame= 1 2 3 0000000000000002\r\nLastFiles=\r\nEndFiles=\r\nShowToolTips= 1\r\n",
        std::string("AppFrame= \0\xFF\x01", 14),
    };
    for (const std::string& text : rejected) {
        SCOPED_TRACE(text);
        WriteFile(PreferencesPath(), text);
        FrameApplication application;
        application.LoadPreferences();
        ASSERT_FALSE(application.frameChanges.empty());
        // The last change is checked rather than the first, since a frame read before the error
        // may already have been applied.
        EXPECT_EQ(application.frameChanges.back().rfind("rect 20 20 ", 0), 0u);
        EXPECT_EQ(application.GetRecentFiles().Count(), 0);
        EXPECT_TRUE(application.AreTooltipsShown());
        // The folder is shared by all passes, so each backup has to replace the one from the pass
        // before.
        EXPECT_EQ(ReadFile(PreferencesPath() + ".bak"), text);
        EXPECT_FALSE(application.HasPreferencesFile());

        // The default frame is swapped for a known one, so that the file written can be compared
        // in full with kDefaultText.
        application.frame = {100, 50, 400, 600};
        application.state = 1;
        application.WriteMissingPreferences();
        EXPECT_EQ(ReadFile(PreferencesPath()), kDefaultText);
    }
}

// State 3 is accepted but not passed on: only the rectangle is logged, and the state keeps its
// initial 1.
TEST_F(Preferences, MinimisedFrameOpensInItsPlaceNotMinimised) {
    WriteFile(PreferencesPath(),
              "AppFrame= 10 20 300 200\r\n3\r\nLastFiles=\r\nEndFiles=\r\nShowToolTips= 1\r\n");
    FrameApplication application;
    application.LoadPreferences();
    EXPECT_EQ(application.frameChanges, (std::vector<std::string>{"rect 10 20 300 200"}));
    EXPECT_EQ(application.state, 1);
}

TEST_F(Preferences, FailedWriteKeepsTheOldFileAndReportsIt) {
    const std::string old =
        "AppFrame= 1 2 300 400\r\n1\r\nLastFiles=\r\nEndFiles=\r\nShowToolTips= 1\r\n";
    WriteFile(PreferencesPath(), old);
    // chmod ignores the umask, so the file has exactly this mode before the write that must
    // preserve it.
    chmod(PreferencesPath().c_str(), 0640);
    FrameApplication application;
    application.LoadPreferences();
    application.frame = {100, 50, 400, 600};

    application.failWhileWriting = true;
    application.WritePreferencesFile();
    EXPECT_EQ(ReadFile(PreferencesPath()), old);
    // A failed write must also leave no partial file behind.
    EXPECT_EQ(ListFolder(config_ + "velmora"), (std::vector<std::string>{"framework_tests.ini"}));
    ASSERT_EQ(alerts_.size(), 1u);
    EXPECT_NE(alerts_[0].find("Your preferences could not be saved."), std::string::npos)
        << alerts_[0];

    // A write that succeeds keeps the file's permissions.
    application.failWhileWriting = false;
    application.WritePreferencesFile();
    EXPECT_EQ(ReadFile(PreferencesPath()), kDefaultText);
    struct stat file {};
    ASSERT_EQ(stat(PreferencesPath().c_str(), &file), 0);
    EXPECT_EQ(file.st_mode & 0777, 0640u);
}

// Loading copes without a preferences file object; the single alert comes once both calls are
// done, and the file in the way stays untouched.
TEST_F(Preferences, WithoutAConfigurationFolderTheWriteIsReported) {
    // A file where the folder should be: the program keeps nothing there.
    WriteFile(config_ + "velmora", "not a folder");
    FrameApplication application;
    application.LoadPreferences();
    EXPECT_EQ(application.GetPreferencesFile(), nullptr);
    application.WriteMissingPreferences();
    EXPECT_EQ(alerts_.size(), 1u);
    EXPECT_EQ(ReadFile(config_ + "velmora"), "not a folder");
}

// With true, an extension is replaced by .ini and the case of the name is kept; with false, "
// Prefs" is appended.
TEST(PreferencesFileName, FollowsTheProgramFileName) {
    EXPECT_EQ(MakePreferencesFileName("velmora", true), "velmora.ini");
    EXPECT_EQ(MakePreferencesFileName("Velmora.exe", true), "Velmora.ini");
    EXPECT_EQ(MakePreferencesFileName("velmora", false), "velmora Prefs");
}

}  // namespace
}  // namespace application_test
