#include <gtest/gtest.h>

#include <filesystem>

#include "framework/documents/DocumentCodes.h"
#include "framework/windows/RWindow.h"
#include "images/views/ProgressView.h"
#include "images/views/TarnoView.h"
#include "tests/images/documents/ImageDocumentTestSupport.h"
#include "tests/support/foundation/FailureTestHelpers.h"

namespace {

using image_document_test::BitmapBytes;
using image_document_test::Gradient;
using image_document_test::ImageDocumentTest;

// Without a scheduler an open runs inside the call: the document has its image, its
// title and its window, and is idle again.
TEST_F(ImageDocumentTest, OpeningWithoutASchedulerRunsInline) {
    WriteFile("picture.bmp", BitmapBytes(7, 5, Gradient));
    TImageDocument& document = OpenDocument("picture.bmp", false);
    ASSERT_NE(document.GetImage(), nullptr);
    EXPECT_TRUE(document.IsImageValid());
    EXPECT_FALSE(document.IsBusy());
    EXPECT_EQ(document.GetOperationThread(), 0);
    EXPECT_EQ(document.GetImageWidth(), 7);
    EXPECT_EQ(document.GetImageHeight(), 5);
    EXPECT_EQ(PixelAt(*document.GetImage(), 6, 4), Gradient(6, 4));
    EXPECT_EQ(PixelAt(*document.GetImage(), 0, 1), Gradient(0, 1));
    RString255 title;
    document.GetTitle(title);
    EXPECT_STREQ(title.GetBuffer(), "picture.bmp");
    ASSERT_NE(document.GetView(), nullptr);
    // Its window bears the file's name, and follows a rename.
    RWindow& window = *document.GetView()->GetWindow();
    RString255 shown;
    window.GetTitle(&shown);
    EXPECT_STREQ(shown.GetBuffer(), "picture.bmp");
    title.AssignNulTerminated("renamed.bmp");
    document.SetTitle(title);
    window.GetTitle(&shown);
    EXPECT_STREQ(shown.GetBuffer(), "renamed.bmp");
    EXPECT_NE(document.GetProgressView(), nullptr);
    EXPECT_EQ(document.GetView()->GetSize().h, 7);
}

// A file that does not read is reported, and the queued close leaves no document.
TEST_F(ImageDocumentTest, AFailedOpenReportsAndClosesTheDocument) {
    WriteFile("broken.bmp", {'B', 'M', 1, 2, 3});
    TImageDocument& document = OpenDocument("broken.bmp");
    EXPECT_EQ(document.GetImage(), nullptr);
    EXPECT_FALSE(document.IsImageValid());
    EXPECT_FALSE(document.IsBusy());
    EXPECT_FALSE(alerts_.empty());
    ASSERT_FALSE(application_->queued.empty());
    EXPECT_EQ(application_->queued.back()->GetNumber(), kCommandSaveBeforeClose);
    const int32_t before = application_->GetDocuments().Count();
    Forget(&document);
    RunQueued();
    EXPECT_EQ(application_->GetDocuments().Count(), before - 1);
}

}  // namespace

namespace {

// A save writes the file anew; one that fails keeps the original file, leaves nothing
// beside it and keeps the document changed.
TEST_F(ImageDocumentTest, SavingReplacesTheFileAndAFailedSaveKeepsTheOriginal) {
    WriteFile("picture.bmp", BitmapBytes(7, 5, Gradient));
    TImageDocument& document = OpenDocument("picture.bmp");
    const uint32_t bmp = TypeOf(*Format("bmp"));
    std::unique_ptr<RFileSpec> copy(Spec("copy.bmp"));
    document.SetChangeCount(1);
    document.WriteWholeDocument(copy.get(), bmp);
    EXPECT_TRUE(alerts_.empty());
    TImageDocument& reread = OpenDocument("copy.bmp");
    ASSERT_NE(reread.GetImage(), nullptr);
    EXPECT_EQ(PixelAt(*reread.GetImage(), 3, 2), Gradient(3, 2));

    WriteFile("keep.rec", {'o', 'l', 'd'});
    FailSelector(kFormatWriteContinue, -1);
    std::unique_ptr<RFileSpec> keep(Spec("keep.rec"));
    std::optional<CaughtFailure> failure =
        CatchFailure([&] { document.WriteWholeDocument(keep.get(), TypeOf(*Format("rec"))); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->message, kSilentCancelMessage);
    EXPECT_EQ(ReadFile("keep.rec"), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(document.GetChangeCount(), 1);
    EXPECT_FALSE(document.IsBusy());
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Path("")))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 3);
}

}  // namespace
