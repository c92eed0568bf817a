/*
 * Checks the permissions and leftovers of SaveThroughTemporaryFile: a new file gets the mode the
 * umask allows, a replaced one keeps its own. SaveUnder does the save and reads the mode back, and
 * EntryCount shows whether a temporary file stayed behind in the folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "images/plugins/PlugInSaveFile.h"
#include "tests/support/foundation/FailureTestHelpers.h"
#include "tests/support/winsys/KernelTestSupport.h"

namespace {

class PlugInSaveFileTest : public KernelFilesTest {
protected:
    // Saves three bytes at the name under the umask, and answers the saved file's mode.
    mode_t SaveUnder(mode_t mask, const std::string& name) {
        // The umask belongs to the whole process, so the old one is put back right after the save.
        const mode_t old = ::umask(mask);
        SaveThroughTemporaryFile(Win(name).c_str(), [](int descriptor) {
            EXPECT_EQ(::write(descriptor, "new", 3), 3);
        });
        ::umask(old);
        struct stat info {};
        EXPECT_EQ(::stat(Path(name).c_str(), &info), 0);
        // Drops the file type bits and keeps the permission bits.
        return info.st_mode & 07777;
    }
    size_t EntryCount() const {
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder_),
                                                 std::filesystem::directory_iterator()));
    }
};

TEST_F(PlugInSaveFileTest, ASavedImageIsReadableByOthersAsTheUmaskAllows) {
    EXPECT_EQ(SaveUnder(022, "open.png"), 0644u);
    EXPECT_EQ(SaveUnder(077, "private.png"), 0600u);
    EXPECT_EQ(EntryCount(), 2u);
}

TEST_F(PlugInSaveFileTest, AReplacedImageKeepsItsMode) {
    Store("shared.png", "old");
    ASSERT_EQ(::chmod(Path("shared.png").c_str(), 0640), 0);
    // A new file would get 0644 under this umask, so 0640 can come only from the file being
    // replaced.
    EXPECT_EQ(SaveUnder(022, "shared.png"), 0640u);
    EXPECT_EQ(Load("shared.png"), "new");
    EXPECT_EQ(EntryCount(), 1u);
}

}  // namespace
