/*
 * Checks how file types, extensions and path names are derived from one another, using specs that
 * hold only a path in memory. A type code packs four characters into 32 bits, and an extension is
 * such a code with three characters and a zero. Lists of FileTypeRecord map a type to its
 * extensions, and the registered list is what file specs and folder iterators consult when they
 * are given no list. Because that list is global, RegisteredTypes installs one for a scope and
 * withdraws it at the end. The remaining tests cover name limits, relative paths and the
 * iterator's name filter.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/files/FileTypes.h"
#include "foundation/files/FourCharCode.h"
#include "foundation/files/RFolderIterator.h"
#include "tests/support/foundation/FileSpecTestSupport.h"
#include "tests/support/foundation/StringTestSupport.h"

using test_support::MemoryFileSpec;
using test_support::RaisedCode;

namespace {

// Packs the first character into the highest byte, so DSN and a zero give 0x44534E00. The cast to
// uint8_t comes first because a negative char would otherwise spread its sign bits over the other
// characters.
constexpr uint32_t Code(const char (&text)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(text[0])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 8 |
           static_cast<uint8_t>(text[3]);
}

// The written zero counts as the fourth character: the parameter takes exactly five chars,
// terminator included, so a plain three-letter literal would not compile.
constexpr uint32_t kDSN = Code("DSN\0");
constexpr uint32_t kTXT = Code("TXT\0");
constexpr uint32_t kSceneType = Code("Scen");

// A registered list of file types for the life of the object.
class RegisteredTypes {
public:
    RegisteredTypes() : list_(new PointerList) { SetRegisteredFileTypes(list_); }
    ~RegisteredTypes() {
        // Withdrawn before it is freed, so that the registry never refers to a dead list.
        SetRegisteredFileTypes(nullptr);
        FreeFileTypeList(list_);
    }

    // The record is handed to the list, which the destructor frees, so use the returned pointer
    // only while this object lives. Order matters: a type's first extension is the one given to
    // files that are changed to that type.
    FileTypeRecord* Add(uint32_t type, std::initializer_list<uint32_t> extensions,
                        uint32_t kind = 0) {
        auto* record = new FileTypeRecord;
        record->SetTypeCode(type);
        record->SetDocumentKind(kind);
        for (uint32_t extension : extensions) record->AddExtension(extension);
        list_->Append(record);
        return record;
    }
    PointerList* List() const { return list_; }

private:
    PointerList* list_;
};

}  // namespace

// The code comes from the text after the last dot, in capitals, cut to three characters and filled
// up with zeros: page.html gives HTM. A name without a dot, or with nothing after it, gives 0.
TEST(FileSpecCodes, ExtensionCodesOfNames) {
    struct Case {
        const char* name;
        uint32_t code;
    } cases[] = {
        {"scene.dsn", kDSN},
        {"SCENE.Dsn", kDSN},
        {"page.html", Code("HTM\0")},
        {"a.b.txt", kTXT},
        {"notes", 0},
        {"dot.", 0},
        {"x.c", Code("C\0\0\0")},
        {"any.***", Code("***\0")},
    };
    for (const Case& c : cases) EXPECT_EQ(ExtensionCodeOfName(c.name), c.code) << c.name;
}

TEST(FileSpecCodes, CodesAndTexts) {
    char text[8];
    FourCharCodeToText(Code("TEXT"), text);
    // Text form is lower case and at most three characters long, while TextToFourCharCode below
    // keeps four. TEXT therefore comes out as tex and does not survive a round trip.
    EXPECT_STREQ(text, "tex");
    FourCharCodeToText(Code("C\0\0\0"), text);
    EXPECT_STREQ(text, "c");
    EXPECT_EQ(TextToFourCharCode("dsn"), kDSN);
    EXPECT_EQ(TextToFourCharCode("scene"), Code("SCEN"));
    EXPECT_EQ(TextToFourCharCode(""), 0u);
    EXPECT_EQ(NormalizeTypeCode(Code("***\0")), kAnyFileType);
    // Three leading stars are enough for the any-file type, whatever the fourth character is; a
    // star missing among the first three leaves the code as it was.
    EXPECT_EQ(NormalizeTypeCode(Code("***x")), kAnyFileType);
    EXPECT_EQ(NormalizeTypeCode(Code("**x*")), Code("**x*"));
}

// With a backslash as the target, a colon after the drive letter stays and a slash in that place
// becomes one, so C/x turns into C:x. Colons elsewhere are separators, and doubled separators are
// kept.
TEST(FileSpecCodes, ConvertPathSeparators) {
    struct Case {
        const char* text;
        char separator;
        const char* converted;
    } cases[] = {
        {"C/x", '\\', "C:x"},
        {"c:/dir//a.txt", '\\', "c:\\dir\\\\a.txt"},
        {":folder:file", '\\', "\\folder\\file"},
        {"\\\\server\\share", '\\', "\\\\server\\share"},
        {"a\\b:c", '/', "a/b/c"},
    };
    for (const Case& c : cases) {
        // The conversion works in place, so each literal is copied to a writable buffer first; 32
        // bytes hold the longest case.
        char text[32];
        std::strcpy(text, c.text);
        ConvertPathSeparators(text, c.separator);
        EXPECT_STREQ(text, c.converted) << c.text;
    }
}

TEST(FileSpecTypes, RecordHoldsExtensionsInOrder) {
    FileTypeRecord record;
    EXPECT_EQ(record.GetTypeCode(), 0u);
    EXPECT_EQ(record.CountExtensions(), 0);
    record.SetTypeCode(kSceneType);
    record.AddExtension(kDSN);
    record.AddExtension(Code("***z"));
    EXPECT_EQ(record.GetExtension(1), kDSN);
    // The extension went in as three stars and a z but comes out as kAnyFileType, so codes are
    // normalized when they are stored.
    EXPECT_EQ(record.GetExtension(2), kAnyFileType);
    // Extensions are numbered from 1. An index past the end, or 0, answers 0 and raises nothing.
    EXPECT_EQ(record.GetExtension(3), 0u);
    EXPECT_EQ(record.GetExtension(0), 0u);
    EXPECT_TRUE(record.HasExtension(Code("***\0")));
    EXPECT_FALSE(record.HasExtension(kTXT));
    EXPECT_EQ(RaisedCode([&] { record.SetName("a name that is longer than thirty-one bytes"); }),
              kFailStringTooLong);

    record.SetName("Scenes");
    FileTypeRecord* copy = record.Clone();
    EXPECT_EQ(copy->GetTypeCode(), kSceneType);
    EXPECT_EQ(copy->CountExtensions(), 2);
    EXPECT_STREQ(copy->GetName().GetBuffer(), "Scenes");
    // The clone has its own extension list: growing it to three leaves the original at two. The
    // caller has to delete it.
    copy->AddExtension(kTXT);
    EXPECT_EQ(record.CountExtensions(), 2);
    delete copy;
}

TEST(FileSpecTypes, ListLookups) {
    RegisteredTypes types;
    types.Add(Code("TEXT"), {kTXT}, 1);
    types.Add(kSceneType, {Code("SCN\0"), kDSN}, 1);
    MemoryFileSpec scene("c:\\work\\a.DSN");
    MemoryFileSpec other("c:\\work\\a.doc");

    // The file's .DSN matches the type's second extension, regardless of case.
    EXPECT_EQ(FindFileTypeOfFile(types.List(), scene)->GetTypeCode(), kSceneType);
    EXPECT_EQ(GetDocumentTypeOfFile(types.List(), scene), kSceneType);
    EXPECT_EQ(GetDocumentTypeOfFile(types.List(), other), 0u);
    EXPECT_EQ(GetDocumentTypeOfFile(nullptr, scene), 0u);
    EXPECT_EQ(FindFileTypeByCode(types.List(), Code("TEXT"))->GetExtension(1), kTXT);
    EXPECT_EQ(FindFileTypeByCode(types.List(), Code("PICT")), nullptr);
    EXPECT_TRUE(AllFileTypesHaveSameDocumentKind(types.List()));
    // A type without extensions still counts in the comparison of document kinds: 2 against the
    // two earlier ones.
    types.Add(Code("PICT"), {}, 2);
    EXPECT_FALSE(AllFileTypesHaveSameDocumentKind(types.List()));
    PointerList empty;
    EXPECT_TRUE(AllFileTypesHaveSameDocumentKind(&empty));

    RString31 text;
    // With a null list the registered one is searched, which holds SCN as the first extension of
    // this type.
    GetExtensionForType(nullptr, kSceneType, text);
    EXPECT_STREQ(text.GetBuffer(), "scn");
    // A type found in no record supplies its own first three letters in lower case.
    GetExtensionForType(types.List(), Code("ABCD"), text);
    EXPECT_STREQ(text.GetBuffer(), "abc");
}

TEST(FileSpecTypes, FileTypesFromExtensions) {
    RegisteredTypes types;
    types.Add(kSceneType, {Code("SCN\0"), kDSN});
    uint32_t type = 0;

    MemoryFileSpec scene("c:\\a\\b.dsn");
    scene.GetFileType(type);
    EXPECT_EQ(type, kSceneType);
    // A type's own extension stays; another one gives way to the type's first.
    scene.SetFileType(kSceneType);
    EXPECT_EQ(scene.Path(), "c:\\a\\b.dsn");
    MemoryFileSpec text("c:\\a\\b.txt");
    text.GetFileType(type);
    // No registered type has this extension, so the extension's own code serves as the type.
    EXPECT_EQ(type, kTXT);
    text.SetFileType(kSceneType);
    // txt is not among the type's extensions and is replaced by SCN, the first of them.
    EXPECT_EQ(text.Path(), "c:\\a\\b.scn");
    // Unregistered types become the extension themselves.
    text.SetFileType(Code("JPEG"));
    EXPECT_EQ(text.Path(), "c:\\a\\b.jpe");
    MemoryFileSpec any("c:\\a\\b.***");
    any.GetFileType(type);
    EXPECT_EQ(type, kAnyFileType);
}

TEST(FileSpecTypes, DocumentTypes) {
    EXPECT_FALSE(IsKnownDocumentType(kSceneType));
    RegisterDocumentType(kSceneType, "Scene");
    // The second registration must not leave an entry behind that survives FreeDocumentTypes.
    RegisterDocumentType(kSceneType, "Scene again");
    EXPECT_TRUE(IsKnownDocumentType(kSceneType));
    EXPECT_FALSE(IsKnownDocumentType(Code("TEXT")));
    FreeDocumentTypes();
    EXPECT_FALSE(IsKnownDocumentType(kSceneType));
}

TEST(FileSpecNames, AddingToNamesKeepsThemWithinTheLimit) {
    MemoryFileSpec file("c:\\docs\\report.txt");
    // The limit applies to the name without its extension: report has 6 characters, and the added
    // 1 makes 7, which still fits.
    file.maxNameLength = 8;
    EXPECT_TRUE(file.AppendToName("1"));
    EXPECT_EQ(file.Path(), "c:\\docs\\report1.txt");
    // One character short of the limit, with two more: the name's first goes.
    EXPECT_FALSE(file.AppendToName("ab"));
    EXPECT_EQ(file.Path(), "c:\\docs\\eport1ab.txt");
    // Copy takes 4 of the 8 places, so only the last four characters of the old name, t1ab,
    // remain.
    EXPECT_FALSE(file.PrependToName("Copy"));
    EXPECT_EQ(file.Path(), "c:\\docs\\Copyt1ab.txt");
    // The addition has 12 characters and cannot fit even alone. That raises, and the path stays as
    // it was.
    EXPECT_EQ(RaisedCode([&] { file.PrependToName("far too long"); }), kFailIO);
    EXPECT_EQ(file.Path(), "c:\\docs\\Copyt1ab.txt");
}

TEST(FileSpecNames, PathsRelativeToAFolder) {
    MemoryFileSpec file;
    file.SetPathRelativeTo("/models/a.dsn", "c:\\work\\", false);
    EXPECT_EQ(file.Path(), "c:\\work\\models\\a.dsn");
    // The base may come with or without its closing backslash, and the colon form is accepted like
    // the slash form; the join has one separator either way.
    file.SetPathRelativeTo(":models:a.dsn", "c:\\work", false);
    EXPECT_EQ(file.Path(), "c:\\work\\models\\a.dsn");
    // A path with a drive of its own is complete, so the base is ignored.
    file.SetPathRelativeTo("d:/other.dsn", "c:\\work\\", false);
    EXPECT_EQ(file.Path(), "d:\\other.dsn");
    // The dots never climb above the base here, so the path is accepted, and they are kept as
    // written and not resolved.
    file.SetPathRelativeTo("\\a\\..\\b\\.\\c.dsn", "c:\\work\\", false);
    EXPECT_EQ(file.Path(), "c:\\work\\a\\..\\b\\.\\c.dsn");

    RString255 relative;
    file.SetPath("c:\\work\\models\\a.dsn", false);
    file.GetPathRelativeTo(relative, "c:\\work");
    EXPECT_STREQ(relative.GetBuffer(), "\\models\\a.dsn");
    // The file is not under this folder, so the full path is returned. A relative result, as
    // above, begins with a backslash.
    file.GetPathRelativeTo(relative, "d:\\");
    EXPECT_STREQ(relative.GetBuffer(), "c:\\work\\models\\a.dsn");
}

TEST(FileSpecNames, RelativePathsStayInsideTheirBase) {
    // Each text climbs above its base at some point. In the second, a goes one level down, the
    // first pair of dots returns to the base and the next pair would leave it.
    const char* escapes[] = {"\\..\\secret", "\\a\\..\\..\\secret", "/../../x", "\\.."};
    for (const char* text : escapes) {
        MemoryFileSpec file("c:\\kept.txt");
        EXPECT_EQ(RaisedCode([&] { file.SetPathRelativeTo(text, "c:\\work\\", false); }), kFailIO)
            << text;
        // The check comes before any change: a refused path leaves the old one in place.
        EXPECT_EQ(file.Path(), "c:\\kept.txt") << text;
    }
    MemoryFileSpec file;
    EXPECT_EQ(RaisedCode([&] { file.SetPathRelativeTo("\\a.txt", "", false); }), kFailIO);
    std::string longText = "\\" + std::string(300, 'x');
    EXPECT_EQ(RaisedCode([&] { file.SetPathRelativeTo(longText.c_str(), "c:\\", false); }),
              kFailIO);
    // Joined to the base this would be 8 + 250 = 258 characters, and it is refused as well.
    std::string nearLimit = "\\" + std::string(250, 'x');
    EXPECT_EQ(RaisedCode([&] { file.SetPathRelativeTo(nearLimit.c_str(), "c:\\work\\", false); }),
              kFailIO);
}

TEST(FileSpecNames, FoldersAndMoving) {
    MemoryFileSpec file("c:\\a\\b.txt");
    MemoryFileSpec folder;
    file.GetFolderSpec(folder);
    EXPECT_EQ(folder.Path(), "c:\\a\\");
    EXPECT_TRUE(folder.IsFolder());
    // The second argument marks the path as a folder, although it has no closing backslash.
    folder.SetPath("d:\\other", true);
    file.MoveIntoFolder(folder);
    EXPECT_EQ(file.Path(), "d:\\other\\b.txt");
    EXPECT_FALSE(file.IsFolder());
}

TEST(FileSpecNames, MissingFilesAndUnimplementedOperations) {
    EXPECT_EQ(RaisedCode([] { FailIfNoFile(nullptr); }), kFailNoSuchFile);
    MemoryFileSpec file("c:\\a.txt");
    // A spec whose file does not exist raises the same code as a null pointer.
    EXPECT_EQ(RaisedCode([&] { FailIfNoFile(&file); }), kFailNoSuchFile);
    file.exists = true;
    EXPECT_EQ(RaisedCode([&] { FailIfNoFile(&file); }), 0);
    EXPECT_EQ(RaisedCode([&] { file.Create(); }), kFailNotImplemented);
    EXPECT_EQ(RaisedCode([&] { file.HasOpenStream(); }), kFailNotImplemented);
    EXPECT_TRUE(file.ReservedSpecOpB());
}

namespace {

// The base part of a folder iterator, with no folder behind it.
class BareFolderIterator : public RFolderIterator {
public:
    BareFolderIterator(uint32_t type) : RFolderIterator("c:\\", type) {}
    // Lets a test put single names to the filter without a real folder. First has to run before
    // it, since that call prepares the filter for the type.
    bool Lists(const char* name, bool isFolder) const { return Passes(name, isFolder); }
};

}  // namespace

TEST(FolderIteratorBase, TypeFilters) {
    MemoryFileSpec file;
    BareFolderIterator scenes(kSceneType);
    // No list is registered yet, so the type cannot be turned into extensions and First raises.
    EXPECT_EQ(RaisedCode([&] { scenes.First(file); }), kFailGeneral);
    EXPECT_FALSE(scenes.HasMore());

    RegisteredTypes types;
    types.Add(kSceneType, {kDSN});
    ASSERT_EQ(RaisedCode([&] { scenes.First(file); }), 0);
    EXPECT_TRUE(scenes.Lists("a.dsn", false));
    // Only the part after the last dot is compared, and case does not matter.
    EXPECT_TRUE(scenes.Lists("my.scene.DSN", false));
    // Folders pass whatever the type, while a name with a leading dot fails even with the right
    // extension.
    EXPECT_TRUE(scenes.Lists("sub", true));
    EXPECT_FALSE(scenes.Lists("b.txt", false));
    EXPECT_FALSE(scenes.Lists("dsn", false));
    EXPECT_FALSE(scenes.Lists(".hidden.dsn", false));

    // These three types list files of any extension, and First accepts them although none is
    // registered.
    for (uint32_t type : {kAnyFileType, Code("***x"), Code("NONE")}) {
        BareFolderIterator all(type);
        ASSERT_EQ(RaisedCode([&] { all.First(file); }), 0);
        EXPECT_TRUE(all.Lists("b.txt", false));
        EXPECT_TRUE(all.Lists("plain", false));
        EXPECT_FALSE(all.Lists(".", true));
    }
}
