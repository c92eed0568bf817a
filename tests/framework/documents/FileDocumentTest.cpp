/*
 * Reads, saves and reverts documents against real files in a test folder, checking the failure
 * pair, the bytes on disk and the document's state. A file may start with a page setup block;
 * saving writes a block and then the content, with default values when none was read. The save
 * dialog is scripted through application.saveChoice, where an empty choice acts as Cancel, and its
 * proposals collect in application.saveQuestions. A failed revert leaves a close in the
 * application's queue.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureAlert.h"
#include "foundation/files/FileTypes.h"
#include "foundation/files/FourCharCode.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/hooks/FoundationHooks.h"
#include "framework/documents/DocumentCodes.h"
#include "framework/documents/RFileHandler.h"
#include "tests/framework/documents/FileDocumentTestSupport.h"

namespace documents_test {
namespace {

constexpr std::pair<int16_t, int32_t> kNoFailure{1, 1};
// A cancel arrives as a failure with code 0, so it differs from kNoFailure.
constexpr std::pair<int16_t, int32_t> kSilent{0, kSilentCancelMessage};
// The block of a document that read none.
const std::string kDefaultBlock =
    "IsLandscape= F\r\nPaperSize= 34865152 47841280\r\n"
    "PrintableArea= 655360 655360 47185920 34209792\r\n";
// Every value differs from the default block, so a test can tell which one a document holds. Paper
// sizes are scaled by 65536: 6553600 is 100 << 16, and the default 34865152 is 532 << 16.
const std::string kBlock =
    "IsLandscape= T\r\nPaperSize= 6553600 13107200\r\nPrintableArea= 1 2 3 4\r\n";

TEST_F(FileDocumentTest, PageSetupBlockIsReadWhenPresent) {
    struct Case {
        const char* name;
        std::string bytes;
        int16_t code;  // 1: read
        bool blockRead;
        std::string content;
    };
    // A file that does not begin with the first key is plain content from its first byte. Once
    // that key is there, the rest must follow: a wrong key, a bad number or an early end fails the
    // read. Spaces separate the entries as well as line ends do.
    const Case cases[] = {
        {"no block", "plain text", 1, false, "plain text"},
        {"empty", "", 1, false, ""},
        {"block", kBlock + "body", 1, true, "body"},
        {"bad orientation", "IsLandscape= X\r\nPaperSize= 1 2\r\n", kFailGeneral, false, ""},
        {"missing paper key", "IsLandscape= T\r\nPaper= 1 2\r\n", kFailGeneral, false, ""},
        {"ends after the key", "IsLandscape=", kFailStreamPastEnd, false, ""},
        {"missing area key", "IsLandscape= F PaperSize= 1 2 Area= 1", kFailGeneral, false, ""},
        {"bad number", "IsLandscape= F\r\nPaperSize= 1 x", kFailStreamNoNumber, false, ""},
        {"short area", "IsLandscape= F PaperSize= 1 2 PrintableArea= 1 2 3", kFailStreamPastEnd,
         false, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        WriteFile("page.txt", test.bytes);
        auto* document = new TextDocument(SpecOf("page.txt"), kTextType);
        EXPECT_EQ(FailureOf([&] { document->ReadDocument(kTextType, 0); }).first, test.code);
        EXPECT_EQ(document->WasPageSetupRead(), test.blockRead);
        // The missing paper key case reads T before it fails, and the short area case reads a
        // paper size, yet both must show the defaults: values take effect only once the whole
        // block has been read.
        EXPECT_EQ(document->IsLandscape(), test.blockRead);
        // A malformed block leaves the defaults.
        EXPECT_EQ(document->GetPaperSize()[0], test.blockRead ? 100 << 16 : 532 << 16);
        EXPECT_EQ(document->GetPrintableArea()[3], test.blockRead ? 4 : 522 << 16);
        if (test.code == 1) {
            EXPECT_EQ(document->content, test.content);
        }
        delete document;
    }
}

TEST_F(FileDocumentTest, SaveReplacesTheFileKeepingItsPermissions) {
    WriteFile("notes.txt", kBlock + "old");
    chmod((folder_ + "notes.txt").c_str(), 0640);
    // The save must not use this neighbouring name for a temporary file of its own.
    WriteFile("notes.tmp", "a file of the user's");
    TextDocument* document = OpenDocument("notes.txt");
    document->content = "new";
    document->SetChangeCount(1);
    EXPECT_EQ(FailureOf([&] { document->Save(kCommandSave); }), kNoFailure);
    // The block read on opening is written back ahead of the new content.
    EXPECT_EQ(ReadFile("notes.txt"), kBlock + "new");
    EXPECT_EQ(ReadFile("notes.tmp"), "a file of the user's");
    EXPECT_EQ(ListFolder(), (std::vector<std::string>{"notes.tmp", "notes.txt"}));
    struct stat info {};
    stat((folder_ + "notes.txt").c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(document->GetChangeCount(), 0);
    EXPECT_TRUE(application.saveQuestions.empty());
}

TEST_F(FileDocumentTest, FailedSaveLeavesTheOriginalAndNoNewFile) {
    struct Case {
        const char* target;
        int32_t command;
        int32_t message;
    };
    const Case cases[] = {
        {"x.txt", kCommandSave, kSaveFailedMessage},
        {"x.tmp", kCommandSave, kSaveFailedMessage},
        {"x.txt", kCommandSaveCopy, kSaveCopyFailedMessage},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.target) + " " + std::to_string(test.command));
        WriteFile(test.target, "original");
        // Taken anew for each case, because files of earlier cases stay in the folder.
        const std::vector<std::string> before = ListFolder();
        TextDocument* document = OpenDocument(test.target, 0x2A2A2A2A);
        document->content = "replacement";
        document->failWhileWriting = true;
        document->SetChangeCount(1);
        // Only the copy case asks for a file; it picks the document's own, so even then the failed
        // write must leave the original alone.
        application.saveChoice = PathOf(test.target);
        EXPECT_EQ(FailureOf([&] { document->Save(test.command); }),
                  std::make_pair(int16_t{kFailIO}, test.message));
        EXPECT_EQ(ReadFile(test.target), "original");
        EXPECT_EQ(ListFolder(), before);
        EXPECT_EQ(document->GetChangeCount(), 1);
        delete document;
    }
}

// The alert of a failed save names the file by its full path, that of a failed revert
// the document by its title; the next failure's alert names neither.
TEST_F(FileDocumentTest, FailureAlertsNameTheSavedFileAndTheRevertedDocument) {
    // Far apart, so no report counts as a repeat.
    GetFoundationHooks().alerts.readTickCount = [] {
        static uint32_t tick = 0;
        return tick += 1000;
    };
    WriteFile("named.txt", "original");
    TextDocument* document = OpenDocument("named.txt");
    RFileSpec* file = document->GetFileHandler()->GetFileSpec();
    RString255 fullPath;
    file->GetFullPath(fullPath);
    document->failWhileWriting = true;
    document->SetChangeCount(1);
    // FailureOf catches the failure, so the test hands its code and message to ShowFailureAlert
    // itself.
    const std::pair<int16_t, int32_t> saving = FailureOf([&] { document->Save(kCommandSave); });
    ShowFailureAlert(saving.first, saving.second);
    EXPECT_EQ(lastAlertTexts_[2],
              "The document could not be saved to " + std::string(fullPath.GetBuffer()) + ".");

    std::remove((folder_ + "named.txt").c_str());
    const std::pair<int16_t, int32_t> reverting = FailureOf([&] { document->Revert(); });
    ShowFailureAlert(reverting.first, reverting.second);
    EXPECT_EQ(lastAlertTexts_[0], "The saved version of the document named.txt could not be found.");

    // This failure belongs to no save of a document, so the gap before the full stop is empty: the
    // path from the earlier save must not linger.
    ShowFailureAlert(kFailDiskFull, kSaveFailedMessage);
    EXPECT_EQ(lastAlertTexts_[2], "The document could not be saved to .");
    // The failed revert queued a close of the document, which runs here.
    application.RunQueue();
}

TEST_F(FileDocumentTest, SaveAsOntoAnotherOpenDocumentChangesNothing) {
    WriteFile("a.txt", "first");
    WriteFile("b.txt", "second");
    OpenDocument("a.txt");
    TextDocument* other = OpenDocument("b.txt");
    other->content = "overwrite";
    application.saveChoice = PathOf("a.txt");
    EXPECT_EQ(FailureOf([&] { other->Save(kCommandSaveAs); }),
              std::make_pair(kFailOtherDocumentHoldsFile, kSaveAsFailedMessage));
    EXPECT_EQ(ReadFile("a.txt"), "first");
    EXPECT_EQ(ListFolder(), (std::vector<std::string>{"a.txt", "b.txt"}));
    RString255 title;
    other->GetTitle(title);
    EXPECT_STREQ(title.GetBuffer(), "b.txt");
    // Onto its own file it is allowed.
    application.saveChoice = PathOf("b.txt");
    EXPECT_EQ(FailureOf([&] { other->Save(kCommandSaveAs); }), kNoFailure);
    // The file had no block when it was opened, so the save puts the default one before the
    // content.
    EXPECT_EQ(ReadFile("b.txt"), kDefaultBlock + "overwrite");
}

// The dialog proposes the title with the file's extension, never a known extension twice.
TEST_F(FileDocumentTest, SaveAsProposesTheTitleWithOneExtension) {
    auto* registered = new PointerList;
    auto* text = new FileTypeRecord;
    text->SetTypeCode(kTextType);
    text->AddExtension(ExtensionCodeOfName("a.txt"));
    registered->Append(text);
    SetRegisteredFileTypes(registered);
    // The title is the file's name: only its last, known extension goes before the
    // file's own is put back.
    for (const char* name : {"road.txt", "ROAD.TXT", "notes.v2.txt"}) {
        WriteFile(name, "first");
        TextDocument* document = OpenDocument(name);
        // With no choice scripted the dialog is cancelled, but its proposal is still recorded.
        EXPECT_EQ(FailureOf([&] { document->Save(kCommandSaveAs); }), kSilent);
        ASSERT_FALSE(application.saveQuestions.empty());
        // For notes.v2.txt the title loses .txt, leaving notes.v2, and then gets .txt back;
        // without the removal the proposal would end in .txt.txt. ROAD.TXT shows that the match
        // ignores case and that the file's own spelling is kept.
        EXPECT_EQ(application.saveQuestions.back(), PathOf(name));
    }
    // The list is taken out of use before it is freed, so no pointer to freed records stays
    // registered.
    SetRegisteredFileTypes(nullptr);
    FreeFileTypeList(registered);
}

TEST_F(FileDocumentTest, UntitledDocumentAsksForANameAndTakesIt) {
    auto* document = new TextDocument(nullptr, kTextType);
    RString255 title;
    document->MakeUntitledTitle(title);
    document->SetTitle(title);
    document->SetChangeCount(1);
    // Cancelling the dialog is silent and writes nothing.
    EXPECT_EQ(FailureOf([&] { document->Save(kCommandSave); }), kSilent);
    EXPECT_EQ(application.saveQuestions.size(), 1u);
    EXPECT_TRUE(ListFolder().empty());
    application.saveChoice = PathOf("plan.txt");
    document->content = "text";
    EXPECT_EQ(FailureOf([&] { document->Save(kCommandSave); }), kNoFailure);
    EXPECT_EQ(ListFolder(), (std::vector<std::string>{"plan.txt"}));
    document->GetTitle(title);
    EXPECT_STREQ(title.GetBuffer(), "plan.txt");
    EXPECT_EQ(document->GetChangeCount(), 0);
    RFileSpec* file = SpecOf("plan.txt");
    // A separate spec for the same path matches, so files are compared by what they name and not
    // by pointer. The test owns this spec and deletes it.
    EXPECT_TRUE(document->HasFile(file));
    delete file;
    // Now it has a file, a save asks nothing.
    application.saveChoice.clear();
    // With the choice emptied, a dialog would be cancelled and the save would end as kSilent. The
    // count stays at 2: the cancelled question and the answered one.
    EXPECT_EQ(FailureOf([&] { document->Save(kCommandSave); }), kNoFailure);
    EXPECT_EQ(application.saveQuestions.size(), 2u);
}

TEST_F(FileDocumentTest, FailedRevertClosesTheDocumentThroughTheQueue) {
    struct Case {
        const char* name;
        bool removeFile;
        std::string bytes;
        int16_t code;
    };
    const Case cases[] = {
        {"file gone", true, "", kFailRevertFileMissing},
        {"malformed", false, "IsLandscape= Q", kFailGeneral},
        {"readable", false, "again", 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        WriteFile("r.txt", "first");
        TextDocument* document = OpenDocument("r.txt");
        document->content = "edited";
        document->SetChangeCount(2);
        if (test.removeFile)
            std::remove((folder_ + "r.txt").c_str());
        else
            WriteFile("r.txt", test.bytes);
        // A failing Revert only queues the close; closing at once would free the document while
        // its own method is still running.
        EXPECT_EQ(FailureOf([&] { document->Revert(); }).first, test.code);
        if (test.code == 1) {
            EXPECT_EQ(document->content, "again");
            EXPECT_EQ(document->GetChangeCount(), 0);
            EXPECT_TRUE(application.queue.empty());
            // A good revert queues no close, so the test frees the document itself before the next
            // case.
            delete document;
            continue;
        }
        // The document stays until the loop takes the queued close.
        EXPECT_EQ(application.documents.size(), 1u);
        EXPECT_EQ(application.queue.size(), 1u);
        application.RunQueue();
        EXPECT_TRUE(application.documents.empty());
        // The document had unsaved changes, yet the queued close asks nothing about them.
        EXPECT_TRUE(alerts_.empty());
    }
}

TEST_F(FileDocumentTest, ShortVolumeAsksOrFails) {
    // With 20 sectors free, 19 are usable, enough for 10. With 5 free, 4 are usable: too few
    // alone, but the old file's 8 make 12, and the mode decides: 1 and 3 ask, 2 goes ahead and 0
    // fails. With 2 free, 1 + 8 = 9 is still short of 10, so the save fails without a question
    // even in mode 1.
    struct Case {
        const char* name;
        int32_t mode;
        uint32_t freeSectors;
        int16_t answer;  // 0: no question expected
        std::pair<int16_t, int32_t> result;
    };
    // 10 sectors needed, the old file holds 8, one free sector is kept back.
    const Case cases[] = {
        {"room", 1, 20, 0, kNoFailure},
        {"short, ask, yes", 1, 5, 1, kNoFailure},
        {"short, ask, no", 3, 5, 2, kSilent},
        {"short, mode 2", 2, 5, 0, kNoFailure},
        {"short, mode 0", 0, 5, 0, {kFailDiskFull, kSaveFailedMessage}},
        {"too short", 1, 2, 0, {kFailDiskFull, kSaveFailedMessage}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        WriteFile("big.txt", std::string(8 * 512, 'o'));
        TextDocument* document = OpenDocument("big.txt");
        // The space check goes by this estimate and not by the content, which is a single
        // character.
        document->estimate = 10 * 512;
        document->content = "n";
        document->GetFileHandler()->SetSaveMode(test.mode);
        ScriptedVolumeSpec::freeSectors = test.freeSectors;
        alerts_.clear();
        if (test.answer != 0) answers_.push_back(test.answer);
        EXPECT_EQ(FailureOf([&] { document->Save(kCommandSave); }), test.result);
        EXPECT_EQ(alerts_,
                  test.answer != 0 ? std::vector<int16_t>{kSpaceAlert} : std::vector<int16_t>{});
        const bool saved = test.result == kNoFailure;
        EXPECT_EQ(ReadFile("big.txt"), saved ? kDefaultBlock + "n" : std::string(8 * 512, 'o'));
        EXPECT_EQ(ListFolder(), std::vector<std::string>{"big.txt"});
        delete document;
    }
}

TEST_F(FileDocumentTest, HandlerReadsByTheFilesType) {
    // Given 0x2A2A2A2A, the handler goes by the file's extension: a.txt is read through a stream
    // as kTextType, b.whl whole as kWholeType, and c, which has no extension, fails. A given
    // 0x51515151 is passed on unchanged, even for a.txt.
    struct Case {
        const char* file;
        uint32_t given;
        int16_t code;
        uint32_t streamType;  // 0: not read through a stream
        uint32_t wholeType;   // 0: not read whole
    };
    const Case cases[] = {
        {"a.txt", 0x2A2A2A2A, 1, kTextType, 0},
        {"a.txt", 0x51515151, 1, 0x51515151, 0},
        {"b.whl", 0x2A2A2A2A, 1, 0, kWholeType},
        {"c", 0x2A2A2A2A, kFailUnknownFileType, 0, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.file);
        WriteFile(test.file, "content");
        auto* document = new TextDocument(SpecOf(test.file), test.given);
        EXPECT_EQ(FailureOf([&] { document->GetFileHandler()->ReadFile(test.given, 0); }).first,
                  test.code);
        EXPECT_EQ(document->streamReads, test.streamType != 0
                                             ? std::vector<uint32_t>{test.streamType}
                                             : std::vector<uint32_t>{});
        EXPECT_EQ(document->wholeReads, test.wholeType != 0 ? std::vector<uint32_t>{test.wholeType}
                                                            : std::vector<uint32_t>{});
        // The document was made with a file spec in each case, yet HasFile holds only where the
        // read succeeded.
        EXPECT_EQ(document->GetFileHandler()->HasFile(), test.code == 1);
        delete document;
    }
}

}  // namespace
}  // namespace documents_test
