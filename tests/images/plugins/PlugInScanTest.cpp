/*
 * Runs ScanPlugInFolder over folders filled with sample libraries and checks which entries become
 * records, what those records answer and in what order they come. Each test installs files first,
 * scans for one kind and then looks at list_ through the fixture's helpers. Other tests plant
 * files and links that the scan must leave out. The last one goes on from a record to its code,
 * loading the library, calling the entry and unloading it again.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "components/ComponentHooks.h"
#include "foundation/containers/PointerList.h"
#include "foundation/files/FileTypes.h"
#include "foundation/utilities/ValueRecords.h"
#include "images/plugins/PlugInRecord.h"
#include "images/plugins/PlugInScan.h"
#include "tests/images/plugins/PlugInTestSupport.h"

namespace fs = std::filesystem;

namespace {

using test_support::PlugInScanTest;
using test_support::Texts;

TEST_F(PlugInScanTest, ScanFindsNamedEntriesOfOneKindInNestedFolders) {
    Install("ScanSample.so", "ScanSample.so");
    Install("InvertFilter.so", "more/deeper/InvertFilter.so");
    Scan(FourCharCode("8BFM"));
    // Entry 3 has no name, 4 and 5 a name or category over 31 characters; entry 8 lies
    // beyond the gap at 7.
    EXPECT_EQ(Names(), (Texts{"Invert", "Sample Filter", "Sixth"}));
    // The texts arrive in the order of the scan; sorting them keeps this check free of that order.
    std::sort(statuses_.begin(), statuses_.end());
    EXPECT_EQ(statuses_, (Texts{"Plug-in: Invert", "Plug-in: Sample Filter", "Plug-in: Sixth"}));
    PlugInRecord* sample = Named("Sample Filter");
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->GetEntryNumber(), 1);
    EXPECT_TRUE(sample->HasProgramMarker());
    EXPECT_EQ(sample->GetKind(), FourCharCode("8BFM"));
    EXPECT_EQ(std::string(sample->GetPath().GetBuffer()), Win("plugins/ScanSample.so"));
    // The number is the entry's own in its file, not its place among the records found: the gap at
    // 7 and the skipped entries do not shift it.
    EXPECT_EQ(Named("Sixth")->GetEntryNumber(), 6);
    EXPECT_FALSE(Named("Sixth")->HasProgramMarker());
    EXPECT_TRUE(Named("Invert")->HasProgramMarker());

    // The same file holds a format entry, found by a scan for that kind.
    DisposePlugInRecords(list_);
    Scan(FourCharCode("8BIF"));
    // Exactly one name also shows that the filter records of the first scan are gone from the
    // list.
    ASSERT_EQ(Names(), Texts{"Sample Format"});
    EXPECT_EQ(At(1)->GetEntryNumber(), 2);
}

TEST_F(PlugInScanTest, FormatEntryAnswersItsCategoryTypesAndCapabilities) {
    Install("ScanSample.so", "ScanSample.so");
    Scan(FourCharCode("8BIF"));
    ASSERT_EQ(list_.Count(), 1);
    const PlugInRecord& record = *At(1);
    EXPECT_STREQ(record.GetCategory().GetBuffer(), "Test");
    EXPECT_EQ(record.GetInterfaceVersion(), 1);
    EXPECT_TRUE(record.CanRead());
    EXPECT_TRUE(record.CanWrite());
    EXPECT_TRUE(record.WritesGrey());
    EXPECT_FALSE(record.WritesIndexed());
    EXPECT_TRUE(record.WritesRGB());
    EXPECT_FALSE(record.WritesExtraChannels());
    ASSERT_EQ(record.CountFileTypes(), 1);
    uint32_t type = 0, creator = 0;
    ASSERT_TRUE(record.GetFileTypeEntry(1, type, creator));
    EXPECT_EQ(type, FourCharCode("BMPf"));
    EXPECT_EQ(creator, FourCharCode("    "));
    EXPECT_FALSE(record.GetFileTypeEntry(2, type, creator));
    ASSERT_EQ(record.CountExtensions(), 2);
    EXPECT_STREQ(record.GetExtensionText(1).GetBuffer(), "bmp");
    EXPECT_STREQ(record.GetExtensionText(2).GetBuffer(), "jpeg");
    // Clears the low byte, so the code holds three letters and a zero where the blank was.
    // Extension codes are compared in this form below.
    const uint32_t bmp = FourCharCode("BMP ") & 0xFFFFFF00u;
    EXPECT_EQ(record.GetDefaultExtension(), bmp);
    EXPECT_TRUE(record.HasDefaultExtension(bmp));
    // The second extension is listed for the format but is not its default.
    EXPECT_FALSE(record.HasDefaultExtension(FourCharCode("JPE ") & 0xFFFFFF00u));

    FileTypeRecord types;
    // An extension left from earlier use: the count of 2 after the fill shows that it was cleared
    // and not added to.
    types.AddExtension(FourCharCode("OLD "));
    record.FillFileTypeRecord(types, false);
    EXPECT_STREQ(types.GetName().GetBuffer(), "Test");
    ASSERT_EQ(types.CountExtensions(), 2);
    // "jpeg" is cut to three letters and put in capitals, as the code has no room for the fourth.
    EXPECT_EQ(types.GetExtension(2), FourCharCode("JPE ") & 0xFFFFFF00u);
    // The type code is the default extension's code, not the type BMPf of the file type entry.
    EXPECT_EQ(types.GetTypeCode(), bmp);
    // With true, just one of the two extensions goes into the record.
    record.FillFileTypeRecord(types, true);
    EXPECT_EQ(types.CountExtensions(), 1);
}

TEST_F(PlugInScanTest, FormatStandInsDescribeWhatTheyReadAndWrite) {
    Install("BmpFormat.so", "BmpFormat.so");
    Install("PngFormat.so", "formats/PngFormat.so");
    Scan(FourCharCode("8BIF"));
    ASSERT_EQ(Names(), (Texts{"BMP", "PNG"}));
    struct Case {
        const char* name;
        // A reference to the whole literal, four characters and the NUL, keeps the array type that
        // a plain pointer would lose when it is passed to FourCharCode.
        const char (&extension)[5];
        bool marker;
    };
    for (const Case& c : {Case{"BMP", "BMP ", true}, Case{"PNG", "PNG ", false}}) {
        SCOPED_TRACE(c.name);
        const PlugInRecord& record = *Named(c.name);
        EXPECT_EQ(record.HasProgramMarker(), c.marker);
        EXPECT_STREQ(record.GetCategory().GetBuffer(), c.name);
        EXPECT_EQ(record.GetDefaultExtension(), FourCharCode(c.extension) & 0xFFFFFF00u);
        EXPECT_TRUE(record.CanRead() && record.CanWrite());
        EXPECT_TRUE(record.WritesGrey() && record.WritesIndexed() && record.WritesRGB());
        EXPECT_FALSE(record.WritesExtraChannels());
    }
}

TEST_F(PlugInScanTest, ScanPassesOverFilesItMayNotTrust) {
    // A loadable library under another suffix, so the name alone must keep it out.
    Install("ScanSample.so", "Copy.dat");
    Install("ScanSample.so", "Open.so");
    fs::permissions(Path("plugins/Open.so"), fs::perms::group_write, fs::perm_options::add);
    Install("ScanSample.so", "open/Inside.so");
    // Here it is the folder around the library that others may write to.
    fs::permissions(Path("plugins/open"), fs::perms::others_write, fs::perm_options::add);
    // The path climbs out of the plug-in folder, which puts the library beside it; the link made
    // next leads there from inside.
    Install("ScanSample.so", "../Outside.so");
    fs::create_symlink(Path("Outside.so"), Path("plugins/Link.so"));
    { std::ofstream(Path("plugins/Text.so")) << "not a library"; }
    // A pipe would hold the scan until someone wrote to it.
    ASSERT_EQ(::mkfifo(Path("plugins/Pipe.so").c_str(), 0600), 0);
    Scan(FourCharCode("8BFM"));
    // Each file planted above is left out for a reason of its own, so a single one let through
    // makes the count differ.
    EXPECT_EQ(list_.Count(), 0);
}

TEST_F(PlugInScanTest, LinkThatStaysInsideTheFolderIsScanned) {
    Install("ScanSample.so", "inner/Sample.so");
    fs::create_symlink(Path("plugins/inner/Sample.so"), Path("plugins/Alias.so"));
    Scan(FourCharCode("8BFM"));
    Texts paths;
    // A record found through the link keeps the link's path, so Alias.so is listed under its own
    // name.
    for (int32_t i = 1; i <= list_.Count(); ++i) paths.push_back(At(i)->GetPath().GetBuffer());
    std::sort(paths.begin(), paths.end());
    // The library holds two named filters, so each path comes twice. unique removes only
    // neighbours, which is why the paths are sorted first.
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    EXPECT_EQ(paths, (Texts{Win("plugins/Alias.so"), Win("plugins/inner/Sample.so")}));
}

TEST_F(PlugInScanTest, ScanVisitsEntriesInNameOrderAndFollowsFolderLinksOnlyInside) {
    Install("InvertFilter.so", "b.so");
    Install("InvertFilter.so", "A.so");
    Install("InvertFilter.so", "sub/C.so");
    // Makes the folder "away" next to the plug-in folder, as the target of a link that leads
    // outside.
    Install("InvertFilter.so", "../away/D.so");
    fs::create_symlink(Path("plugins/sub"), Path("plugins/Linked"));
    fs::create_symlink(Path("away"), Path("plugins/Out"));
    Scan(FourCharCode("8BFM"));
    Texts paths;
    for (int32_t i = 1; i <= list_.Count(); ++i) paths.push_back(At(i)->GetPath().GetBuffer());
    // The paths are not sorted here, as their order is what is checked. It ignores case: by byte
    // values "Linked" would come before "b.so". C.so appears twice, through its folder and through
    // the link, while D.so behind "Out" is missing.
    EXPECT_EQ(paths, (Texts{Win("plugins/A.so"), Win("plugins/b.so"), Win("plugins/Linked/C.so"),
                            Win("plugins/sub/C.so")}));
}

TEST_F(PlugInScanTest, EntryIsBoundForOneCallByItsNumber) {
    Install("ScanSample.so", "ScanSample.so");
    Scan(FourCharCode("8BFM"));
    struct Case {
        const char* name;
        bool bound;
    };
    // Both entries lie in the same library, but no function is bound for "Sixth": the library
    // loads and the entry stays null.
    for (Case c : {Case{"Sample Filter", true}, Case{"Sixth", false}}) {
        PlugInRecord* record = Named(c.name);
        ASSERT_NE(record, nullptr) << c.name;
        void* library = nullptr;
        PlugInEntryProc entry = nullptr;
        LoadPlugInEntry(*record, library, entry);
        EXPECT_NE(library, nullptr);
        EXPECT_EQ(entry != nullptr, c.bound) << c.name;
        if (entry != nullptr) {
            // Starts at a value other than the expected 0, so the check shows that the entry wrote
            // its result.
            int16_t result = -1;
            entry(kFilterAbout, nullptr, record->GetPrivateData(), &result);
            entry(kFilterAbout, nullptr, record->GetPrivateData(), &result);
            EXPECT_EQ(result, 0);
            // Two calls leave a 2, so what the first call stored in the record's private data is
            // still there for the second.
            EXPECT_EQ(*record->GetPrivateData(), 2);
        }
        // Needed in both cases, since the library is loaded even when no entry was bound.
        UnloadPlugIn(library);
    }
    EXPECT_STREQ(PlugInEntryName(3).GetBuffer(), "ENTRYPOINT3");

    // The records outlive the file, so the load now meets a path with nothing behind it.
    fs::remove(Path("plugins/ScanSample.so"));
    void* library = nullptr;
    PlugInEntryProc entry = nullptr;
    EXPECT_EQ(RaisedCode([&] { LoadPlugInEntry(*Named("Sixth"), library, entry); }),
              kFailOutOfMemory);
}

}  // namespace
