/*
 * Exercises the recent-files list through a FrameApplication: its order and limit, the paths it
 * accepts, and its place in the File menu. The tests add files with AddRecentFile and read the
 * result back as text through Listed or as a count. The menu does not follow the list by itself
 * here: the menu test calls UpdateRecentFilesMenu after adding files and only then compares the
 * items. List positions and menu item numbers both start at one, while the vectors they are
 * compared with start at zero.
 */
#include <string>
#include <vector>

#include "foundation/files/RFileSpec.h"
#include "foundation/menus/MenuCommands.h"
#include "foundation/menus/MenuSet.h"
#include "foundation/strings/FixedStrings.h"
#include "framework/application/RFileListCommands.h"
#include "platform/files/Win32FileSpec.h"
#include "tests/framework/application/ApplicationTestSupport.h"

namespace application_test {
namespace {

using RecentFiles = ApplicationTest;

constexpr uint32_t kText = 0x54455854;   // 'TEXT'
constexpr uint32_t kScene = 0x4B563446;  // 'KV4F'

// Turns each entry into its path, a space and its type in decimal, such as "C:\5.txt 1413830740"
// for kText, so a single comparison checks order, path and type together. Entry builds the
// expected side in the same form, so the two must change together.
std::vector<std::string> Listed(RRecentFiles& files) {
    std::vector<std::string> paths;
    for (int32_t i = 1; i <= files.Count(); ++i) {
        RString255 path;
        files.GetFile(i)->GetFullPath(path);
        paths.push_back(std::string(path.GetBuffer()) + " " + std::to_string(files.GetType(i)));
    }
    return paths;
}

std::string Entry(const char* path, uint32_t type) {
    return std::string(path) + " " + std::to_string(type);
}

TEST_F(RecentFiles, NewestFirstAtMostFourEachFileOnce) {
    FrameApplication application;
    RRecentFiles& files = application.GetRecentFiles();
    // Five files go into four places, so 1.txt, the oldest, drops off the end.
    for (const char* path : {"C:\\1.txt", "C:\\2.txt", "C:\\3.txt", "C:\\4.txt", "C:\\5.txt"})
        application.AddRecentFile(SpecOf(path), kText);
    EXPECT_EQ(Listed(files),
              (std::vector<std::string>{Entry("C:\\5.txt", kText), Entry("C:\\4.txt", kText),
                                        Entry("C:\\3.txt", kText), Entry("C:\\2.txt", kText)}));
    // Listed again with its own type it stays where it is; with another type it moves up.
    application.AddRecentFile(SpecOf("C:\\3.txt"), kText);
    // The list is 5, 4, 3, 2 at this point; the new type takes 2.txt from fourth place to first
    // and leaves the others in their order.
    application.AddRecentFile(SpecOf("C:\\2.txt"), kScene);
    EXPECT_EQ(Listed(files),
              (std::vector<std::string>{Entry("C:\\2.txt", kScene), Entry("C:\\5.txt", kText),
                                        Entry("C:\\4.txt", kText), Entry("C:\\3.txt", kText)}));
    // The list's own file spec handed back moves up too.
    application.AddRecentFile(files.GetFile(4), kScene);
    // The line before moved 3.txt from fourth place to first as kScene, so this hands back the
    // same entry with the type it already has. Both calls pass a spec that belongs to the list, so
    // adding must not lose it while entries are rearranged.
    application.AddRecentFile(files.GetFile(1), kScene);
    EXPECT_EQ(Listed(files).front(), Entry("C:\\3.txt", kScene));
    // Removal goes by the file named, not by the object: this spec is a separate one that the test
    // keeps and frees itself.
    std::unique_ptr<RFileSpec> five(SpecOf("C:\\5.txt"));
    application.RemoveRecentFile(*five);
    EXPECT_EQ(files.Count(), 3);
}

// A file specification that takes any text as its path.
class AnyPathSpec : public RWinFileSpec {
public:
    explicit AnyPathSpec(std::string text) : text_(std::move(text)) {}
    // Both getters give the stored text unaltered, so control characters and excessive lengths
    // reach the list's own check.
    void GetFullPath(RString& path) const override { path.AssignNulTerminated(text_.c_str()); }
    void GetPath(RString& path) const override { GetFullPath(path); }

private:
    std::string text_;
};

TEST_F(RecentFiles, PathsThePreferencesCannotCarryStayOut) {
    FrameApplication application;
    // An empty path, a double quote, and the control characters tab, 0x7F, 0x01 and newline are
    // each refused.
    for (const char* path : {"", "C:\\say \"hi\".txt", "C:\\tab\there.txt", "C:\\\x7F.txt",
                             "C:\\\x01.txt", "C:\\line\nend.txt"})
        application.AddRecentFile(new AnyPathSpec(path), kText);
    // With the three characters of "C:\" this makes 255, one more than the longest path accepted;
    // the 251 below makes 254 and is taken.
    application.AddRecentFile(new AnyPathSpec("C:\\" + std::string(252, 'n')), kText);
    EXPECT_EQ(application.GetRecentFiles().Count(), 0);
    application.AddRecentFile(new AnyPathSpec("C:\\" + std::string(251, 'n')), kText);
    EXPECT_EQ(application.GetRecentFiles().Count(), 1);
    // Bytes above 0x7F, spaces and ampersands are allowed.
    application.AddRecentFile(new AnyPathSpec("C:\\caf\xE9 & co.txt"), kText);
    EXPECT_EQ(application.GetRecentFiles().Count(), 2);
}

TEST_F(RecentFiles, FileMenuListsThemAboveQuit) {
    FrameApplication application;
    const std::vector<std::string> plain = FileMenuItems();
    ASSERT_EQ(plain.back(), "E&xit");
    for (const char* path : {"C:\\a.txt", "C:\\b.txt", "C:\\c.txt",
                             "C:\\home\\someone\\a rather long folder name\\d.txt"})
        application.AddRecentFile(SpecOf(path), kText);
    application.UpdateRecentFilesMenu();

    // Everything but the last item stays in front; the files, a separator and the exit item
    // follow. The long path is expected with its middle folders replaced by dots.
    std::vector<std::string> expected(plain.begin(), plain.end() - 1);
    for (const char* text : {"C:\\...\\d.txt", "C:\\c.txt", "C:\\b.txt", "C:\\a.txt", "-"})
        expected.emplace_back(text);
    expected.emplace_back("E&xit");
    EXPECT_EQ(FileMenuItems(), expected);
    // The number of items ahead of the files. Items count from one, so the files are base + 1 to
    // base + 4 and the separator is base + 5.
    const auto base = static_cast<int16_t>(plain.size() - 1);
    for (int16_t i = 1; i <= 4; ++i)
        EXPECT_TRUE(IsCommandEnabled(MakeMenuItemCommand(RRecentFiles::kFileMenu, base + i))) << i;

    // A fifth file takes the first item; the menu keeps four and one separator.
    application.AddRecentFile(SpecOf("C:\\e.txt"), kScene);
    application.UpdateRecentFilesMenu();
    // Vector indexes count from zero, so base + 3 is a.txt, the oldest file. Erasing it before
    // inserting at base gives e, d, c, b.
    expected.erase(expected.begin() + base + 3);
    expected.insert(expected.begin() + base, "C:\\e.txt");
    EXPECT_EQ(FileMenuItems(), expected);

    // Choosing it opens a copy of the file as its own type.
    EXPECT_FALSE(application.OpenRecentFile(RRecentFiles::kFileMenu, base));
    // Items just outside the range, the menu's own last item at base and the separator at base +
    // 5, open nothing.
    EXPECT_FALSE(application.OpenRecentFile(RRecentFiles::kFileMenu, base + 5));
    ASSERT_TRUE(application.OpenRecentFile(RRecentFiles::kFileMenu, base + 1));
    ASSERT_EQ(application.queue.size(), 1u);
    auto* command = dynamic_cast<ROpenDocumentsCommand*>(application.queue[0]);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->GetNumber(), 43);
    EXPECT_EQ(command->GetFileType(), kScene);
    ASSERT_EQ(command->GetFiles().Count(), 1);
    auto* file = static_cast<RFileSpec*>(command->GetFiles().First());
    // The command holds a different object that names the same file, so it does not depend on the
    // list's entry staying in place.
    EXPECT_NE(file, application.GetRecentFiles().GetFile(1));
    EXPECT_TRUE(file->IsSameFile(*application.GetRecentFiles().GetFile(1)));
    application.RemoveQueuedItemsFor(nullptr);
}

}  // namespace
}  // namespace application_test
