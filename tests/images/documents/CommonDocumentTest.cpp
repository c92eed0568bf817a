#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "foundation/failure/Failure.h"
#include "foundation/threads/CoThreads.h"
#include "foundation/threads/RThreadScheduler.h"
#include "framework/documents/DocumentCodes.h"
#include "framework/documents/RFileHandler.h"
#include "images/documents/DeferredClose.h"
#include "images/documents/ImageChangeCommand.h"
#include "images/documents/ImageOperations.h"
#include "images/views/ProgressView.h"
#include "images/views/TarnoView.h"
#include "tests/images/documents/ImageDocumentTestSupport.h"

namespace {

using image_document_test::BitmapBytes;
using image_document_test::Gradient;
using image_document_test::ImageDocumentTest;

uint32_t Flat(int32_t, int32_t) {
    return 0x336699;
}

class BackgroundDocumentTest : public ImageDocumentTest {
protected:
    void SetUp() override {
        ImageDocumentTest::SetUp();
        InitCoThreads();
    }
    // The program thread's turns, running what the threads queue, until none of the
    // documents is busy.
    void RunUntilIdle(std::initializer_list<TImageDocument*> documents) {
        for (int turn = 0; turn < 10000; ++turn) {
            bool busy = false;
            for (TImageDocument* document : documents) busy = busy || document->IsBusy();
            if (!busy) return;
            YieldCurrentCoThread(0);
            RunQueued();
        }
        ADD_FAILURE() << "the documents stayed busy";
    }
    static RWorkerThread* ThreadOf(const TCommonDocument& document) {
        return GetThreadScheduler()->FindThread(document.GetOperationThread());
    }
};

// Two documents read at once, each in its own thread with a stack of at least 256 KB;
// while they work their windows refuse to close.
TEST_F(BackgroundDocumentTest, TwoDocumentsReadAtOnceAndTheirWindowsStayOpen) {
    WriteFile("a.bmp", BitmapBytes(300, 200, Gradient));
    WriteFile("b.bmp", BitmapBytes(90, 40, Flat));
    TImageDocument& a = OpenDocument("a.bmp", false);
    TImageDocument& b = OpenDocument("b.bmp", false);
    ASSERT_TRUE(a.IsBusy());
    ASSERT_TRUE(b.IsBusy());
    ASSERT_NE(ThreadOf(a), nullptr);
    ASSERT_NE(ThreadOf(b), nullptr);
    EXPECT_GE(ThreadOf(a)->GetStackSize(), kImageOperationStackSize);
    EXPECT_EQ(a.GetActivity(), TCommonDocument::kReading);

    RWindow* window = a.GetView()->GetWindow();
    window->RequestClose();
    EXPECT_EQ(alerts_, (std::vector<int16_t>{6303}));
    EXPECT_NE(application_->GetDocuments().IndexOf(&a), 0);

    RunUntilIdle({&a, &b});
    ASSERT_NE(a.GetImage(), nullptr);
    ASSERT_NE(b.GetImage(), nullptr);
    EXPECT_EQ(PixelAt(*a.GetImage(), 299, 199), Gradient(299, 199));
    EXPECT_EQ(PixelAt(*b.GetImage(), 5, 5), Flat(5, 5));
    EXPECT_EQ(a.GetView()->GetSize().h, 300);
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(a.GetOperationThread(), 0);
    EXPECT_EQ(a.GetActivity(), TCommonDocument::kIdle);
}

// Each operation's progress and cancel request reach its own document's window.
TEST_F(BackgroundDocumentTest, ProgressAndCancelReachTheirOwnDocument) {
    TImageDocument& a = MakeDocument("a.bmp", false);
    TImageDocument& b = MakeDocument("b.bmp", false);
    for (TImageDocument* document : {&a, &b}) {
        GiveImage(*document, 32);
        document->MakeWindows(true);
        document->SetBusy(true);
    }
    // The windows' drawing threads end first, so that each yield below runs both steps.
    for (TImageDocument* document : {&a, &b})
        while (CoThreadExists(document->GetView()->GetDrawingThread())) YieldCurrentCoThread(0);
    // Each step reports its progress and waits until the test lets it go on.
    struct Work {
        TImageDocument* document;
        int32_t step;
        int32_t thread = 0;
        int32_t reached = 0;
        int16_t failure = 0;
    };
    auto body = [](int32_t thread, void* data) {
        auto& work = *static_cast<Work*>(data);
        AttachProgressView(work.document);
        std::optional<CaughtFailure> failure = CatchFailure([&] {
            for (int32_t done = work.step; done <= 100; done += work.step) {
                ReportProgressOrCancel(done, 100);
                work.reached = done;
                SuspendCoThread(thread);
            }
        });
        if (failure) work.failure = failure->code;
        EndImageOperation();
        work.document->SetBusy(false);
    };
    Work first{&a, 10};
    Work second{&b, 25};
    first.thread = LaunchImageOperation("first", 0, body, &first);
    second.thread = LaunchImageOperation("second", 0, body, &second);
    auto step = [&] {
        for (const Work* work : {&first, &second}) ResumeCoThread(work->thread);
        YieldCurrentCoThread(0);
    };
    YieldCurrentCoThread(0);
    EXPECT_EQ(a.GetProgressView()->GetDone(), 10);
    EXPECT_EQ(b.GetProgressView()->GetDone(), 25);
    step();
    EXPECT_EQ(a.GetProgressView()->GetDone(), 20);
    EXPECT_EQ(b.GetProgressView()->GetDone(), 50);
    a.RequestCancel();
    step();
    EXPECT_EQ(first.failure, kFailUserCancelled);
    EXPECT_EQ(first.reached, 20);
    EXPECT_EQ(a.GetProgressView()->GetDone(), 0);
    EXPECT_FALSE(a.IsBusy());
    for (int i = 0; i < 5 && b.IsBusy(); ++i) step();
    EXPECT_EQ(second.failure, 0);
    EXPECT_EQ(second.reached, 100);
    EXPECT_EQ(b.GetProgressView()->GetDone(), 100);
    EXPECT_EQ(GetOperationProgressView(), nullptr);
}

// A Save As whose write fails in the background leaves the document with the name and
// file it had: the handler had named it after the target meanwhile.
TEST_F(BackgroundDocumentTest, AFailedSaveAsKeepsTheOldNameAndFile) {
    WriteFile("picture.bmp", BitmapBytes(8, 6, Gradient));
    TImageDocument& document = OpenDocument("picture.bmp", false);
    RunUntilIdle({&document});
    document.SetChangeCount(1);
    application_->saveChoice = Win("target.rec");
    application_->saveType = TypeOf(*Format("rec"));
    FailSelector(kFormatWriteContinue, -1);
    document.Save(kCommandSaveAs);
    RunUntilIdle({&document});
    RunQueued();
    EXPECT_FALSE(alerts_.empty());
    RString255 title;
    document.GetTitle(title);
    EXPECT_STREQ(title.GetBuffer(), "picture.bmp");
    RString255 path;
    document.GetFileHandler()->GetFullPath(path);
    EXPECT_STREQ(path.GetBuffer(), Win("picture.bmp").c_str());
    EXPECT_TRUE(document.GetFileHandler()->HasFile());
    EXPECT_EQ(document.GetChangeCount(), 1);
    EXPECT_FALSE(std::filesystem::exists(Path("target.rec")));
}

// Closing while the reader waits for its window resumes the reader and waits until it
// has ended: nothing of the document is freed under it.
TEST_F(BackgroundDocumentTest, ClosingWaitsForAReaderThatWaitsForItsWindow) {
    WriteFile("a.bmp", BitmapBytes(64, 64, Gradient));
    TImageDocument& document = OpenDocument("a.bmp", false);
    const int32_t thread = document.GetOperationThread();
    for (int turn = 0; turn < 100 && !GetThreadScheduler()->IsSuspended(ThreadOf(document)); ++turn)
        YieldCurrentCoThread(0);
    ASSERT_TRUE(GetThreadScheduler()->IsSuspended(ThreadOf(document)));
    // The window-showing command goes with the document; the real queue drops it then.
    for (RCommandBase*& item : application_->queued)
        if (dynamic_cast<TShowImageCommand*>(item) != nullptr) {
            delete item;
            item = nullptr;
        }
    std::erase(application_->queued, nullptr);
    Forget(&document);
    document.Close();
    EXPECT_FALSE(CoThreadExists(thread));
}

// Without a scheduler an operation runs inside its launch, which answers 1.
TEST_F(ImageDocumentTest, WithoutASchedulerAnOperationRunsInItsLaunch) {
    int32_t seen = -1;
    EXPECT_EQ(
        LaunchImageOperation(
            "inline", 0, [](int32_t id, void* data) { *static_cast<int32_t*>(data) = id; }, &seen),
        1);
    EXPECT_EQ(seen, 0);
}

// A scratch document's file goes when the document closes.
TEST_F(ImageDocumentTest, ClosingAScratchDocumentDeletesItsFile) {
    RString255 folder;
    application_->GetScratchFolderPath(folder);
    std::string posix(folder.GetBuffer() + 2);
    std::replace(posix.begin(), posix.end(), '\\', '/');
    std::filesystem::create_directories(posix);
    const std::string path = posix + "/render.bmp";
    WriteFile("render.bmp", BitmapBytes(4, 4, Flat));
    std::filesystem::copy_file(Path("render.bmp"), path);
    auto* file = new RWinFileSpec;
    file->SetPath((folder.GetBuffer() + std::string("render.bmp")).c_str(), false);
    auto* document = new TImageDocument(file, Format("bmp"), false);
    document->SetScratchFile(true);
    document->Close();
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace

namespace {

using image_document_test::ImageDocumentTest;

// Deferred closes count until they ran; one whose document closed meanwhile does nothing.
TEST_F(ImageDocumentTest, DeferredClosesCountUntilTheyRan) {
    auto* kept = new TImageDocument(nullptr, nullptr, false);
    auto* closed = new TImageDocument(nullptr, nullptr, false);
    const int32_t documents = application_->GetDocuments().Count();
    kept->PostCommand(new TDeferredCloseCommand(kept));
    closed->PostCommand(new TDeferredCloseCommand(closed));
    EXPECT_EQ(GetPendingCloseCount(), 2);
    closed->Close();
    RunQueued();
    EXPECT_EQ(GetPendingCloseCount(), 0);
    EXPECT_EQ(application_->GetDocuments().Count(), documents - 2);
}

}  // namespace
