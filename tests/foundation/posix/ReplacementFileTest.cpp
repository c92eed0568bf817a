/*
 * Checks how a replacement file is created beside its target, with which permissions, and that
 * saving through it leaves no extra file. Save() runs the whole sequence of create, write, close
 * and rename, and the tests then look at the folder. Each test has an empty folder of its own, but
 * the umask belongs to the whole process and is therefore put back by a scope object.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/posix/ReplacementFile.h"

namespace fs = std::filesystem;

namespace {

// Sets the process's umask for the life of the object.
class ScopedUmask {
public:
    // umask() sets the new mask and returns the old one, so a single call does both jobs.
    explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(old_); }

private:
    mode_t old_;
};

mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    // A failed stat gives 07777, a mode that no case expects, so a missing file shows up as a
    // mismatch.
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 07777;
}

class ReplacementFile : public testing::Test {
protected:
    void SetUp() override {
        // The process ID keeps test processes running at the same time apart. Removing the folder
        // first clears what an aborted run with the same ID left.
        folder_ = fs::temp_directory_path() / ("replacement_" + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Saves the way every safe save does: a new file beside the target, renamed over it.
    void Save(const fs::path& target) {
        std::string created;
        const int descriptor = CreateReplacementBeside(target.string(), created);
        ASSERT_GE(descriptor, 0) << std::strerror(errno);
        ASSERT_EQ(::write(descriptor, "new", 3), 3);
        ASSERT_EQ(::close(descriptor), 0);
        // Rename replaces the target in one step and takes the new file's mode along, so the mode
        // has to be right on the replacement already.
        ASSERT_EQ(::rename(created.c_str(), target.c_str()), 0);
    }

    fs::path folder_;
};

TEST_F(ReplacementFile, NewFilesFollowTheUmaskAndReplacedFilesKeepTheirMode) {
    struct Case {
        mode_t umask;
        int existingMode;  // -1: no file there yet
        mode_t expected;
    };
    // A new file gets 0666 without the umask's bits: 0666 & ~022 is 0644. A replaced file keeps
    // its mode even where the umask would take bits away, as in the last case.
    const Case cases[] = {
        {022, -1, 0644}, {077, -1, 0600}, {002, -1, 0664}, {022, 0640, 0640}, {077, 0644, 0644},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "umask " << std::oct << c.umask << " existing "
                                        << c.existingMode);
        const fs::path target = folder_ / "picture.png";
        fs::remove(target);
        if (c.existingMode >= 0) {
            std::ofstream(target) << "old";
            ASSERT_EQ(::chmod(target.c_str(), static_cast<mode_t>(c.existingMode)), 0);
        }
        ScopedUmask mask(c.umask);
        Save(target);
        EXPECT_EQ(ModeOf(target), c.expected);
        // Nothing but the target is left in the folder.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
    }
}

TEST_F(ReplacementFile, NeverWritesThroughWhatIsAlreadyThere) {
    const fs::path taken = folder_ / "taken";
    // The link points to nothing. An open that followed it would create "elsewhere"; an exclusive
    // one fails with EEXIST on the link itself.
    fs::create_symlink(folder_ / "elsewhere", taken);
    EXPECT_EQ(CreateReplacementFile(taken.string(), ""), -1);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_FALSE(fs::exists(folder_ / "elsewhere"));
}

TEST_F(ReplacementFile, AVeryLongTargetNameStillGetsAFileBesideIt) {
    // Common file systems allow 255 bytes in a name, so 250 leave hardly any room to add something
    // to the target's name.
    const fs::path target = folder_ / std::string(250, 'n');
    std::string created;
    const int descriptor = CreateReplacementBeside(target.string(), created);
    ASSERT_GE(descriptor, 0) << std::strerror(errno);
    ::close(descriptor);
    EXPECT_EQ(fs::path(created).parent_path(), folder_);
}

}  // namespace
