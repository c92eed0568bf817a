/*
 * Checks the volume helpers: roots of paths, private scratch folders per volume, drive names and
 * kinds, and the mapping of network paths to drive letters. Drives and shares are mapped onto
 * subfolders of the scratch folder, so a letter such as D or E leads to a place the test controls.
 * Mappings are reset around each test, which is why an unmapped letter like Q can stand for a
 * missing drive.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/files/Win32Volumes.h"
#include "tests/support/foundation/FailureTestHelpers.h"
#include "tests/support/platform/FilesTestSupport.h"
#include "winsys/api/WinFiles.h"

namespace {

using Win32Volumes = test_support::TemporaryFolder;

std::string Text(const RString& text) {
    return text.GetBuffer();
}

}  // namespace

TEST_F(Win32Volumes, RootsAndTexts) {
    RString255 root;
    GetVolumeRootPath("d:\\models\\a.dsn", root);
    EXPECT_EQ(Text(root), "d:\\");
    EXPECT_TRUE(IsNetworkPath("\\\\server\\share"));
    EXPECT_FALSE(IsNetworkPath("\\server"));
    EXPECT_FALSE(IsNetworkPath(""));
    // The text is edited in place, so it has to be a writable array and not a literal.
    char text[] = "\\a b\\\\c d ";
    RemoveBackslashesAndBlanks(text);
    EXPECT_STREQ(text, "abcd");
}

TEST_F(Win32Volumes, TemporaryFolders) {
    std::string saved = std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "";
    ::setenv("TMPDIR", folder_.c_str(), 1);
    MakeFolder("d");
    ASSERT_TRUE(MapDrive('D', Path("d").c_str()));
    RString255 onSystem, onD, onMissing;
    GetTempFolderPath("C:\\anything\\a.txt", onSystem);
    GetTempFolderPath("D:\\x.dsn", onD);
    // The code is kept and checked later, so that TMPDIR is restored before any assertion can end
    // the test.
    const int16_t missing = RaisedCode([&] { GetTempFolderPath("Q:\\x.dsn", onMissing); });
    if (saved.empty())
        ::unsetenv("TMPDIR");
    else
        ::setenv("TMPDIR", saved.c_str(), 1);

    // The folder name carries the effective user id, so two users on one machine do not share a
    // scratch folder.
    const std::string name = "KVDTEMP-" + std::to_string(::geteuid());
    // A path on C gets its scratch folder under TMPDIR, while one on another mapped drive gets it
    // in that drive's root.
    EXPECT_EQ(Text(onSystem), win32Folder_ + "\\" + name + "\\");
    EXPECT_TRUE(Present(name));
    EXPECT_EQ(Text(onD), "D:\\" + name + "\\");
    EXPECT_TRUE(Present("d/" + name));
    EXPECT_EQ(missing, kFailIO);
    EXPECT_EQ(Text(onMissing), "");
    struct stat info;
    ASSERT_EQ(::stat(Path(name).c_str(), &info), 0);
    // Only the owner may enter the folder.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// A scratch folder that someone else could have put there is refused: scratch files never
// fall back to another place.
TEST_F(Win32Volumes, ATemporaryFolderThatIsNotPrivateIsNotTaken) {
    // This has to be the very name GetTempFolderPath would use, because the test occupies that
    // name beforehand.
    const std::string name = "KVDTEMP-" + std::to_string(::geteuid());
    MakeFolder("d");
    MakeFolder("e");
    MakeFolder("elsewhere");
    ASSERT_TRUE(MapDrive('D', Path("d").c_str()));
    ASSERT_TRUE(MapDrive('E', Path("e").c_str()));
    // The link leads to a real folder of the same user and is refused all the same, so the check
    // has to look at the link itself and not at its target.
    ASSERT_EQ(::symlink(Path("elsewhere").c_str(), Path("d/" + name).c_str()), 0);
    Store("e/" + name, "not a folder");
    for (const char* volume : {"D:\\x.dsn", "E:\\x.dsn"}) {
        RString255 folder;
        EXPECT_EQ(RaisedCode([&] { GetTempFolderPath(volume, folder); }), kFailIO) << volume;
        EXPECT_EQ(Text(folder), "");
    }
    // Only root can give a folder to another user, so this case runs for root alone. The mode is
    // already 0700, which leaves the foreign owner as the sole ground for refusal.
    if (::geteuid() == 0) {
        MakeFolder("f");
        ASSERT_TRUE(MapDrive('F', Path("f").c_str()));
        ::mkdir(Path("f/" + name).c_str(), 0700);
        ASSERT_EQ(::chown(Path("f/" + name).c_str(), 12345, 12345), 0);
        RString255 folder;
        EXPECT_EQ(RaisedCode([&] { GetTempFolderPath("F:\\x.dsn", folder); }), kFailIO);
    }
}

TEST_F(Win32Volumes, FixedDrivesAndCDROMs) {
    MakeFolder("cd");
    ASSERT_TRUE(MapDrive('E', Path("cd").c_str(), DRIVE_CDROM));
    ASSERT_TRUE(SetVolumeLabelA("C:\\", "Main.Disk.1"));
    RString255 name;
    // Drives are numbered from 1 for A, so 3 is C, 5 is E and 17 is Q. The answer is 2 for the
    // fixed drive, with its label in the text, 0 for a CD-ROM or unmapped letter, with the bare
    // letter, and 1 for a number outside 1 to 26.
    EXPECT_EQ(GetFixedDriveName(3, name), 2);
    // The label comes back in lower case and without its second dot: "Main.Disk.1" becomes
    // "main.disk1".
    EXPECT_EQ(Text(name), "c:main.disk1");
    EXPECT_EQ(GetFixedDriveName(5, name), 0);
    EXPECT_EQ(Text(name), "E:");
    EXPECT_EQ(GetFixedDriveName(17, name), 0);
    EXPECT_EQ(Text(name), "Q:");
    EXPECT_EQ(GetFixedDriveName(0, name), 1);
    EXPECT_EQ(GetFixedDriveName(27, name), 1);

    EXPECT_TRUE(IsOnCDROMDrive("E:\\setup\\disk.dta"));
    EXPECT_TRUE(IsOnCDROMDrive("e:\\"));
    EXPECT_FALSE(IsOnCDROMDrive("C:\\tmp"));
    EXPECT_FALSE(IsOnCDROMDrive("Q:\\"));
}

TEST_F(Win32Volumes, NetworkPathsMapToConnectedDrives) {
    MakeFolder("share");
    ASSERT_TRUE(MapNetworkShare("\\\\srv\\Data", Path("share").c_str()));
    RString255 path;
    // The highest free letter was connected; the share's name matches ignoring case.
    ASSERT_TRUE(MapNetworkPathToDrive("\\\\SRV\\data\\a\\b.txt", path));
    EXPECT_EQ(Text(path), "z:\\a\\b.txt");
    ASSERT_TRUE(MapNetworkPathToDrive("\\\\srv\\data", path));
    EXPECT_EQ(Text(path), "z:\\");
    // An unknown share and a server without a share both answer false and leave the path alone, so
    // it still holds "z:\" from the call before.
    EXPECT_FALSE(MapNetworkPathToDrive("\\\\srv\\other\\a.txt", path));
    EXPECT_FALSE(MapNetworkPathToDrive("\\\\srv", path));
    EXPECT_EQ(Text(path), "z:\\");
}
