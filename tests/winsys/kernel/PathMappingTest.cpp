/*
 * Follows a path through its two stages: ParseWin32Path normalises the text or refuses it, and
 * ResolveWin32Path turns it into a POSIX path by way of drive and share mappings and a search that
 * ignores case. PosixToWin32Path goes the other way. Parsing looks at the text and the current
 * folder, so a drive need not be mapped to parse, only to resolve. Mappings are shared state that
 * ResetFileMappings clears.
 */
#include <unistd.h>

#include <climits>

#include "tests/support/winsys/KernelTestSupport.h"

namespace {

// Checks the result code and returns the normalised text, or an empty string where a failure is
// expected, since the path is then not formatted.
std::string Parsed(const char* text, DWORD expected = ERROR_SUCCESS) {
    Win32Path path;
    EXPECT_EQ(ParseWin32Path(text, path), expected) << text;
    return expected == ERROR_SUCCESS ? FormatWin32Path(path) : "";
}

std::string Resolved(const std::string& text, DWORD expected = ERROR_SUCCESS) {
    std::string posix;
    EXPECT_EQ(ResolveWin32Path(text.c_str(), posix), expected) << text;
    return posix;
}

using PathMapping = KernelFilesTest;

}  // namespace

TEST_F(PathMapping, ParsingNormalisesWin32Paths) {
    EXPECT_EQ(Parsed("C:\\a\\..\\b"), "C:\\b");
    EXPECT_EQ(Parsed("c:/x//y/./"), "c:\\x\\y");
    EXPECT_EQ(Parsed("C:"), Parsed("."));
    EXPECT_EQ(Parsed("\\\\srv\\sh\\a\\.\\b"), "\\\\srv\\sh\\a\\b");
    EXPECT_EQ(Parsed("\\\\srv\\sh"), "\\\\srv\\sh\\");
    ScopedCurrentFolder restore;
    ASSERT_TRUE(SetCurrentDirectoryA(win32Folder_.c_str()));
    EXPECT_EQ(Parsed("rel\\x"), win32Folder_ + "\\rel\\x");
    // The current folder is on C:, so C:rel starts there; D: has no current folder and D:rel
    // starts at its root.
    EXPECT_EQ(Parsed("C:rel"), win32Folder_ + "\\rel");
    EXPECT_EQ(Parsed("D:rel"), "D:\\rel");
    EXPECT_EQ(Parsed("\\top"), "C:\\top");
    // 3 + 257 = 260 characters, which leaves no room for a terminator within MAX_PATH.
    std::string tooLong = "C:\\" + std::string(257, 'x');
    // Refused are an empty text, a climb above the root, a server without a share, and reserved or
    // control characters, among them a colon after the drive's.
    const char* invalid[] = {"",        "C:\\..",     "C:\\a\\..\\..",
                             "\\\\srv", "\\\\srv\\",  "\\\\srv\\sh\\..\\..\\x",
                             "C:\\a|b", "C:\\a\\b:c", "C:\\a\x1f"};
    for (const char* text : invalid) Parsed(text, ERROR_INVALID_NAME);
    Parsed(tooLong.c_str(), ERROR_FILENAME_EXCED_RANGE);
}

TEST_F(PathMapping, NamesAreFoundIgnoringCase) {
    MakeFolder("Dir");
    Store("Dir/File.TXT", "");
    // Two names that differ only in case need a file system that tells them apart. "Ab" matches
    // neither exactly, and 'A' (0x41) sorts before 'a' (0x61), so AB is taken.
    Store("Dir/ab", "");
    Store("Dir/AB", "");
    EXPECT_EQ(Resolved(Win("dir/file.txt")), Path("Dir/File.TXT"));
    // Several candidates: the first in byte order, whatever the folder's order.
    EXPECT_EQ(Resolved(Win("DIR/Ab")), Path("Dir/AB"));
    // The exact name wins; below a missing component names are taken as given.
    EXPECT_EQ(Resolved(Win("Dir/ab")), Path("Dir/ab"));
    EXPECT_EQ(Resolved(Win("dir/New/file.txt")), Path("Dir/New/file.txt"));
    EXPECT_EQ(Resolved("C:\\"), "/");
}

