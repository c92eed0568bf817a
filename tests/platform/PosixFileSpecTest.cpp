/*
 * Tests the POSIX file specification, an object that holds a path and acts on the file or folder
 * it names. The tests outside the fixture work on path text alone, with paths that need not exist,
 * while the fixture's tests use real files in a temporary folder. RaisedCode runs a call and gives
 * the failure code it raised, or 0 if it raised none. Many tests follow a refused call with a
 * check that the path or the file contents stayed as they were.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "FilesTestSupport.h"
#include "foundation/files/FileTypes.h"
#include "foundation/files/FourCharCode.h"
#include "foundation/files/RFolderIterator.h"
#include "foundation/streams/RFileStream.h"
#include "platform/files/PlatformFiles.h"
#include "platform/files/PosixFileSpec.h"

using test_support::RaisedCode;

namespace {

// Copies the path out as a std::string, so that comparisons go by content. NameOf and FolderOf do
// the same for the parts of the path.
std::string PathOf(const RFileSpec& file) {
    RString255 path;
    file.GetPath(path);
    return path.GetBuffer();
}

std::string NameOf(const RFileSpec& file) {
    RString255 name;
    file.GetName(name);
    return name.GetBuffer();
}

std::string FolderOf(const RFileSpec& file) {
    RString255 path;
    file.GetFolderPath(path);
    return path.GetBuffer();
}

class PosixFileSpecTest : public test_support::TemporaryFolder {
protected:
    // Only sets the path and creates nothing on disk. Whether it names a folder is the caller's
    // claim, so a test can describe a folder as a file on purpose.
    std::unique_ptr<RPosixFileSpec> Spec(const std::string& name, bool isFolder = false) {
        auto file = std::make_unique<RPosixFileSpec>();
        file->SetPath(Path(name).c_str(), isFolder);
        return file;
    }

    // The mode has to be set before the stream is opened, as a new specification starts out in
    // read mode. The stream is closed before returning, so the bytes can be read back from disk by
    // other means.
    void Write(RFileSpec& file, const std::string& bytes) {
        file.SetOpenMode(RFileSpec::kOpenWrite);
        file.OpenStream(64);
        file.GetWriteStream()->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
        file.CloseStream();
    }
};

}  // namespace

TEST(PosixFileSpecPaths, SetPathNormalises) {
    char folder[4096];
    ASSERT_NE(getcwd(folder, sizeof folder), nullptr);
    std::string current = folder;
    // The folder flag decides the trailing slash, whatever the text says: it is added for folders
    // and removed for files. Double slashes, "." and ".." are resolved, relative paths start from
    // the current folder, and an empty path stays empty instead of becoming the current folder.
    struct Case {
        const char* text;
        bool isFolder;
        std::string path;
    } cases[] = {
        {"/home//user/./a.txt", false, "/home/user/a.txt"},
        {"/home/user/docs", true, "/home/user/docs/"},
        {"/home/user/docs/", false, "/home/user/docs"},
        {"/home/user/../other/b", false, "/home/other/b"},
        {"/", true, "/"},
        {"", false, ""},
        {"rel/c.txt", false, current + "/rel/c.txt"},
    };
    for (const Case& c : cases) {
        RPosixFileSpec file;
        ASSERT_EQ(RaisedCode([&] { file.SetPath(c.text, c.isFolder); }), 0) << c.text;
        EXPECT_EQ(PathOf(file), c.path) << c.text;
        EXPECT_EQ(file.IsFolder(), c.isFolder);
    }
}

TEST(PosixFileSpecPaths, BadPathsAreRefused) {
    // The slash and 255 letters make 256 characters, one more than a path may have.
    std::string tooLong = "/" + std::string(255, 'x');
    // The first two climb above the root, the next two contain control characters, and the last is
    // too long.
    const char* bad[] = {"/..", "/a/../../b", "/a/b\n.txt", "/a/\x01", tooLong.c_str()};
    for (const char* text : bad) {
        RPosixFileSpec file;
        // Starts from a good path to show that a refused one does not replace it.
        file.SetPath("/kept", false);
        EXPECT_EQ(RaisedCode([&] { file.SetPath(text, false); }), kFailIO) << text;
        EXPECT_EQ(PathOf(file), "/kept");
    }
    RPosixFileSpec folder;
    // 254 characters, which the trailing slash of a folder brings to exactly 255. One more letter
    // fails even though the text itself has only 255, so the limit applies to the finished path.
    std::string atLimit = "/" + std::string(253, 'x');
    EXPECT_EQ(RaisedCode([&] { folder.SetPath(atLimit.c_str(), true); }), 0);
    EXPECT_EQ(PathOf(folder).size(), 255u);
    std::string pastLimit = atLimit + "y";
    EXPECT_EQ(RaisedCode([&] { folder.SetPath(pastLimit.c_str(), true); }), kFailIO);
}

TEST(PosixFileSpecNames, PartsOfFilesAndFolders) {
    RPosixFileSpec file;
    file.SetPath("/a/b.txt", false);
    EXPECT_EQ(NameOf(file), "b.txt");
    // Folder paths come with their trailing slash, so a name can be appended directly.
    EXPECT_EQ(FolderOf(file), "/a/");
    RString255 text;
    file.GetNameWithoutExtension(text);
    EXPECT_STREQ(text.GetBuffer(), "b");

    RPosixFileSpec folder;
    folder.SetPath("/a/b/", true);
    // The trailing slash is not part of the name, and the parent is looked up from before it.
    EXPECT_EQ(NameOf(folder), "b");
    EXPECT_EQ(FolderOf(folder), "/a/");
    RPosixFileSpec parent;
    // Fills in the specification passed by the caller and marks it as a folder.
    folder.GetFolderSpec(parent);
    EXPECT_EQ(PathOf(parent), "/a/");
    EXPECT_TRUE(parent.IsFolder());

    RPosixFileSpec root;
    root.SetPath("/", true);
    // The root has no name and is its own folder.
    EXPECT_EQ(NameOf(root), "");
    EXPECT_EQ(FolderOf(root), "/");
}

TEST(PosixFileSpecNames, ChangingNamesAndExtensions) {
    RPosixFileSpec file;
    file.SetPath("/w/report.v1.txt", false);
    // Only the last dot starts the extension, so "report.v1" is replaced as a whole and ".txt"
    // stays.
    file.SetNameKeepExtension("summary");
    EXPECT_EQ(PathOf(file), "/w/summary.txt");
    file.SetExtension("dsn");
    EXPECT_EQ(PathOf(file), "/w/summary.dsn");
    uint32_t code = 0;
    file.GetExtensionCode(code);
    // Codes are made from the extension in upper case, and setting one writes it in lower case:
    // ".dsn" reads as "DSN", and "SCN" is written as ".scn".
    EXPECT_EQ(code, TextToFourCharCode("DSN"));
    file.SetExtensionCode(TextToFourCharCode("SCN"));
    EXPECT_EQ(PathOf(file), "/w/summary.scn");
    file.SetPath("/w/plain", false);
    // With no extension to replace, the new one is added with its dot.
    file.SetExtension("txt");
    EXPECT_EQ(PathOf(file), "/w/plain.txt");
    file.SetPath("/w/plain", false);
    file.GetExtensionCode(code);
    // A code of 0 stands for no extension.
    EXPECT_EQ(code, 0u);

    RPosixFileSpec folder;
    folder.SetPath("/w/old/", true);
    // The new folder name keeps the trailing slash.
    folder.SetNameKeepExtension("new");
    EXPECT_EQ(PathOf(folder), "/w/new/");

    // The call returns a new object that the caller owns, and leaves the original's path alone.
    std::unique_ptr<RFileSpec> resource(file.NewResourceFileSpec());
    EXPECT_EQ(PathOf(*resource), "/w/plain.DTA");
    EXPECT_EQ(PathOf(file), "/w/plain");
}

TEST(PosixFileSpecNames, NamesNeverLeaveTheirFolder) {
    std::string longName(260, 'n');
    // A new name must be a single path component: separators, "." and "..", empty names, control
    // characters and names that are too long are refused.
    const char* bad[] = {"../escape", "..", ".", "sub/name", "", "tab\tname", longName.c_str()};
    for (const char* name : bad) {
        RPosixFileSpec file;
        file.SetPath("/w/a", false);
        EXPECT_EQ(RaisedCode([&] { file.SetNameKeepExtension(name); }), kFailIO) << name;
        EXPECT_EQ(PathOf(file), "/w/a");
    }
    RPosixFileSpec file;
    file.SetPath("/w/a.txt", false);
    // Extensions and appended text are held to the same rule, so neither can bring in a separator.
    EXPECT_EQ(RaisedCode([&] { file.SetExtension("x/../../etc"); }), kFailIO);
    EXPECT_EQ(RaisedCode([&] { file.AppendToName("/.."); }), kFailIO);
    EXPECT_EQ(PathOf(file), "/w/a.txt");
    // An empty specification and the root have no name to replace.
    RPosixFileSpec empty;
    EXPECT_EQ(RaisedCode([&] { empty.SetNameKeepExtension("a"); }), kFailIO);
    RPosixFileSpec root;
    root.SetPath("/", true);
    EXPECT_EQ(RaisedCode([&] { root.SetNameKeepExtension("a"); }), kFailIO);
}

TEST(PosixFileSpecNames, RelativeTextsUsePosixSeparators) {
    RPosixFileSpec file;
    // Colons and backslashes both count as separators, and a leading one does not make the text
    // absolute. The second text resolves through "/work/x/../b.dsn" to "/work/b.dsn".
    file.SetPathRelativeTo(":models:a.dsn", "/work/", false);
    EXPECT_EQ(PathOf(file), "/work/models/a.dsn");
    file.SetPathRelativeTo("\\x\\..\\b.dsn", "/work/", false);
    EXPECT_EQ(PathOf(file), "/work/b.dsn");
    // "/etc/passwd" would be a valid path in itself, but the relative text may not climb out of
    // its base folder.
    EXPECT_EQ(RaisedCode([&] { file.SetPathRelativeTo("/../etc/passwd", "/work/", false); }),
              kFailIO);
    EXPECT_EQ(PathOf(file), "/work/b.dsn");
}

TEST_F(PosixFileSpecTest, CreateExistsDelete) {
    auto file = Spec("a.txt");
    EXPECT_FALSE(file->Exists());
    file->Create();
    EXPECT_TRUE(file->Exists());
    // Starts at -1 so that a size of 0 must have been written by the call.
    int32_t size = -1;
    file->GetFileSize(size);
    EXPECT_EQ(size, 0);
    file->Delete();
    EXPECT_FALSE(Present("a.txt"));
    // Deleting what is not there is no error.
    EXPECT_EQ(RaisedCode([&] { file->Delete(); }), 0);

    auto folder = Spec("sub", true);
    folder->Create();
    // Creating a folder that already exists is accepted.
    EXPECT_EQ(RaisedCode([&] { folder->Create(); }), 0);
    EXPECT_TRUE(folder->Exists());
    Store("sub/inner.txt", "data");
    // A folder that still has contents is not deleted, and the contents survive.
    EXPECT_EQ(RaisedCode([&] { folder->Delete(); }), kFailIO);
    EXPECT_EQ(Load("sub/inner.txt"), "data");
    // A file specification naming a folder does not remove it.
    auto asFile = Spec("sub");
    EXPECT_EQ(RaisedCode([&] { asFile->Delete(); }), kFailIO);
    EXPECT_TRUE(Present("sub"));
}

TEST_F(PosixFileSpecTest, MissingFoldersAndFiles) {
    auto inMissing = Spec("missing/a.txt");
    EXPECT_FALSE(inMissing->Exists());
    EXPECT_EQ(RaisedCode([&] { inMissing->Create(); }), kFailIO);
    EXPECT_EQ(RaisedCode([&] { Spec("missing/sub", true)->Create(); }), kFailIO);
    // The size is set to 0 even though the call raises a failure.
    int32_t size = -1;
    EXPECT_EQ(RaisedCode([&] { inMissing->GetFileSize(size); }), kFailIO);
    EXPECT_EQ(size, 0);
    // The modification time of a missing file is reported as 0, without a failure.
    EXPECT_EQ(inMissing->GetModificationTime(), 0u);
    EXPECT_EQ(RaisedCode([&] { inMissing->OpenStream(64); }), kFailFileNotFound);
    // A failed open leaves no stream behind.
    EXPECT_EQ(inMissing->GetReadStream(), nullptr);
    inMissing->SetOpenMode(RFileSpec::kOpenWrite);
    // Opening for writing in a missing folder reports the file as not found, whereas Create in the
    // same place raises kFailIO.
    EXPECT_EQ(RaisedCode([&] { inMissing->OpenStream(64); }), kFailFileNotFound);
    EXPECT_EQ(RaisedCode([] {
                  RPosixFileSpec empty;
                  int32_t s;
                  empty.GetFileSize2(s);
              }),
              kFailIO);
    EXPECT_EQ(RaisedCode([&] { FailIfNoFile(inMissing.get()); }), kFailNoSuchFile);
}

TEST_F(PosixFileSpecTest, StreamsReadWhatWasWritten) {
    auto file = Spec("data.bin");
    Write(*file, "hello, file");
    EXPECT_FALSE(file->HasOpenStream());
    EXPECT_EQ(Load("data.bin"), "hello, file");

    file->SetOpenMode(RFileSpec::kOpenRead);
    file->OpenStream(4);
    ASSERT_TRUE(file->HasOpenStream());
    // One byte longer than the read and filled with zeros, so the five bytes form a terminated
    // string.
    char bytes[6] = {};
    file->GetReadStream()->Read(bytes, 5);
    EXPECT_STREQ(bytes, "hello");
    int32_t position = 0;
    file->GetStreamPosition(position);
    EXPECT_EQ(position, 5);
    // A second open while one is open changes nothing.
    file->OpenStream(4);
    file->GetStreamPosition(position);
    EXPECT_EQ(position, 5);
    file->CloseStream();
    int32_t size = 0;
    // The size is asked for after closing; the text written is 11 characters long.
    file->GetFileSize2(size);
    EXPECT_EQ(size, 11);
    EXPECT_GT(file->GetModificationTime(), 0u);
}

TEST_F(PosixFileSpecTest, OpenModesFollowPermissions) {
    Store("locked.txt", "keep");
    ::chmod(Path("locked.txt").c_str(), 0444);
    auto file = Spec("locked.txt");
    // Permissions are checked when the mode is set, before any stream is opened.
    EXPECT_EQ(RaisedCode([&] { file->SetOpenMode(RFileSpec::kOpenWrite); }), kFailFileAccess);
    EXPECT_EQ(RaisedCode([&] { file->SetOpenMode(4); }), kFailFileAccess);
    int32_t mode = 0;
    file->GetOpenMode(mode);
    // The refused modes left the earlier one in place.
    EXPECT_EQ(mode, RFileSpec::kOpenRead);
    EXPECT_EQ(RaisedCode([&] { file->SetOpenMode(RFileSpec::kOpenRead); }), 0);
    EXPECT_EQ(Load("locked.txt"), "keep");
    // A file that does not exist yet can be opened in any mode.
    EXPECT_EQ(RaisedCode([&] { Spec("new.txt")->SetOpenMode(RFileSpec::kOpenWrite); }), 0);
}

TEST_F(PosixFileSpecTest, MovingNeverReplaces) {
    Store("a.txt", "first");
    Store("b.txt", "second");
    MakeFolder("sub");
    auto file = Spec("a.txt");
    // The target exists, so the move is refused and both the files and the specification stay as
    // they were.
    EXPECT_EQ(RaisedCode([&] { file->MoveTo(Path("b.txt").c_str()); }), kFailIO);
    EXPECT_EQ(Load("b.txt"), "second");
    EXPECT_EQ(PathOf(*file), Path("a.txt"));

    file->MoveTo(Path("sub/c.txt").c_str());
    // After a successful move the specification names the new place.
    EXPECT_EQ(PathOf(*file), Path("sub/c.txt"));
    EXPECT_FALSE(Present("a.txt"));
    EXPECT_EQ(Load("sub/c.txt"), "first");
    EXPECT_EQ(RaisedCode([&] { file->MoveTo(Path("nowhere/c.txt").c_str()); }), kFailIO);

    auto folder = Spec("sub", true);
    auto other = Spec("b.txt");
    // The file keeps its own name and only its folder changes.
    other->MoveIntoFolder(*folder);
    EXPECT_EQ(PathOf(*other), Path("sub/b.txt"));
    EXPECT_TRUE(other->IsSameFile(*Spec("sub/b.txt")));
    // Names that differ only in case are different files.
    EXPECT_FALSE(other->IsSameFile(*Spec("sub/B.txt")));
}

TEST_F(PosixFileSpecTest, CopyingContents) {
    std::string bytes;
    // Multiplying by 7 runs through all 256 byte values, zero included, before repeating, so a
    // copy that treated the data as text would show.
    for (int i = 0; i < 40000; ++i) bytes += static_cast<char>(i * 7);
    Store("source.bin", bytes);
    Store("copy.bin", "old and longer than nothing");
    auto source = Spec("source.bin");
    auto copy = Spec("copy.bin");
    // The old contents of the target are replaced completely, and both streams are closed
    // afterwards.
    CopyFileSpecContents(*source, *copy);
    EXPECT_EQ(Load("copy.bin"), bytes);
    EXPECT_FALSE(source->HasOpenStream());
    EXPECT_FALSE(copy->HasOpenStream());

    // Onto itself, or from a missing file, nothing is touched.
    EXPECT_EQ(RaisedCode([&] { CopyFileContents(*source, *Spec("source.bin")); }), kFailIO);
    EXPECT_EQ(Load("source.bin"), bytes);
    auto missing = Spec("missing.bin");
    // The missing source is noticed before the target is emptied, so the target keeps its bytes.
    EXPECT_EQ(RaisedCode([&] { CopyFileContents(*missing, *copy); }), kFailFileNotFound);
    EXPECT_FALSE(missing->HasOpenStream());
    EXPECT_EQ(Load("copy.bin"), bytes);
    // Into a missing folder the failure comes after the source was opened, and closes it.
    auto lost = Spec("missing/copy.bin");
    EXPECT_EQ(RaisedCode([&] { CopyFileContents(*source, *lost); }), kFailIO);
    EXPECT_FALSE(source->HasOpenStream());
}

TEST_F(PosixFileSpecTest, FileTypesFollowRegisteredExtensions) {
    auto* types = new PointerList;
    auto* scene = new FileTypeRecord;
    scene->SetTypeCode(TextToFourCharCode("SCEN"));
    // The order matters: the first extension added is the one SetFileType gives to files of this
    // type.
    scene->AddExtension(TextToFourCharCode("DSN"));
    scene->AddExtension(TextToFourCharCode("SCN"));
    types->Append(scene);
    SetRegisteredFileTypes(types);

    auto file = Spec("model.SCN");
    uint32_t type = 0;
    file->GetDocumentType(type);
    EXPECT_EQ(type, TextToFourCharCode("SCEN"));
    file->SetFileType(TextToFourCharCode("SCEN"));
    // The extension already belongs to the type, so the name stays, upper case included.
    EXPECT_EQ(NameOf(*file), "model.SCN");
    auto text = Spec("model.txt");
    text->SetFileType(TextToFourCharCode("SCEN"));
    // ".txt" does not belong to the type and gives way to the first registered extension, in lower
    // case.
    EXPECT_EQ(NameOf(*text), "model.dsn");

    // The list is unregistered before it is freed, so that no lookup can reach freed memory.
    // Freeing it remains the caller's task.
    SetRegisteredFileTypes(nullptr);
    FreeFileTypeList(types);
}

TEST_F(PosixFileSpecTest, TemporaryNamesAndVolumes) {
    auto file = Spec("picture.png");
    RString255 temporary;
    // The name is a path to a file that the call has already created, so the caller has to remove
    // it. It keeps the extension of the original.
    file->GetTemporaryName(temporary);
    std::string name = temporary.GetBuffer();
    ASSERT_GT(name.size(), 4u);
    EXPECT_EQ(name.substr(name.size() - 4), ".png");
    EXPECT_EQ(::access(name.c_str(), F_OK), 0);
    RString255 second;
    file->GetTemporaryName(second);
    EXPECT_STRNE(second.GetBuffer(), temporary.GetBuffer());
    ::unlink(name.c_str());
    ::unlink(second.GetBuffer());

    uint32_t sectorSize = 0, freeSectors = 0;
    file->GetSectorSize(sectorSize);
    file->GetFreeSectors(freeSectors);
    EXPECT_GT(sectorSize, 0u);
    RPosixFileSpec empty;
    // Without a path there is no volume to ask about.
    EXPECT_EQ(RaisedCode([&] { empty.GetSectorSize(sectorSize); }), kFailVolumeQuery);
}

TEST_F(PosixFileSpecTest, FactoriesAnswerPlatformObjects) {
    // No factory is installed yet, so there is nothing to make a specification with. This holds
    // only while no earlier test leaves a factory installed, which is why both are reset at the
    // end.
    EXPECT_EQ(NewFileSpec(), nullptr);
    InstallPlatformFiles();
    std::unique_ptr<RFileSpec> file(NewFileSpec());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(PathOf(*file), "");
    EXPECT_FALSE(file->Exists());
    int32_t mode = 0;
    file->GetOpenMode(mode);
    EXPECT_EQ(mode, RFileSpec::kOpenRead);
    SetFileSpecFactory(nullptr);
    SetFolderIteratorFactory(nullptr);
}
