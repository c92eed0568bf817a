/*
 * Checks the Win32 file specification, RWinFileSpec, first as pure path text and then against real
 * files. The text tests set, split and edit paths without making files; the fixture tests act
 * through a specification in a scratch folder and look at the outcome with the fixture's direct
 * host access. Failures are raised rather than returned, so RaisedCode runs a call and yields its
 * failure code, 0 meaning none. After a refused change the path is often read again, because a
 * specification has to keep its former path.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "foundation/files/FileTypes.h"
#include "foundation/files/FourCharCode.h"
#include "foundation/files/RFolderIterator.h"
#include "foundation/streams/RFileStream.h"
#include "platform/PlatformHooks.h"
#include "platform/files/PlatformFiles.h"
#include "platform/files/Win32FileSpec.h"
#include "tests/support/platform/FilesTestSupport.h"
#include "winsys/api/WinFiles.h"

using test_support::FolderOf;
using test_support::NameOf;
using test_support::PathOf;
using test_support::RaisedCode;

namespace {

std::string CurrentFolder() {
    char folder[MAX_PATH];
    GetCurrentDirectoryA(sizeof folder, folder);
    return folder;
}

class Win32FileSpecTest : public test_support::TemporaryFolder {
protected:
    // Setting the path touches no file, so a test may ask for a specification of something that
    // does not exist yet.
    std::unique_ptr<RWinFileSpec> Spec(const std::string& name, bool isFolder = false) {
        auto file = std::make_unique<RWinFileSpec>();
        file->SetPath(Win(name).c_str(), isFolder);
        return file;
    }

    // The mode has to be set before the stream is opened, and closing it here lets the caller load
    // the bytes from disk at once. The specification stays in write mode afterwards.
    void Write(RFileSpec& file, const std::string& bytes) {
        file.SetOpenMode(RFileSpec::kOpenWrite);
        file.OpenStream(64);
        file.GetWriteStream()->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
        file.CloseStream();
    }
};

}  // namespace

// The final backslash follows the isFolder argument and not the text: "c:\a\b" gains one as a
// folder, "C:\a\b\" loses its own as a file. Drive letters keep the case they were given, and a
// path with a single leading backslash takes just the drive of the current folder.
TEST(Win32FileSpecPaths, SetPathMakesOneWin32Form) {
    std::string current = CurrentFolder();
    // A drive root already ends in a backslash, so one is added only where it is missing; the
    // relative cases are appended to this text.
    if (current.back() != '\\') current += "\\";
    struct Case {
        const char* text;
        bool isFolder;
        std::string path;
    } cases[] = {
        {"C:/home//user/./a.txt", false, "C:\\home\\user\\a.txt"},
        {"c:\\a\\b", true, "c:\\a\\b\\"},
        {"C:\\a\\b\\", false, "C:\\a\\b"},
        {"C:\\home\\user\\..\\other\\b", false, "C:\\home\\other\\b"},
        {"C:\\", true, "C:\\"},
        {"", false, ""},
        {"rel\\c.txt", false, current + "rel\\c.txt"},
        {"rel/sub", true, current + "rel\\sub\\"},
        {"\\top.txt", false, current.substr(0, 2) + "\\top.txt"},
    };
    for (const Case& c : cases) {
        RWinFileSpec file;
        ASSERT_EQ(RaisedCode([&] { file.SetPath(c.text, c.isFolder); }), 0) << c.text;
        EXPECT_EQ(PathOf(file), c.path) << c.text;
        EXPECT_EQ(file.IsFolder(), c.isFolder);
    }
}

TEST(Win32FileSpecPaths, BadPathsAreRefused) {
    // 3 characters of root and 253 of name make 256, one more than the longest path accepted.
    std::string tooLong = "C:\\" + std::string(253, 'x');
    const char* bad[] = {"C:\\..",  "C:\\a\\..\\..\\b", "C:\\a\\b\n.txt", "C:\\a\\\x01",  "C:\\a<b",
                         "C:\\a|b", "C:\\a\"b",         tooLong.c_str(),  "\\\\nobody\\x"};
    for (const char* text : bad) {
        RWinFileSpec file;
        file.SetPath("C:\\kept", false);
        // Any nonzero code will do here, since the list mixes malformed names, climbs above the
        // root and a share that is not connected.
        EXPECT_NE(RaisedCode([&] { file.SetPath(text, false); }), 0) << text;
        EXPECT_EQ(PathOf(file), "C:\\kept");
    }
    RWinFileSpec file;
    EXPECT_EQ(RaisedCode([&] { file.SetPath("C:\\..\\etc", false); }), kFailIO);
    RWinFileSpec folder;
    // The limit counts the backslash a folder gains: 3 + 251 is 254, and the added one makes
    // exactly 255. One more letter would make 256, which is refused although the text passed in is
    // only 255 long.
    std::string atLimit = "C:\\" + std::string(251, 'x');
    EXPECT_EQ(RaisedCode([&] { folder.SetPath(atLimit.c_str(), true); }), 0);
    EXPECT_EQ(PathOf(folder).size(), 255u);
    std::string pastLimit = atLimit + "y";
    EXPECT_EQ(RaisedCode([&] { folder.SetPath(pastLimit.c_str(), true); }), kFailIO);
}

TEST(Win32FileSpecNames, PartsOfFilesAndFolders) {
    RWinFileSpec file;
    file.SetPath("c:\\a\\b.txt", false);
    EXPECT_EQ(NameOf(file), "b.txt");
    EXPECT_EQ(FolderOf(file), "c:\\a\\");
    RString255 text;
    file.GetNameWithoutExtension(text);
    EXPECT_STREQ(text.GetBuffer(), "b");

    RWinFileSpec folder;
    folder.SetPath("c:\\a\\b\\", true);
    EXPECT_EQ(NameOf(folder), "b");
    EXPECT_EQ(FolderOf(folder), "c:\\a\\");
    RWinFileSpec parent;
    folder.GetFolderSpec(parent);
    EXPECT_EQ(PathOf(parent), "c:\\a\\");
    EXPECT_TRUE(parent.IsFolder());

    // A root has an empty name and is its own folder, so code that walks upwards by folder path
    // stays at "C:\" and must notice that itself.
    RWinFileSpec root;
    root.SetPath("C:\\", true);
    EXPECT_EQ(NameOf(root), "");
    EXPECT_EQ(FolderOf(root), "C:\\");
}

TEST(Win32FileSpecNames, ChangingNamesAndExtensions) {
    RWinFileSpec file;
    file.SetPath("C:\\w\\report.v1.txt", false);
    // Only the part after the last dot counts as the extension: "report.v1.txt" keeps ".txt" and
    // loses "report.v1".
    file.SetNameKeepExtension("summary");
    EXPECT_EQ(PathOf(file), "C:\\w\\summary.txt");
    file.SetExtension("dsn");
    EXPECT_EQ(PathOf(file), "C:\\w\\summary.dsn");
    uint32_t code = 0;
    // Codes are upper case whatever the file name says, while SetExtensionCode writes them in
    // lower case: "dsn" reads as DSN, and SCN is written as "scn".
    file.GetExtensionCode(code);
    EXPECT_EQ(code, TextToFourCharCode("DSN"));
    file.SetExtensionCode(TextToFourCharCode("SCN"));
    EXPECT_EQ(PathOf(file), "C:\\w\\summary.scn");
    // A code takes at most three characters of the extension, so "jpeg" gives JPE.
    file.SetPath("C:\\w\\Picture.jpeg", false);
    file.GetExtensionCode(code);
    EXPECT_EQ(code, TextToFourCharCode("JPE"));
    // The dot in the folder "w.x" is not taken for an extension: the code is 0, and SetExtension
    // then adds a dot to "plain" and leaves the folder alone.
    file.SetPath("C:\\w.x\\plain", false);
    file.GetExtensionCode(code);
    EXPECT_EQ(code, 0u);
    file.SetExtension("txt");
    EXPECT_EQ(PathOf(file), "C:\\w.x\\plain.txt");

    RWinFileSpec folder;
    folder.SetPath("C:\\w\\old\\", true);
    folder.SetNameKeepExtension("new");
    EXPECT_EQ(PathOf(folder), "C:\\w\\new\\");

    // The caller owns the new specification. It swaps the extension for "DTA" in its own path, and
    // the one it came from is unchanged.
    std::unique_ptr<RFileSpec> resource(file.NewResourceFileSpec());
    EXPECT_EQ(PathOf(*resource), "C:\\w.x\\plain.DTA");
    EXPECT_EQ(PathOf(file), "C:\\w.x\\plain.txt");
    // Starting from 1 shows that the call really writes 0 when no creator has been set.
    uint32_t creator = 1;
    file.GetCreatorCode(creator);
    EXPECT_EQ(creator, 0u);
    file.SetCreatorCode(TextToFourCharCode("KVD "));
    file.GetCreatorCode(creator);
    EXPECT_EQ(creator, TextToFourCharCode("KVD "));
    EXPECT_EQ(file.GetMaxNameLength(), 250);
}

TEST(Win32FileSpecNames, NamesNeverLeaveTheirFolder) {
    // At 260 characters the name is over the 255 limit before any folder is put in front of it.
    std::string longName(260, 'n');
    const char* bad[] = {"..\\escape", "..",        ".",   "sub\\name", "sub/name",
                         "",           "tab\tname", "a:b", "a*b",       longName.c_str()};
    for (const char* name : bad) {
        RWinFileSpec file;
        file.SetPath("C:\\w\\a", false);
        EXPECT_EQ(RaisedCode([&] { file.SetNameKeepExtension(name); }), kFailIO) << name;
        EXPECT_EQ(PathOf(file), "C:\\w\\a");
    }
    // The extension and the appended text are checked like a whole name; otherwise a separator in
    // either could carry the path out of its folder.
    RWinFileSpec file;
    file.SetPath("C:\\w\\a.txt", false);
    EXPECT_EQ(RaisedCode([&] { file.SetExtension("x\\..\\..\\etc"); }), kFailIO);
    EXPECT_EQ(RaisedCode([&] { file.AppendToName("\\.."); }), kFailIO);
    EXPECT_EQ(PathOf(file), "C:\\w\\a.txt");
    // An empty path and a drive root have no last component to replace, so renaming them fails
    // instead of inventing one.
    RWinFileSpec empty;
    EXPECT_EQ(RaisedCode([&] { empty.SetNameKeepExtension("a"); }), kFailIO);
    RWinFileSpec root;
    root.SetPath("C:\\", true);
    EXPECT_EQ(RaisedCode([&] { root.SetNameKeepExtension("a"); }), kFailIO);
}

TEST(Win32FileSpecNames, RelativeTextsStayInTheirBase) {
    RWinFileSpec file;
    // Colons and slashes both separate components here, and a leading one does not make the text
    // absolute: ":models:a.dsn" lands below the base.
    file.SetPathRelativeTo(":models:a.dsn", "C:\\work\\", false);
    EXPECT_EQ(PathOf(file), "C:\\work\\models\\a.dsn");
    // A ".." is accepted while it stays inside the base: "x" and ".." cancel out, leaving
    // "C:\work\b.dsn". The next text would climb above "C:\work\", so it fails and the path stays
    // as it was.
    file.SetPathRelativeTo("/x/../b.dsn", "C:\\work\\", false);
    EXPECT_EQ(PathOf(file), "C:\\work\\b.dsn");
    EXPECT_EQ(RaisedCode([&] { file.SetPathRelativeTo("\\..\\etc\\passwd", "C:\\work\\", false); }),
              kFailIO);
    EXPECT_EQ(PathOf(file), "C:\\work\\b.dsn");
}

TEST_F(Win32FileSpecTest, NamesAreFoundIgnoringCase) {
    MakeFolder("Models");
    Store("Models/Chair.DSN", "seat");
    auto file = Spec("models/chair.dsn");
    // The path keeps the spelling it was given; case is ignored only when the disk is searched.
    EXPECT_EQ(PathOf(*file), Win("models/chair.dsn"));
    ASSERT_TRUE(file->Exists());
    int32_t size = 0;
    file->GetFileSize(size);
    EXPECT_EQ(size, 4);
    file->OpenStream(16);
    char bytes[5] = {};
    file->GetReadStream()->Read(bytes, 4);
    EXPECT_STREQ(bytes, "seat");
    file->CloseStream();
    // A new file in a folder found ignoring case lands in that folder.
    auto created = Spec("MODELS/table.dsn");
    created->Create();
    EXPECT_TRUE(Present("Models/table.dsn"));
}

TEST_F(Win32FileSpecTest, NetworkPathsResolveOnlyThroughMappings) {
    MakeFolder("share");
    MakeFolder("share/docs");
    Store("share/docs/a.txt", "remote");
    // The share is bound to drive S, and paths naming it come back in terms of that drive with a
    // lower-case letter. The case of server and share names plays no part in the match.
    ASSERT_TRUE(MapNetworkShare("\\\\Server\\Models", Path("share").c_str(), 'S'));

    RWinFileSpec file;
    file.SetPath("\\\\server\\models\\docs\\a.txt", false);
    EXPECT_EQ(PathOf(file), "s:\\docs\\a.txt");
    EXPECT_TRUE(file.Exists());
    file.SetPath("//SERVER/MODELS/docs", true);
    EXPECT_EQ(PathOf(file), "s:\\docs\\");
    file.SetPath("\\\\server\\models", true);
    EXPECT_EQ(PathOf(file), "s:\\");

    // No share is ever connected on demand, even with free letters; nor climbed out of.
    file.SetPath("C:\\kept", false);
    for (const char* text : {"\\\\server\\other\\a.txt", "\\\\elsewhere\\models\\a.txt"})
        EXPECT_EQ(RaisedCode([&] { file.SetPath(text, false); }), kFailNetworkPath) << text;
    // This share is connected, so the climb above its root is what fails, with the code for a bad
    // path and not the one for an unknown share.
    EXPECT_EQ(RaisedCode([&] { file.SetPath("\\\\server\\models\\..\\..\\etc", false); }), kFailIO);
    EXPECT_EQ(PathOf(file), "C:\\kept");
}

TEST_F(Win32FileSpecTest, CreateExistsDelete) {
    auto file = Spec("a.txt");
    EXPECT_FALSE(file->Exists());
    file->Create();
    EXPECT_TRUE(file->Exists());
    // Starting from -1 proves that the size is written even when it is 0.
    int32_t size = -1;
    file->GetFileSize(size);
    EXPECT_EQ(size, 0);
    EXPECT_GT(file->GetCreationTime(), 0u);
    file->Delete();
    EXPECT_FALSE(Present("a.txt"));
    // Deleting what is not there is no error.
    EXPECT_EQ(RaisedCode([&] { file->Delete(); }), 0);
    // A missing parent folder counts as nothing to delete too, unlike in Create, which fails on
    // it.
    EXPECT_EQ(RaisedCode([&] { Spec("missing/a.txt")->Delete(); }), 0);

    auto folder = Spec("sub", true);
    folder->Create();
    EXPECT_EQ(RaisedCode([&] { folder->Create(); }), 0);
    EXPECT_TRUE(folder->Exists());
    Store("sub/inner.txt", "data");
    // Deleting a folder is not recursive: it fails while something is inside, and the contents
    // survive.
    EXPECT_EQ(RaisedCode([&] { folder->Delete(); }), kFailIO);
    EXPECT_EQ(Load("sub/inner.txt"), "data");
    // A file specification naming a folder does not remove it, nor a read-only file.
    auto asFile = Spec("sub");
    EXPECT_EQ(RaisedCode([&] { asFile->Delete(); }), kFailIO);
    EXPECT_TRUE(Present("sub"));
    SetFileAttributesA(Win("sub/inner.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(RaisedCode([&] { Spec("sub/inner.txt")->Delete(); }), kFailIO);
    EXPECT_EQ(Load("sub/inner.txt"), "data");
}

TEST_F(Win32FileSpecTest, MissingFoldersAndFiles) {
    auto inMissing = Spec("missing/a.txt");
    EXPECT_FALSE(inMissing->Exists());
    EXPECT_EQ(RaisedCode([&] { inMissing->Create(); }), kFailIO);
    // Create makes only the last component, never the folders leading to it.
    EXPECT_EQ(RaisedCode([&] { Spec("missing/sub", true)->Create(); }), kFailIO);
    int32_t size = -1;
    // GetFileSize raises for a missing file but still sets the size to 0. GetFileSize2 passes over
    // a missing file quietly, though it does raise for an empty path, as checked below.
    EXPECT_EQ(RaisedCode([&] { inMissing->GetFileSize(size); }), kFailIO);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(RaisedCode([&] { inMissing->GetFileSize2(size); }), 0);
    EXPECT_EQ(inMissing->GetModificationTime(), 0u);
    EXPECT_EQ(inMissing->GetCreationTime(), 0u);
    EXPECT_EQ(RaisedCode([&] { inMissing->OpenStream(64); }), kFailIO);
    // A failed open must leave no stream behind, or later calls would take the file for open.
    EXPECT_EQ(inMissing->GetReadStream(), nullptr);
    inMissing->SetOpenMode(RFileSpec::kOpenWrite);
    EXPECT_EQ(RaisedCode([&] { inMissing->OpenStream(64); }), kFailIO);
    RWinFileSpec empty;
    EXPECT_FALSE(empty.Exists());
    EXPECT_EQ(RaisedCode([&] { empty.GetFileSize2(size); }), kFailIO);
    EXPECT_EQ(RaisedCode([&] { empty.Create(); }), kFailIO);
    EXPECT_EQ(RaisedCode([&] { FailIfNoFile(inMissing.get()); }), kFailNoSuchFile);
}

TEST_F(Win32FileSpecTest, StreamsReadWhatWasWritten) {
    auto file = Spec("data.bin");
    Write(*file, "hello, file");
    EXPECT_FALSE(file->HasOpenStream());
    EXPECT_EQ(Load("data.bin"), "hello, file");

    // The specification is still in write mode from Write; opening it again without this change
    // would not give a read stream.
    file->SetOpenMode(RFileSpec::kOpenRead);
    file->OpenStream(4);
    ASSERT_TRUE(file->HasOpenStream());
    char bytes[6] = {};
    file->GetReadStream()->Read(bytes, 5);
    EXPECT_STREQ(bytes, "hello");
    int32_t position = 0;
    file->GetStreamPosition(position);
    EXPECT_EQ(position, 5);
    // A second open while one is open changes nothing, nor does Create.
    file->OpenStream(4);
    file->Create();
    file->GetStreamPosition(position);
    EXPECT_EQ(position, 5);
    file->CloseStream();
    // "hello, file" has 11 characters, so a size of 11 also shows that the Create call on the open
    // file did not empty it.
    int32_t size = 0;
    file->GetFileSize2(size);
    EXPECT_EQ(size, 11);
    EXPECT_GT(file->GetModificationTime(), 0u);
}

TEST_F(Win32FileSpecTest, OpenModesFollowTheReadOnlyAttribute) {
    Store("locked.txt", "keep");
    ASSERT_TRUE(SetFileAttributesA(Win("locked.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    auto file = Spec("locked.txt");
    // A read-only file is refused as soon as a writing mode is chosen, not later at the open. The
    // refused mode is not stored, so the mode read back below is still kOpenRead.
    EXPECT_EQ(RaisedCode([&] { file->SetOpenMode(RFileSpec::kOpenWrite); }), kFailFileAccess);
    EXPECT_EQ(RaisedCode([&] { file->SetOpenMode(4); }), kFailFileAccess);
    int32_t mode = 0;
    file->GetOpenMode(mode);
    EXPECT_EQ(mode, RFileSpec::kOpenRead);
    EXPECT_EQ(RaisedCode([&] { file->SetOpenMode(RFileSpec::kOpenRead); }), 0);
    // Modes beyond 4 are stored untested and open for reading.
    EXPECT_EQ(RaisedCode([&] { file->SetOpenMode(7); }), 0);
    file->OpenStream(16);
    EXPECT_TRUE(file->HasOpenStream());
    file->CloseStream();
    EXPECT_EQ(Load("locked.txt"), "keep");
    // A file that does not exist yet can be opened in any mode.
    EXPECT_EQ(RaisedCode([&] { Spec("new.txt")->SetOpenMode(RFileSpec::kOpenWrite); }), 0);
}

TEST_F(Win32FileSpecTest, MovingNeverReplaces) {
    Store("a.txt", "first");
    Store("b.txt", "second");
    MakeFolder("sub");
    auto file = Spec("a.txt");
    EXPECT_EQ(RaisedCode([&] { file->MoveTo(Win("b.txt").c_str()); }), kFailIO);
    // The target is looked up ignoring case, so "B.TXT" collides with "b.txt" even where the host
    // could hold both.
    EXPECT_EQ(RaisedCode([&] { file->MoveTo(Win("B.TXT").c_str()); }), kFailIO);
    EXPECT_EQ(Load("b.txt"), "second");
    // The path follows the file only after a successful move; after a refusal the specification
    // still names the old place.
    EXPECT_EQ(PathOf(*file), Win("a.txt"));

    file->MoveTo(Win("sub/c.txt").c_str());
    EXPECT_EQ(PathOf(*file), Win("sub\\c.txt"));
    EXPECT_FALSE(Present("a.txt"));
    EXPECT_EQ(Load("sub/c.txt"), "first");
    // Both refusals leave the specification at "sub\c.txt", which the renaming below starts from.
    EXPECT_EQ(RaisedCode([&] { file->MoveTo(Win("nowhere/c.txt").c_str()); }), kFailIO);
    EXPECT_EQ(RaisedCode([&] { file->MoveTo("C:\\..\\c.txt"); }), kFailIO);
    // A change of case alone renames the file.
    file->MoveTo(Win("sub/C.txt").c_str());
    EXPECT_EQ(Load("sub/C.txt"), "first");

    auto folder = Spec("sub", true);
    auto other = Spec("b.txt");
    // The file keeps its own name and only the folder part changes.
    other->MoveIntoFolder(*folder);
    EXPECT_EQ(PathOf(*other), Win("sub\\b.txt"));
    EXPECT_TRUE(other->IsSameFile(*Spec("sub/b.txt")));
    // IsSameFile compares the path with regard to case, unlike the lookups on disk, so two
    // spellings of one file do not count as the same.
    EXPECT_FALSE(other->IsSameFile(*Spec("sub/B.txt")));
}

TEST_F(Win32FileSpecTest, CopyingContents) {
    std::string bytes;
    // Since 7 is odd, the cast byte runs through all 256 values before repeating, zero and line
    // ends among them, so a text-mode copy would show. The 40000 bytes are 156 such rounds and 64
    // bytes over, so a copy in blocks of a power of two from 128 up has a short last block.
    for (int i = 0; i < 40000; ++i) bytes += static_cast<char>(i * 7);
    Store("source.bin", bytes);
    Store("copy.bin", "old and longer than nothing");
    auto source = Spec("source.bin");
    auto copy = Spec("copy.bin");
    CopyFileSpecContents(*source, *copy);
    EXPECT_EQ(Load("copy.bin"), bytes);
    EXPECT_FALSE(source->HasOpenStream());
    EXPECT_FALSE(copy->HasOpenStream());

    // Onto itself, or from a missing file, nothing is touched.
    EXPECT_EQ(RaisedCode([&] { CopyFileContents(*source, *Spec("source.bin")); }), kFailIO);
    EXPECT_EQ(Load("source.bin"), bytes);
    auto missing = Spec("missing.bin");
    // The source has to be found missing before the target is opened for writing, or "copy.bin"
    // would lose its contents.
    EXPECT_EQ(RaisedCode([&] { CopyFileContents(*missing, *copy); }), kFailIO);
    EXPECT_FALSE(missing->HasOpenStream());
    EXPECT_EQ(Load("copy.bin"), bytes);
    // Into a missing folder the failure comes after the source was opened, and closes it.
    auto lost = Spec("missing/copy.bin");
    EXPECT_EQ(RaisedCode([&] { CopyFileContents(*source, *lost); }), kFailIO);
    EXPECT_FALSE(source->HasOpenStream());
}

TEST_F(Win32FileSpecTest, FileTypesFollowRegisteredExtensions) {
    auto* types = new PointerList;
    auto* scene = new FileTypeRecord;
    scene->SetTypeCode(TextToFourCharCode("SCEN"));
    // The order matters: DSN is added first, so it is the extension given to a file whose own does
    // not belong to the type.
    scene->AddExtension(TextToFourCharCode("DSN"));
    scene->AddExtension(TextToFourCharCode("SCN"));
    types->Append(scene);
    SetRegisteredFileTypes(types);

    auto file = Spec("model.SCN");
    uint32_t type = 0;
    file->GetDocumentType(type);
    EXPECT_EQ(type, TextToFourCharCode("SCEN"));
    // SCN already belongs to the type, so the name is left alone; "model.txt" below does not fit
    // and becomes "model.dsn".
    file->SetFileType(TextToFourCharCode("SCEN"));
    EXPECT_EQ(NameOf(*file), "model.SCN");
    auto text = Spec("model.txt");
    text->SetFileType(TextToFourCharCode("SCEN"));
    EXPECT_EQ(NameOf(*text), "model.dsn");

    // The registration has to go before the list is freed, or later lookups would follow a
    // dangling pointer.
    SetRegisteredFileTypes(nullptr);
    FreeFileTypeList(types);
}

TEST_F(Win32FileSpecTest, TemporaryNamesAreUniqueAndReserved) {
    // The value is copied because setenv may invalidate the text getenv returned. An unset and an
    // empty variable look alike here, and both end up unset.
    std::string saved = std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "";
    ::setenv("TMPDIR", folder_.c_str(), 1);
    // With the mask cleared, the host takes no permission away, so the 0600 checked below can only
    // come from how the file was made.
    mode_t mask = ::umask(0);
    auto file = Spec("picture.png");
    RString255 first, second, plain;
    file->GetTemporaryName(first);
    file->GetTemporaryName(second);
    Spec("noextension")->GetTemporaryName(plain);
    ::umask(mask);
    // The environment is put back before the first ASSERT, since a failing one leaves the test at
    // once and later tests would inherit the scratch folder.
    if (saved.empty())
        ::unsetenv("TMPDIR");
    else
        ::setenv("TMPDIR", saved.c_str(), 1);

    std::string name = first.GetBuffer();
    ASSERT_GT(name.size(), win32Folder_.size() + 4);
    EXPECT_EQ(name.substr(0, win32Folder_.size() + 1), win32Folder_ + "\\");
    EXPECT_EQ(name.substr(name.size() - 4), ".png");
    EXPECT_STRNE(second.GetBuffer(), first.GetBuffer());
    // The Win32 folder is "C:" plus the host folder, so cutting it and one backslash leaves the
    // bare file name.
    std::string posix = folder_ + "/" + name.substr(win32Folder_.size() + 1);
    struct stat info;
    ASSERT_EQ(::stat(posix.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);  // even when the umask would let others read
    // The system's own name gave way to the one with the extension.
    EXPECT_EQ(::access((posix.substr(0, posix.size() - 3) + "TMP").c_str(), F_OK), -1);
    // Without an extension to apply, the system's own ".TMP" name stays.
    std::string without = plain.GetBuffer();
    EXPECT_EQ(without.substr(without.size() - 4), ".TMP");
}

TEST_F(Win32FileSpecTest, DiskQueries) {
    auto file = Spec("picture.png");
    uint32_t sectorSize = 0, freeSectors = 0;
    file->GetSectorSize(sectorSize);
    file->GetFreeSectors(freeSectors);
    EXPECT_EQ(sectorSize, 512u);
    EXPECT_GT(freeSectors, 0u);
    RWinFileSpec empty;
    // An empty path names no drive to ask about.
    EXPECT_EQ(RaisedCode([&] { empty.GetSectorSize(sectorSize); }), kFailVolumeQuery);
    RWinFileSpec unmapped;
    unmapped.SetPath("Q:\\a.txt", false);
    EXPECT_EQ(RaisedCode([&] { unmapped.GetFreeSectors(freeSectors); }), kFailVolumeQuery);
    // The count was above 0 before, so this shows that a failed query clears it.
    EXPECT_EQ(freeSectors, 0u);
}

TEST_F(Win32FileSpecTest, FactoriesAnswerPlatformObjects) {
    // The factory answers null until the hooks are installed, so this check needs a process in
    // which nothing has installed them yet.
    EXPECT_EQ(NewFileSpec(), nullptr);
    InstallPlatformHooks();
    std::unique_ptr<RFileSpec> file(NewFileSpec());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(PathOf(*file), "");
    EXPECT_FALSE(file->Exists());
    EXPECT_FALSE(file->IsFolder());
    EXPECT_EQ(file->GetPathSeparator(), '\\');
    int32_t mode = 0;
    file->GetOpenMode(mode);
    EXPECT_EQ(mode, RFileSpec::kOpenRead);
    auto other = Spec("sub", true);
    // The copy runs through the base interface and has to carry the folder flag along with the
    // path.
    file->CopyFrom(*other);
    EXPECT_EQ(PathOf(*file), Win("sub\\"));
    EXPECT_TRUE(file->IsFolder());
}