TEST_F(PathMapping, DrivesAndSharesResolveOnlyWhenMapped) {
    MakeFolder("d");
    MakeFolder("share");
    Store("share/inside.txt", "");
    Resolved("D:\\x", ERROR_PATH_NOT_FOUND);
    Resolved("\\\\srv\\data\\inside.txt", ERROR_BAD_NETPATH);
    // C: stands for the host's root and cannot be remapped; a missing folder and a drive that is
    // no letter are refused too.
    EXPECT_FALSE(MapDrive('C', Path("d").c_str()));
    EXPECT_FALSE(MapDrive('D', Path("missing").c_str()));
    EXPECT_FALSE(MapDrive('1', Path("d").c_str()));
    ASSERT_TRUE(MapDrive('d', Path("d").c_str()));
    EXPECT_EQ(Resolved("D:\\x"), Path("d/x"));

    for (const char* bad :
         {"\\\\srv", "\\\\srv\\", "\\\\srv\\data\\sub", "srv\\data", "\\\\a\\b|c"})
        EXPECT_FALSE(MapNetworkShare(bad, Path("share").c_str())) << bad;
    EXPECT_FALSE(MapNetworkShare("\\\\srv\\data", Path("missing").c_str()));
    ASSERT_TRUE(MapNetworkShare("\\\\srv\\data", Path("share").c_str()));
    EXPECT_EQ(Resolved("\\\\SRV\\Data\\INSIDE.txt"), Path("share/inside.txt"));
    // Without a letter of its own the share was also given one, counting down from Z.
    EXPECT_EQ(Resolved("Z:\\inside.txt"), Path("share/inside.txt"));
    // Climbing stops at the share's root, as it stops at a drive's.
    Resolved("\\\\srv\\data\\..\\kernel", ERROR_INVALID_NAME);
    Resolved("Z:\\..\\x", ERROR_INVALID_NAME);
    // The next share takes the next free letter down.
    ASSERT_TRUE(MapNetworkShare("\\\\srv\\more", Path("d").c_str()));
    EXPECT_EQ(Resolved("Y:\\x"), Path("d/x"));
    ResetFileMappings();
    Resolved("Z:\\inside.txt", ERROR_PATH_NOT_FOUND);
}

TEST_F(PathMapping, PosixPathsFromOutside) {
    struct Case {
        const char* posix;
        const char* win32;
    } cases[] = {
        {"/home/u/a.scn", "C:\\home\\u\\a.scn"},
        {"/", "C:\\"},
        {"//a/./b/../c/", "C:\\a\\c"},
        {"/../x", "C:\\x"},
    };
    // In the third case the doubled slash and "." vanish and ".." cancels b, leaving C:\a\c.
    // Climbing above the root stays at the root here, as in POSIX, while ParseWin32Path refuses
    // it.
    for (const Case& c : cases) {
        std::string win32;
        ASSERT_TRUE(PosixToWin32Path(c.posix, win32)) << c.posix;
        EXPECT_EQ(win32, c.win32);
    }
    std::string win32;
    // These characters are legal in POSIX names but have no Win32 spelling, so the conversion
    // fails rather than yield another path.
    for (const char* bad : {"", "/a\\b", "/what?", "/a:b", "/line\nbreak"})
        EXPECT_FALSE(PosixToWin32Path(bad, win32)) << bad;
    char current[PATH_MAX];
    ASSERT_NE(getcwd(current, sizeof current), nullptr);
    std::string expected;
    ASSERT_TRUE(PosixToWin32Path((std::string(current) + "/rel").c_str(), expected));
    ASSERT_TRUE(PosixToWin32Path("rel", win32));
    EXPECT_EQ(win32, expected);
}
