/*
 * Checks the Win32 calls for paths, temporary files, private folders, drives, volumes, network
 * connections and file times against the real host. The file tests work in one folder under two
 * names: folder_ for POSIX calls and win32Folder_ for the calls under test, so a result of one
 * side can be checked from the other. Drives and shares exist only once mapped, and the time test
 * needs no folder. Many cases probe buffer sizes, where success counts characters without the
 * terminator and a short buffer yields the size needed with it.
 */
#include <cstring>
#include <ctime>
#include <string>

#include "tests/support/winsys/KernelTestSupport.h"
#include "winsys/api/WinsysPaths.h"

namespace {

using PathsAndVolumes = KernelFilesTest;

// The Unix epoch in FILETIME units, 100 ns ticks since 1601.
constexpr uint64_t kUnixEpoch = 116444736000000000ULL;

// Splits the tick count into the two 32-bit halves of a FILETIME, low half first.
FILETIME TimeOf(uint64_t ticks) {
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

}  // namespace

TEST_F(PathsAndVolumes, FullPathsAndTheirBuffers) {
    ScopedCurrentFolder restore;
    ASSERT_TRUE(SetCurrentDirectoryA((win32Folder_ + "\\").c_str()));
    char buffer[MAX_PATH];
    // The backslash that ended the folder's name when it was set is not given back.
    EXPECT_EQ(GetCurrentDirectoryA(sizeof buffer, buffer), win32Folder_.size());
    EXPECT_EQ(buffer, win32Folder_);
    // Four bytes are too few, so the result is the size to allocate, terminator included.
    EXPECT_EQ(GetCurrentDirectoryA(4, buffer), win32Folder_.size() + 1);

    LPSTR filePart = nullptr;
    std::string expected = win32Folder_ + "\\a\\b.txt";
    EXPECT_EQ(GetFullPathNameA("a\\x\\..\\b.txt", sizeof buffer, buffer, &filePart),
              expected.size());
    EXPECT_EQ(buffer, expected);
    EXPECT_STREQ(filePart, "b.txt");
    // A trailing backslash is kept and means there is no file part: the result is the expected
    // path less the five characters of "b.txt".
    EXPECT_EQ(GetFullPathNameA("a\\", sizeof buffer, buffer, &filePart), expected.size() - 5);
    EXPECT_EQ(filePart, nullptr);
    EXPECT_EQ(GetFullPathNameA("a\\b.txt", 5, buffer, nullptr), expected.size() + 1);
    EXPECT_EQ(GetFullPathNameA("C:\\..", sizeof buffer, buffer, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);

    Store("file", "");
    // An existing file and a missing name fail with different errors, so a caller can tell them
    // apart.
    EXPECT_FALSE(SetCurrentDirectoryA("file"));
    EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
    EXPECT_FALSE(SetCurrentDirectoryA("none"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(PathsAndVolumes, TemporaryPathsAndNames) {
    char buffer[MAX_PATH];
    {
        ScopedEnvironment tmp("TMPDIR", folder_.c_str());
        // One more than the folder's length, for the backslash the call appends.
        EXPECT_EQ(GetTempPathA(sizeof buffer, buffer), win32Folder_.size() + 1);
        EXPECT_EQ(buffer, win32Folder_ + "\\");
    }
    {
        ScopedEnvironment tmp("TMPDIR", "relative");
        // A relative TMPDIR is ignored, and the fallback is /var/tmp seen through C:.
        GetTempPathA(sizeof buffer, buffer);
        EXPECT_STREQ(buffer, "C:\\var\\tmp\\");
    }
    // With a number given, the call only composes a name: three characters of the prefix, then the
    // number in hexadecimal. No file is made.
    UINT unique = GetTempFileNameA(win32Folder_.c_str(), "abcd", 0x1AB, buffer);
    EXPECT_EQ(unique, 0x1ABu);
    EXPECT_EQ(buffer, win32Folder_ + "\\abc1AB.TMP");
    EXPECT_FALSE(Present("abc1AB.TMP"));

    char first[MAX_PATH], second[MAX_PATH];
    // With 0 the call picks the number and creates the file, which keeps the next call from
    // returning the same name.
    ASSERT_NE(GetTempFileNameA(win32Folder_.c_str(), "v", 0, first), 0u);
    ASSERT_NE(GetTempFileNameA((win32Folder_ + "\\").c_str(), "v", 0, second), 0u);
    EXPECT_STRNE(first, second);
    EXPECT_NE(GetFileAttributesA(first), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesA(second), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetTempFileNameA(Win("none").c_str(), "v", 0, first), 0u);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(PathsAndVolumes, TemporaryFilesArePrivate) {
    // With an empty umask nothing is masked off, so the mode seen below is the one the file was
    // created with.
    mode_t previous = ::umask(0);
    char name[MAX_PATH];
    UINT made = GetTempFileNameA(win32Folder_.c_str(), "p", 0, name);
    ::umask(previous);
    ASSERT_NE(made, 0u);
    // strrchr returns the name with its leading backslash, which the replacement turns into the
    // separator after folder_.
    std::string posix = folder_ + std::strrchr(name, '\\');
    std::replace(posix.begin(), posix.end(), '\\', '/');
    struct stat info;
    ASSERT_EQ(::stat(posix.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(PathsAndVolumes, TemporaryNamesRefuseWhatLeavesTheFolder) {
    struct Case {
        const char* prefix;
        UINT unique;
        DWORD error;
    };
    // A prefix may not hold a separator, a colon or "..", whether or not a number is given.
    // Numbers above 0xFFFF are refused rather than cut to 16 bits: 0x10000 would become 0, which
    // asks for a new file.
    const Case cases[] = {
        {"..", 0, ERROR_INVALID_NAME},           {"a\\b", 0, ERROR_INVALID_NAME},
        {"/x", 0x12, ERROR_INVALID_NAME},        {"c:", 0, ERROR_INVALID_NAME},
        {"x", 0x10000, ERROR_INVALID_PARAMETER}, {"x", 0xFFFFFFFF, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        // The marker text shows that a refused call leaves the buffer alone.
        char buffer[MAX_PATH] = "untouched";
        EXPECT_EQ(GetTempFileNameA(win32Folder_.c_str(), c.prefix, c.unique, buffer), 0u)
            << c.prefix << " " << c.unique;
        EXPECT_EQ(GetLastError(), c.error) << c.prefix;
        EXPECT_STREQ(buffer, "untouched") << c.prefix;
    }
    char buffer[MAX_PATH];
    EXPECT_EQ(GetTempFileNameA(win32Folder_.c_str(), "x", 0xFFFF, buffer), 0xFFFFu);
    EXPECT_EQ(buffer, win32Folder_ + "\\xFFFF.TMP");
}

TEST_F(PathsAndVolumes, PrivateFoldersAreThisUsersAlone) {
    struct stat info;
    // As above, the mask is cleared so that 0700 must come from the call itself.
    mode_t previous = ::umask(0);
    EXPECT_EQ(EnsurePrivateFolder(Win("made").c_str()), ERROR_SUCCESS);
    ::umask(previous);
    ASSERT_EQ(::stat(Path("made").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    MakeFolder("open");
    ::chmod(Path("open").c_str(), 0777);
    // An existing folder is tightened from 0777 to 0700; it is found despite the other case and
    // the trailing backslash.
    EXPECT_EQ(EnsurePrivateFolder((Win("OPEN") + "\\").c_str()), ERROR_SUCCESS);
    ASSERT_EQ(::stat(Path("open").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // Nothing but a folder of this user's is taken, and what stands there is left alone.
    MakeFolder("elsewhere");
    ::chmod(Path("elsewhere").c_str(), 0755);
    ASSERT_EQ(::symlink(Path("elsewhere").c_str(), Path("link").c_str()), 0);
    Store("file", "");
    EXPECT_EQ(EnsurePrivateFolder(Win("link").c_str()), ERROR_ACCESS_DENIED);
    EXPECT_EQ(EnsurePrivateFolder(Win("file").c_str()), ERROR_ACCESS_DENIED);
    // stat follows the link, so this would show a mode changed through it.
    ASSERT_EQ(::stat(Path("elsewhere").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u);
    // Only the last component is created; its parent must exist.
    EXPECT_EQ(EnsurePrivateFolder(Win("none\\made").c_str()), ERROR_PATH_NOT_FOUND);
    MakeFolder("theirs");
    // Giving a folder away needs privileges, so the check for another owner runs only where chown
    // succeeds.
    if (::chown(Path("theirs").c_str(), 65534, 65534) == 0) {
        EXPECT_EQ(EnsurePrivateFolder(Win("theirs").c_str()), ERROR_ACCESS_DENIED);
    }
}

TEST_F(PathsAndVolumes, TheExecutablesPath) {
    char buffer[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
    ASSERT_GT(length, 3u);
    EXPECT_EQ(std::strncmp(buffer, "C:\\", 3), 0);
    EXPECT_NE(std::strstr(buffer, "\\winsys_tests"), nullptr);
    EXPECT_EQ(GetFileAttributesA(buffer), FILE_ATTRIBUTE_ARCHIVE);
    char small[5];
    // A cut path fills the buffer: four characters and a terminator, with the buffer's size as the
    // result.
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), sizeof small);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::string(small), std::string(buffer, 4));
    EXPECT_EQ(GetModuleFileNameA(reinterpret_cast<HMODULE>(0x1234), buffer, sizeof buffer), 0u);
}

TEST_F(PathsAndVolumes, DrivesAndVolumes) {
    MakeFolder("cd");
    // Bit 0 stands for A:, so C: is bit 2; below, E: adds bit 4 and Z:, the share's letter, bit
    // 25.
    EXPECT_EQ(GetLogicalDrives(), 1u << 2);
    ASSERT_TRUE(MapDrive('E', Path("cd").c_str(), DRIVE_CDROM));
    ASSERT_TRUE(MapNetworkShare("\\\\srv\\data", Path("cd").c_str()));
    EXPECT_EQ(GetLogicalDrives(), (1u << 2) | (1u << 4) | (1u << 25));
    EXPECT_EQ(GetDriveTypeA("C:\\"), DRIVE_FIXED);
    EXPECT_EQ(GetDriveTypeA("c:"), DRIVE_FIXED);
    // A null root means the drive of the current folder, whereas the empty string below is no root
    // at all.
    EXPECT_EQ(GetDriveTypeA(nullptr), DRIVE_FIXED);
    EXPECT_EQ(GetDriveTypeA("e:\\"), DRIVE_CDROM);
    EXPECT_EQ(GetDriveTypeA("Z:\\"), DRIVE_REMOTE);
    EXPECT_EQ(GetDriveTypeA("\\\\srv\\data\\"), DRIVE_REMOTE);
    // An unmapped drive or share, a folder below a root, an empty text and a digit have no root.
    for (const char* none : {"Q:\\", "\\\\srv\\other\\", "C:\\tmp", "", "1:\\"})
        EXPECT_EQ(GetDriveTypeA(none), DRIVE_NO_ROOT_DIR) << none;

    char label[64], system[16];
    DWORD serial = 0, longest = 0, flags = 0;
    ASSERT_TRUE(GetVolumeInformationA("C:\\", label, sizeof label, &serial, &longest, &flags,
                                      system, sizeof system));
    EXPECT_STREQ(label, "");
    EXPECT_EQ(longest, 255u);
    // Names keep their case but are matched without it, so no flag for case-sensitive search is
    // set.
    EXPECT_EQ(flags, FS_CASE_IS_PRESERVED);
    ASSERT_TRUE(SetVolumeLabelA("C:\\", "Work"));
    ASSERT_TRUE(
        GetVolumeInformationA("c:\\", label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_STREQ(label, "Work");
    // Two bytes cannot hold "Work", and the call fails instead of cutting the label.
    EXPECT_FALSE(GetVolumeInformationA("C:\\", label, 2, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_FALSE(SetVolumeLabelA("C:\\", "bad\\label"));
    EXPECT_FALSE(
        GetVolumeInformationA("Q:\\", label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    DWORD perCluster = 0, sectorBytes = 0, freeClusters = 0, clusters = 0;
    ASSERT_TRUE(GetDiskFreeSpaceA("C:\\", &perCluster, &sectorBytes, &freeClusters, &clusters));
    EXPECT_EQ(sectorBytes, 512u);
    EXPECT_GE(perCluster, 1u);
    EXPECT_GE(clusters, freeClusters);
    EXPECT_TRUE(
        GetDiskFreeSpaceA("\\\\srv\\data\\", &perCluster, &sectorBytes, &freeClusters, &clusters));
    EXPECT_FALSE(GetDiskFreeSpaceA("", &perCluster, &sectorBytes, &freeClusters, &clusters));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
}

TEST_F(PathsAndVolumes, NetworkConnectionsComeOnlyFromMappings) {
    MakeFolder("share");
    ASSERT_TRUE(MapNetworkShare("\\\\Srv\\Data", Path("share").c_str(), 'N'));
    char remote[64];
    DWORD length = sizeof remote;
    EXPECT_EQ(WNetGetConnectionA("n:", remote, &length), NO_ERROR);
    EXPECT_STREQ(remote, "\\\\Srv\\Data");
    // Too short for the name, so the length is replaced by the 11 bytes needed: ten characters of
    // \\Srv\Data and the terminator.
    length = 4;
    EXPECT_EQ(WNetGetConnectionA("N:", remote, &length), ERROR_MORE_DATA);
    EXPECT_EQ(length, 11u);
    EXPECT_EQ(WNetGetConnectionA("C:", remote, &length), ERROR_NOT_CONNECTED);
    EXPECT_EQ(WNetGetConnectionA("Q:", remote, &length), ERROR_NOT_CONNECTED);
    // The local name must be a bare letter and colon, without a backslash.
    EXPECT_EQ(WNetGetConnectionA("N:\\", remote, &length), ERROR_BAD_DEVICE);

    NETRESOURCEA resource{};
    resource.dwType = RESOURCETYPE_DISK;
    char local[] = "Q:", share[] = "\\\\elsewhere\\share";
    resource.lpLocalName = local;
    resource.lpRemoteName = share;
    // Connecting to a share that is not mapped fails and leaves Q: without a root.
    EXPECT_EQ(WNetAddConnection2A(&resource, nullptr, nullptr, 0), ERROR_BAD_NET_NAME);
    EXPECT_EQ(GetDriveTypeA("Q:\\"), DRIVE_NO_ROOT_DIR);
}

TEST(FileTimes, ConvertToCalendarTimes) {
    SYSTEMTIME time;
    FILETIME epoch = TimeOf(kUnixEpoch);
    ASSERT_TRUE(FileTimeToSystemTime(&epoch, &time));
    EXPECT_EQ(time.wYear, 1970);
    EXPECT_EQ(time.wMonth, 1);
    EXPECT_EQ(time.wDay, 1);
    // Days count from Sunday as 0, and 1 January 1970 was a Thursday.
    EXPECT_EQ(time.wDayOfWeek, 4);
    // 29 February 2000, 12:34:56.789.
    FILETIME leap = TimeOf(kUnixEpoch + (951827696ULL * 1000 + 789) * 10000);
    // Seconds become milliseconds, then ticks of 100 ns by the factor 10000. The day began 45296
    // seconds earlier, which is 12 * 3600 + 34 * 60 + 56.
    ASSERT_TRUE(FileTimeToSystemTime(&leap, &time));
    EXPECT_EQ(time.wYear, 2000);
    EXPECT_EQ(time.wMonth, 2);
    EXPECT_EQ(time.wDay, 29);
    EXPECT_EQ(time.wHour, 12);
    EXPECT_EQ(time.wMinute, 34);
    EXPECT_EQ(time.wSecond, 56);
    EXPECT_EQ(time.wMilliseconds, 789);
    FILETIME first = TimeOf(0);
    ASSERT_TRUE(FileTimeToSystemTime(&first, &time));
    EXPECT_EQ(time.wYear, 1601);
    // Counts with the top bit set are refused as out of range.
    FILETIME beyond = TimeOf(0x8000000000000000ULL);
    EXPECT_FALSE(FileTimeToSystemTime(&beyond, &time));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    // POSIX zone strings count westward, so -2 lies two hours ahead of UTC: 7200 seconds of
    // 10000000 ticks each. The C library rereads TZ at tzset.
    ScopedEnvironment zone("TZ", "EAST-2");
    tzset();
    FILETIME local;
    ASSERT_TRUE(FileTimeToLocalFileTime(&epoch, &local));
    EXPECT_EQ(local.dwLowDateTime, TimeOf(kUnixEpoch + 7200ULL * 10000000).dwLowDateTime);
    EXPECT_FALSE(FileTimeToLocalFileTime(&first, nullptr));
}
