/*
 * Checks the Win32 file calls against real files on a POSIX host. The fixture's helpers set up and
 * inspect files by their host names, while Win turns such a name into the path passed to the
 * calls, so effects are seen from both sides. Two rules run through the tests: names are found
 * whatever their case but keep the spelling they were stored with, and a failing call must leave
 * both the right last error and the files untouched. The last error has to be read before another
 * call can replace it.
 */
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/support/winsys/KernelTestSupport.h"

namespace {

using FileServices = KernelFilesTest;

HANDLE Open(const std::string& name, DWORD access, DWORD creation) {
    return CreateFileA(name.c_str(), access, FILE_SHARE_READ, nullptr, creation,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Gives an empty list when the search cannot start, so callers cannot tell a missing folder from a
// pattern without matches. Tests that care call FindFirstFileA themselves.
std::vector<std::string> Found(const std::string& pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA(pattern.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return names;
    // The first match comes with the opening call, so it is stored before asking for the next.
    do names.push_back(data.cFileName);
    while (FindNextFileA(search, &data));
    // Shows that the listing ended because it was complete. It must come before FindClose, which
    // may set the last error itself.
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(search));
    return names;
}

}  // namespace

TEST_F(FileServices, CreationDispositionsAndTheirErrors) {
    Store("old.txt", "old contents");
    MakeFolder("folder");
    Store("locked.txt", "locked");
    ::chmod(Path("locked.txt").c_str(), 0444);
    // The cases share one folder and run in order. The refused ones must not create "none.txt",
    // and opening "OLD.TXT" finds the stored "old.txt", so that call succeeds and yet reports
    // ERROR_ALREADY_EXISTS.
    struct Case {
        std::string name;
        DWORD access, creation;
        bool opens;
        DWORD error;
    } cases[] = {
        {"old.txt", GENERIC_READ, CREATE_NEW, false, ERROR_FILE_EXISTS},
        {"none.txt", GENERIC_READ, OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND},
        {"none/a.txt", GENERIC_WRITE, CREATE_ALWAYS, false, ERROR_PATH_NOT_FOUND},
        {"none.txt", GENERIC_WRITE, TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND},
        {"folder", GENERIC_READ, OPEN_EXISTING, false, ERROR_ACCESS_DENIED},
        {"locked.txt", GENERIC_WRITE, OPEN_EXISTING, false, ERROR_ACCESS_DENIED},
        {"locked.txt", GENERIC_READ, CREATE_ALWAYS, false, ERROR_ACCESS_DENIED},
        {"old.txt", GENERIC_READ, 9, false, ERROR_INVALID_PARAMETER},
        {"bad|name", GENERIC_READ, OPEN_ALWAYS, false, ERROR_INVALID_NAME},
        {"locked.txt", GENERIC_READ, OPEN_EXISTING, true, ERROR_SUCCESS},
        {"OLD.TXT", GENERIC_READ, OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS},
        {"new.txt", GENERIC_WRITE, OPEN_ALWAYS, true, ERROR_SUCCESS},
        {"new2.txt", GENERIC_WRITE, CREATE_NEW, true, ERROR_SUCCESS},
    };
    for (const Case& c : cases) {
        // An error value that no case expects. The successful cases want ERROR_SUCCESS, so they
        // show that the call clears the last error instead of leaving it alone.
        SetLastError(12345);
        HANDLE file = Open(Win(c.name), c.access, c.creation);
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens) << c.name << " " << c.creation;
        EXPECT_EQ(GetLastError(), c.error) << c.name << " " << c.creation;
        if (file != INVALID_HANDLE_VALUE) {
            EXPECT_TRUE(CloseHandle(file));
        }
    }
    // The refused CREATE_ALWAYS must not have emptied the read-only file first.
    EXPECT_EQ(Load("locked.txt"), "locked");
    EXPECT_EQ(Load("old.txt"), "old contents");
    // Replacing an existing file empties it and says that it existed.
    HANDLE file = Open(Win("Old.txt"), GENERIC_WRITE, CREATE_ALWAYS);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    CloseHandle(file);
    EXPECT_EQ(Load("old.txt"), "");
    // Replacing a file through another spelling keeps the stored name. No second file appears
    // beside it on the host.
    EXPECT_FALSE(Present("Old.txt"));
}

TEST_F(FileServices, ReadingWritingAndSeeking) {
    HANDLE file = Open(Win("data.bin"), GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD count = 0;
    ASSERT_TRUE(WriteFile(file, "hello world", 11, &count, nullptr));
    EXPECT_EQ(count, 11u);
    // Starts nonzero to show that the high half of the size is really written.
    DWORD high = 7;
    EXPECT_EQ(GetFileSize(file, &high), 11u);
    EXPECT_EQ(high, 0u);
    EXPECT_EQ(SetFilePointer(file, 6, nullptr, FILE_BEGIN), 6u);
    char bytes[16] = {};
    // Sixteen bytes are asked for, but only 11 - 6 = 5 are left. The buffer was zeroed, so they
    // end as a string.
    ASSERT_TRUE(ReadFile(file, bytes, sizeof bytes, &count, nullptr));
    EXPECT_EQ(count, 5u);
    EXPECT_STREQ(bytes, "world");
    // At the end a read succeeds with nothing.
    ASSERT_TRUE(ReadFile(file, bytes, 4, &count, nullptr));
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(SetFilePointer(file, -3, nullptr, FILE_END), 8u);
    // 8 - 20 would lie before the start. The move is refused and the position stays at 8, as the
    // next query shows.
    EXPECT_EQ(SetFilePointer(file, -20, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
    EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 8u);
    // A high half of 1 puts the position at 4 GiB, far past the end. The call returns only the low
    // half, hence 0, and the file does not grow.
    LONG farHigh = 1;
    EXPECT_EQ(SetFilePointer(file, 0, &farHigh, FILE_BEGIN), 0u);
    EXPECT_EQ(farHigh, 1);
    EXPECT_EQ(SetFilePointer(file, 5, nullptr, FILE_BEGIN), 5u);
    // The file is cut at the current position, so "hello world" keeps its first 5 bytes.
    ASSERT_TRUE(SetEndOfFile(file));
    EXPECT_EQ(GetFileSize(file, nullptr), 5u);
    EXPECT_FALSE(ReadFile(file, bytes, 1, &count, bytes));  // no overlapped input
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    ASSERT_TRUE(CloseHandle(file));
    EXPECT_EQ(Load("data.bin"), "hello");

    // A closed handle is refused, never reused.
    EXPECT_FALSE(CloseHandle(file));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(ReadFile(file, bytes, 1, &count, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    HANDLE reader = Open(Win("data.bin"), GENERIC_READ, OPEN_EXISTING);
    EXPECT_NE(reader, file);
    // The handle was opened for reading only, and that decides, whatever the file itself would
    // permit.
    EXPECT_FALSE(WriteFile(reader, "x", 1, &count, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    CloseHandle(reader);
}

TEST_F(FileServices, AttributesAndTimes) {
    Store("plain.txt", "12345");
    Store(".hidden", "");
    MakeFolder("folder");
    EXPECT_EQ(GetFileAttributesA(Win("plain.txt").c_str()), FILE_ATTRIBUTE_ARCHIVE);
    // On the host a leading dot hides a file, and it is reported as the hidden attribute.
    EXPECT_EQ(GetFileAttributesA(Win(".hidden").c_str()),
              FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(GetFileAttributesA(Win("FOLDER\\").c_str()), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesA(Win("none").c_str()), INVALID_FILE_ATTRIBUTES);
    // Two different errors: the last part of the path is missing here, a folder on the way to it
    // in the next query.
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetFileAttributesA(Win("none/x").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    ASSERT_TRUE(SetFileAttributesA(Win("plain.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    // Only the read-only bit was passed, yet the archive bit is still reported.
    EXPECT_EQ(GetFileAttributesA(Win("plain.txt").c_str()),
              FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(DeleteFileA(Win("plain.txt").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // FILE_ATTRIBUTE_NORMAL takes the read-only bit away again, which the later opening for
    // writing depends on.
    ASSERT_TRUE(SetFileAttributesA(Win("plain.txt").c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributesA(Win("plain.txt").c_str()), FILE_ATTRIBUTE_ARCHIVE);

    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(GetFileAttributesExA(Win("plain.txt").c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(data.nFileSizeLow, 5u);
    HANDLE file = Open(Win("plain.txt"), GENERIC_WRITE, OPEN_EXISTING);
    FILETIME written{0x12345678, 0x01D00000}, read, creation, stored;
    // Null pointers leave the creation and access times as they are.
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &written));
    ASSERT_TRUE(GetFileTime(file, &creation, &read, &stored));
    EXPECT_EQ(stored.dwHighDateTime, written.dwHighDateTime);
    // Times count in units of 100 ns, and the host may store them more coarsely. Dividing by ten
    // ignores the last digit: 305419896 and 305419890 both give 30541989.
    EXPECT_EQ(stored.dwLowDateTime / 10, written.dwLowDateTime / 10);
    CloseHandle(file);
    ASSERT_TRUE(GetFileAttributesExA(Win("plain.txt").c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(data.ftLastWriteTime.dwHighDateTime, written.dwHighDateTime);
}

TEST_F(FileServices, DeletingMovingAndCopying) {
    Store("a.txt", "first");
    Store("b.txt", "second");
    MakeFolder("sub");
    EXPECT_FALSE(DeleteFileA(Win("none.txt").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(DeleteFileA(Win("sub").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

    EXPECT_FALSE(MoveFileA(Win("a.txt").c_str(), Win("b.txt").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // The existing target is recognised under another spelling too. On the host "B.TXT" would be a
    // free name.
    EXPECT_FALSE(MoveFileA(Win("a.txt").c_str(), Win("B.TXT").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(MoveFileA(Win("none.txt").c_str(), Win("c.txt").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    ASSERT_TRUE(MoveFileA(Win("A.txt").c_str(), Win("SUB/c.txt").c_str()));
    EXPECT_EQ(Load("sub/c.txt"), "first");
    // Here the target found under another case is the source itself, so the move is a change of
    // spelling and is allowed.
    ASSERT_TRUE(MoveFileA(Win("sub/c.txt").c_str(), Win("sub/C.TXT").c_str()));
    EXPECT_TRUE(Present("sub/C.TXT"));
    EXPECT_FALSE(Present("sub/c.txt"));

    // The last argument forbids overwriting. With FALSE the same copy replaces the contents
    // further down.
    EXPECT_FALSE(CopyFileA(Win("b.txt").c_str(), Win("sub/C.TXT").c_str(), TRUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    // Onto itself, under any spelling, the file is left alone.
    EXPECT_FALSE(CopyFileA(Win("b.txt").c_str(), Win("B.txt").c_str(), FALSE));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(Load("b.txt"), "second");
    ASSERT_TRUE(CopyFileA(Win("b.txt").c_str(), Win("sub/C.TXT").c_str(), FALSE));
    EXPECT_EQ(Load("sub/C.TXT"), "second");
    EXPECT_FALSE(CopyFileA(Win("none.txt").c_str(), Win("d.txt").c_str(), FALSE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // A copy without a source must not leave an empty target behind.
    EXPECT_FALSE(Present("d.txt"));

    EXPECT_FALSE(CreateDirectoryA(Win("sub").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(CreateDirectoryA(Win("none/deeper").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // The folder still holds "C.TXT" from the moves above.
    EXPECT_FALSE(RemoveDirectoryA(Win("sub").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
    EXPECT_FALSE(RemoveDirectoryA(Win("b.txt").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
    ASSERT_TRUE(CreateDirectoryA(Win("empty").c_str(), nullptr));
    ASSERT_TRUE(RemoveDirectoryA(Win("EMPTY").c_str()));
    EXPECT_FALSE(Present("empty"));
}

TEST_F(FileServices, SearchesMatchIgnoringCaseInOrder) {
    for (const char* name : {"b.TXT", "a.txt", "abc", "aXc", "Notes", "x.dsn"}) Store(name, "");
    MakeFolder("Sub");
    using Names = std::vector<std::string>;
    // Results are ordered without regard to case. By plain byte values "Notes" and "Sub" would
    // come before "a.txt" in the full listing below.
    EXPECT_EQ(Found(Win("*.txt")), (Names{"a.txt", "b.TXT"}));
    EXPECT_EQ(Found(Win("A?C")), (Names{"abc", "aXc"}));
    // "*.*" also matches names that have no dot, such as "abc", and the two dot entries come
    // first.
    EXPECT_EQ(Found(Win("*.*")),
              (Names{".", "..", "a.txt", "abc", "aXc", "b.TXT", "Notes", "Sub", "x.dsn"}));
    EXPECT_EQ(Found(Win("notes")), Names{"Notes"});
    EXPECT_EQ(Found(Win("SUB/*")), (Names{".", ".."}));

    WIN32_FIND_DATAA data;
    EXPECT_EQ(FindFirstFileA(Win("*.png").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(FindFirstFileA(Win("none/*.*").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // A path that ends in a backslash names no pattern, so there is nothing to search for.
    EXPECT_EQ(FindFirstFileA(Win("Sub\\").c_str(), &data), INVALID_HANDLE_VALUE);
    HANDLE search = FindFirstFileA(Win("x.*").c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_TRUE(FindClose(search));
    EXPECT_FALSE(FindClose(search));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // A root has no "." and "..".
    search = FindFirstFileA("C:\\*.*", &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_STRNE(data.cFileName, ".");
    FindClose(search);
}

TEST_F(FileServices, StarsMatchWithoutBacktrackingBlowUp) {
    std::string name(200, 'a');
    Store(name, "");
    std::string pattern;
    // Thirty stars over 200 equal letters can be split in a vast number of ways. The added "b"
    // matches nowhere, so a matcher that tries each split would practically never finish.
    for (int i = 0; i < 30; ++i) pattern += "*a";
    EXPECT_EQ(Found(Win(pattern + "b")), std::vector<std::string>{});
    EXPECT_EQ(Found(Win(pattern)), std::vector<std::string>{name});
}
