/*
 * Walks scratch folders with the platform's folder iterator and compares the names it hands out.
 * The fixture registers one file type, SCEN with extension DSN, for the type filter to consult. A
 * walk starts with First, which fills the caller's specification, and goes on with Next while
 * HasMore holds; the specification is the only carrier of results. The tests cover filtering,
 * order, entries passed over and folders that cannot be listed.
 */
#include <memory>
#include <string>
#include <vector>

#include "foundation/files/FileTypes.h"
#include "foundation/files/FourCharCode.h"
#include "platform/PlatformHooks.h"
#include "platform/files/PlatformFiles.h"
#include "platform/files/Win32FileSpec.h"
#include "platform/files/Win32FolderIterator.h"
#include "tests/support/platform/FilesTestSupport.h"

using test_support::RaisedCode;

namespace {

class FolderIteration : public test_support::TemporaryFolder {
protected:
    void SetUp() override {
        KernelFilesTest::SetUp();
        types_ = new PointerList;
        auto* scene = new FileTypeRecord;
        scene->SetTypeCode(TextToFourCharCode("SCEN"));
        scene->AddExtension(TextToFourCharCode("DSN"));
        types_->Append(scene);
        SetRegisteredFileTypes(types_);
    }
    void TearDown() override {
        // The list is global while registered, so it is unregistered before its memory goes.
        SetRegisteredFileTypes(nullptr);
        FreeFileTypeList(types_);
        KernelFilesTest::TearDown();
    }

    // The names handed out, folders marked with a final "\".
    std::vector<std::string> Walk(const std::string& folder, uint32_t type) {
        std::unique_ptr<RFolderIterator> iterator(NewPlatformFolderIterator(folder.c_str(), type));
        RWinFileSpec file;
        std::vector<std::string> names;
        // First already delivers an entry, so HasMore tells whether the specification now holds a
        // valid one, not whether another follows. It is therefore asked before each read.
        iterator->First(file);
        while (iterator->HasMore()) {
            RString255 name, path;
            file.GetName(name);
            file.GetFolderPath(path);
            // This holds only for walks of the scratch folder itself; a missing folder passes
            // because the loop never runs.
            EXPECT_EQ(std::string(path.GetBuffer()), win32Folder_ + "\\");
            names.push_back(std::string(name.GetBuffer()) + (file.IsFolder() ? "\\" : ""));
            iterator->Next(file);
        }
        return names;
    }

    PointerList* types_ = nullptr;
};

using Names = std::vector<std::string>;

}  // namespace

// Folders pass any type filter so that a user can still descend into them. "long.dsnx" counts as a
// scene because its extension is cut to DSN, while "old.dsn.txt" ends in TXT and does not. Names
// starting with a dot are left out even without a filter.
TEST_F(FolderIteration, FiltersByRegisteredType) {
    Store("a.dsn", "");
    Store("b.txt", "");
    MakeFolder("c");
    Store("my.scene.DSN", "");
    Store("old.dsn.txt", "");
    Store("long.dsnx", "");
    Store(".hidden.dsn", "");
    // The extension is the one the file's own GetExtensionCode gives: up to three
    // characters after the last ".".
    EXPECT_EQ(Walk(win32Folder_, TextToFourCharCode("SCEN")),
              (Names{"a.dsn", "c\\", "long.dsnx", "my.scene.DSN"}));
    Names all{"a.dsn", "b.txt", "c\\", "long.dsnx", "my.scene.DSN", "old.dsn.txt"};
    EXPECT_EQ(Walk(win32Folder_, kAnyFileType), all);
    // No registered type has the code NONE, and such a code filters nothing: the result equals the
    // walk for any type. The final backslash on the folder makes no difference.
    EXPECT_EQ(Walk(win32Folder_ + "\\", TextToFourCharCode("NONE")), all);
}

TEST_F(FolderIteration, OrderIgnoresCase) {
    // The files are stored out of order, and sorting by byte value would put the capitals first.
    // "Bravo" precedes "bravo2" because it is the shorter of two names that otherwise match.
    for (const char* name : {"delta", "Bravo", "alpha", "Charlie", "bravo2"}) Store(name, "");
    EXPECT_EQ(Walk(win32Folder_, kAnyFileType),
              (Names{"alpha", "Bravo", "bravo2", "Charlie", "delta"}));
}

TEST_F(FolderIteration, EmptyMissingAndOddFolders) {
    EXPECT_EQ(Walk(win32Folder_, kAnyFileType), Names{});
    EXPECT_EQ(Walk(Win("missing"), kAnyFileType), Names{});
    // Names that a Win32 path cannot hold, or that would make a path too long, are
    // passed over.
    Store("line\nbreak", "");
    Store("back\\slash", "");
    Store("what?", "");
    // The name alone would be legal, but the folder takes 21 characters and the separator 1, so
    // the path would need 272 of the 255 allowed.
    Store(std::string(250, 'n'), "");
    Store("fine", "");
    EXPECT_EQ(Walk(win32Folder_, kAnyFileType), Names{"fine"});

    RWinFileSpec file;
    std::unique_ptr<RFolderIterator> climbing(
        NewPlatformFolderIterator("C:\\..\\..\\x", kAnyFileType));
    // A path that SetPath would refuse raises nothing here; the walk is simply empty, as for a
    // missing folder.
    EXPECT_EQ(RaisedCode([&] { climbing->First(file); }), 0);
    EXPECT_FALSE(climbing->HasMore());
}

TEST_F(FolderIteration, FolderNamesAreFoundIgnoringCase) {
    MakeFolder("Scenes");
    Store("Scenes/a.dsn", "");
    std::unique_ptr<RFolderIterator> iterator(
        NewPlatformFolderIterator(Win("SCENES").c_str(), kAnyFileType));
    RWinFileSpec file;
    iterator->First(file);
    ASSERT_TRUE(iterator->HasMore());
    // Paths are built on the folder as the caller spelled it, "SCENES", and are still found on
    // disk as "Scenes".
    EXPECT_EQ(test_support::PathOf(file), Win("SCENES\\a.dsn"));
    EXPECT_TRUE(file.Exists());
}

TEST_F(FolderIteration, TypesNeedARegisteredList) {
    Store("a.dsn", "");
    SetRegisteredFileTypes(nullptr);
    RWinFileSpec file;
    std::unique_ptr<RFolderIterator> scenes(
        NewPlatformFolderIterator(win32Folder_.c_str(), TextToFourCharCode("SCEN")));
    // Asking for a type with no list registered is a failure and not an empty result. The walk for
    // any type never needs the list, so it still works below.
    EXPECT_EQ(RaisedCode([&] { scenes->First(file); }), kFailGeneral);
    EXPECT_FALSE(scenes->HasMore());
    EXPECT_EQ(Walk(win32Folder_, kAnyFileType), Names{"a.dsn"});
}

TEST_F(FolderIteration, FactoryMakesPlatformIterators) {
    Store("a.dsn", "");
    InstallPlatformHooks();
    std::unique_ptr<RFolderIterator> iterator(
        NewFolderIterator(win32Folder_.c_str(), kAnyFileType));
    std::unique_ptr<RFileSpec> file(NewFileSpec());
    iterator->First(*file);
    ASSERT_TRUE(iterator->HasMore());
    EXPECT_TRUE(file->Exists());
    // There is only one file, so this step runs past the end and HasMore turns false.
    iterator->Next(*file);
    EXPECT_FALSE(iterator->HasMore());
    // Walking again starts afresh.
    iterator->First(*file);
    EXPECT_TRUE(iterator->HasMore());
}
