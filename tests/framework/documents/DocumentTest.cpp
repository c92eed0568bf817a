/*
 * Checks how RDocument counts changes, asks before closing, looks after its windows and titles,
 * and passes menu commands through the application's queue. NotingDocument records the calls that
 * reach it, while the fixture supplies scripted alert answers and a window layer that notes what
 * it is told. Documents made with new enter application.documents, and those still listed when a
 * test ends are freed by the fixture.
 */
#include <gtest/gtest.h>

#include "foundation/failure/Failure.h"
#include "framework/documents/DocumentCodes.h"
#include "framework/documents/RDocument.h"
#include "tests/framework/documents/DocumentTestSupport.h"

namespace documents_test {
namespace {

// A document that notes its saves, discards and reverts; a save clears its changes when
// asked to.
class NotingDocument : public RDocument {
public:
    // Leaving the count alone plays a save after which changes remain, which makes a close stop.
    void Save(int32_t command) override {
        saves.push_back(command);
        if (saveClearsChanges) SetChangeCount(0);
    }
    void DiscardChanges() override { ++discards; }
    void Revert() override { ++reverts; }

    std::vector<int32_t> saves;
    int discards = 0;
    int reverts = 0;
    bool saveClearsChanges = true;
};

using DocumentsTest = DocumentTest;

TEST_F(DocumentsTest, UndosLowerTheChangeCountAndTheNextChangeMakesItOne) {
    auto* document = new NotingDocument;
    document->Changed(1, nullptr);
    document->Changed(1, nullptr);
    // Two changes less three undos give 2 - 3 = -1, so the count may fall below zero.
    for (int i = 0; i < 3; ++i) document->Changed(RDocument::kChangeUndo, nullptr);
    EXPECT_EQ(document->GetChangeCount(), -1);
    // Plain counting would give 0 here, which reads as unchanged, and a close would then ask
    // nothing.
    document->Changed(1, nullptr);
    EXPECT_EQ(document->GetChangeCount(), 1);
}

TEST_F(DocumentsTest, ClosingAsksOnlyAboutChangesAndCancelKeepsEverything) {
    struct Case {
        const char* name;
        bool changed;
        int16_t answer;
        bool saveClears;
        bool closes;
        int discards;
        size_t saves;
    };
    const Case cases[] = {
        {"unchanged", false, 0, true, true, 0, 0},
        {"cancel", true, RDocument::kCancelClose, true, false, 0, 0},
        {"discard", true, RDocument::kDiscardChanges, true, true, 1, 0},
        {"save", true, RDocument::kSaveChanges, true, true, 0, 1},
        {"save leaving changes", true, RDocument::kSaveChanges, false, false, 0, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto* document = new NotingDocument;
        document->saveClearsChanges = test.saveClears;
        AddWindowTo(document);
        if (test.changed) document->SetChangeCount(1);
        alerts_.clear();
        // An answer is queued only when an alert will take it; a spare one would go to the next
        // case.
        if (test.answer != 0) answers_.push_back(test.answer);
        // The document is still read below, so CloseDocument must not free the object, even when
        // it closes the windows.
        const auto failure = FailureOf([&] { document->CloseDocument(); });
        EXPECT_EQ(alerts_.size(), test.changed ? 1u : 0u);
        EXPECT_EQ(document->CountWindows(), test.closes ? 0 : 1);
        EXPECT_EQ(document->discards, test.discards);
        EXPECT_EQ(document->saves.size(), test.saves);
        if (test.saves > 0) {
            EXPECT_EQ(document->saves[0], kCommandSaveBeforeClose);
        }
        // A close that is called off reports code 0 with the silent message, so 0 does not stand
        // for success; (1, 1) does. A save that leaves changes calls the close off as well, though
        // Save ran once.
        const auto expected = test.closes ? std::make_pair(int16_t{1}, int32_t{1})
                                          : std::make_pair(int16_t{0}, kSilentCancelMessage);
        EXPECT_EQ(failure, expected);
        // A close that was called off leaves a count of 1; it is cleared so that the final Close
        // works on an unchanged document.
        document->SetChangeCount(0);
        document->Close();
    }
}

TEST_F(DocumentsTest, ClosingOneOfTwoShownWindowsKeepsTheDocument) {
    auto* document = new NotingDocument;
    RWindow* first = AddWindowTo(document);
    RWindow* second = AddWindowTo(document);
    RWindow* hidden = AddWindowTo(document);
    hidden->Show(false, false);
    document->CloseWindowOf(first);
    ASSERT_EQ(application.documents.size(), 1u);
    // The second window and the hidden one are left.
    EXPECT_EQ(document->CountWindows(), 2);
    // The hidden window does not count: the last shown one closes the document.
    document->CloseWindowOf(second);
    EXPECT_TRUE(application.documents.empty());
    EXPECT_TRUE(windows_.open.empty());
}

TEST_F(DocumentsTest, ClosingAWindowOfAnotherDocumentDoesNothing) {
    auto* document = new NotingDocument;
    auto* other = new NotingDocument;
    AddWindowTo(document);
    RWindow* foreign = AddWindowTo(other);
    document->CloseWindowOf(foreign);
    document->CloseWindowOf(nullptr);
    EXPECT_EQ(application.documents.size(), 2u);
    EXPECT_EQ(other->CountWindows(), 1);
}

TEST_F(DocumentsTest, UntitledTitlesTakeRisingNumbers) {
    NotingDocument document;
    RString255 first;
    RString255 second;
    document.MakeUntitledTitle(first);
    document.MakeUntitledTitle(second);
    const std::string a(first.GetBuffer());
    const std::string b(second.GetBuffer());
    ASSERT_EQ(a.rfind("Untitled ", 0), 0u) << a;
    // The prefix "Untitled " is 9 characters long, so substr(9) is the number alone. Only the
    // difference is tested, so the test does not depend on the number the titles start from.
    EXPECT_EQ(std::stoi(b.substr(9)), std::stoi(a.substr(9)) + 1);
}

TEST_F(DocumentsTest, SaveAndRevertCommandsGoThroughTheQueue) {
    auto* document = new NotingDocument;
    for (int32_t command : {kCommandSave, kCommandSaveAs, kCommandSaveCopy, kCommandSaveAgain})
        EXPECT_TRUE(document->DoMenuCommand(command));
    EXPECT_TRUE(document->DoMenuCommand(kCommandRevert));
    EXPECT_TRUE(document->DoMenuCommand(kCommandRevert));
    // DoMenuCommand only queues: four saves and two reverts make 6, and the work itself follows in
    // RunQueue.
    EXPECT_EQ(application.queue.size(), 6u);
    answers_ = {1, 2};  // revert once, then cancel
    application.RunQueue();
    EXPECT_EQ(document->saves, (std::vector<int32_t>{kCommandSave, kCommandSaveAs, kCommandSaveCopy,
                                                     kCommandSaveAgain}));
    EXPECT_EQ(document->reverts, 1);
    EXPECT_EQ(alerts_, (std::vector<int16_t>{kRevertAlert, kRevertAlert}));
}

TEST_F(DocumentsTest, CommandsOfAFreedDocumentLeaveTheQueue) {
    auto* document = new NotingDocument;
    document->DoMenuCommand(kCommandSave);
    // A command left in the queue would refer to a freed document when it ran.
    delete document;
    EXPECT_TRUE(application.queue.empty());
}

TEST_F(DocumentsTest, CheckSameTypeRefusesAnotherDocument) {
    NotingDocument document;
    NotingDocument other;
    // Code 1 means no failure: the document itself passes the check.
    EXPECT_EQ(FailureOf([&] { document.CheckSameType(kCommandSaveAs, &document); }).first, 1);
    EXPECT_EQ(FailureOf([&] { document.CheckSameType(kCommandSaveAs, &other); }).first,
              kFailOtherDocumentHoldsFile);
}

TEST_F(DocumentsTest, TitleGoesToEveryWindow) {
    auto* document = new NotingDocument;
    AddWindowTo(document);
    AddWindowTo(document);
    RString255 title;
    title.AssignNulTerminated("Plans");
    document->SetTitle(title);
    EXPECT_EQ(windows_.titles, (std::vector<std::string>{"Plans", "Plans"}));
}

}  // namespace
}  // namespace documents_test
