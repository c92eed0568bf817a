#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/events/EventNumbers.h"
#include "foundation/failure/Failure.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/menus/MenuSet.h"
#include "foundation/threads/CoThreads.h"
#include "foundation/threads/RThreadScheduler.h"
#include "foundation/utilities/ValueRecords.h"
#include "framework/controls/RPlatformControl.h"
#include "framework/numberfields/TFixedNumberText.h"
#include "images/commands/EnhancementDialog.h"
#include "images/commands/ImageCommands.h"
#include "images/documents/ImageChangeCommand.h"
#include "images/views/TarnoView.h"
#include "images/plugins/PlugInDialog.h"
#include "images/plugins/PlugInHandles.h"
#include "images/plugins/PlugInListView.h"
#include "tests/images/documents/ImageDocumentTestSupport.h"

namespace {

using image_document_test::BitmapBytes;
using image_document_test::Gradient;
using image_document_test::ImageDocumentTest;

constexpr uint32_t kOK = RStdDialog::kOKItem;
constexpr uint32_t kCancel = RStdDialog::kCancelItem;

// The commands' dialogs answered by a script; every failure shows its alert, however
// close to the last one it comes.
class ImageCommandTest : public ImageDocumentTest {
protected:
    void SetUp() override {
        ImageDocumentTest::SetUp();
        GetFoundationHooks().alerts.readTickCount = [] {
            static uint32_t ticks = 0;
            return ticks += 1000;
        };
        SetImageCommandDialogRunner([](RWindow& dialog) {
            ++runs_;
            return script_ ? script_(dialog) : kCancel;
        });
        runs_ = 0;
        script_ = nullptr;
        ::setenv("VELMORA_RECORDING_LOG", Path("selectors.log").c_str(), 1);
    }
    void TearDown() override {
        SetImageCommandDialogRunner(nullptr);
        script_ = nullptr;
        ::unsetenv("VELMORA_RECORDING_LOG");
        ImageDocumentTest::TearDown();
    }
    // The chooser answers OK with the named plug-in selected.
    static void Choose(const std::string& name) {
        script_ = [name](RWindow& window) {
            TPlugListView* list = dynamic_cast<TPlugDialog&>(window).GetPlugInList();
            for (int16_t row = 1; row <= list->GetRowCount(); ++row) {
                RString255 text;
                list->GetItemText(row, text);
                if (name == text.GetBuffer()) list->SelectItem(row, false, false, true);
            }
            return kOK;
        };
    }
    std::string Log() {
        std::vector<uint8_t> bytes = ReadFile("selectors.log");
        std::string text(bytes.begin(), bytes.end());
        for (char& c : text)
            if (c == '\n') c = ' ';
        return text;
    }
    // The program thread's turns until the document is idle.
    void RunUntilIdle(TImageDocument& document) {
        for (int turn = 0; turn < 10000 && document.IsBusy(); ++turn) {
            YieldCurrentCoThread(0);
            RunQueued();
        }
        EXPECT_FALSE(document.IsBusy());
    }
    TImageDocument* Acquired() {
        return dynamic_cast<TImageDocument*>(application_->GetLastCreatedDocument());
    }

    static inline int runs_ = 0;
    static inline std::function<uint32_t(RWindow&)> script_;
};

// Without acquire plug-ins the chooser's OK is disabled and dimmed, and whatever ends it
// makes no document.
TEST_F(ImageCommandTest, AcquireWithoutPlugInsOffersNothing) {
    PointerList& plugIns = application_->GetAcquirePlugIns();
    std::vector<void*> kept;
    while (plugIns.Count() > 0) {
        kept.push_back(plugIns.At(1));
        plugIns.RemoveAt(1);
    }
    const int32_t documents = application_->GetDocuments().Count();
    for (uint32_t answer : {kCancel, kOK}) {
        script_ = [answer](RWindow& dialog) {
            RView* ok = dialog.FindSubview(kOK);
            EXPECT_TRUE(ok != nullptr && ok->IsDimmed() && !ok->IsEnabled());
            return answer;
        };
        TAcquireCommand(*application_).DoIt();
    }
    EXPECT_EQ(runs_, 2);
    EXPECT_EQ(application_->GetDocuments().Count(), documents);
    for (void* plugIn : kept) plugIns.Append(plugIn);
}

// An acquire in the background shows its window as soon as the image exists, while the
// plug-in still fills it; the plug-in's name becomes the title.
TEST_F(ImageCommandTest, AcquireShowsTheWindowWhileItFills) {
    InitCoThreads();
    Choose("RecAcquire2");
    ::setenv("VELMORA_RECORDING_SCRIPT", "width=6 height=4", 1);
    TAcquireCommand(*application_).DoIt();
    TImageDocument* document = Acquired();
    ASSERT_NE(document, nullptr);
    documents_.push_back(document);
    ASSERT_TRUE(document->IsBusy());
    RWorkerThread* thread = GetThreadScheduler()->FindThread(document->GetOperationThread());
    for (int turn = 0; turn < 100 && !GetThreadScheduler()->IsSuspended(thread); ++turn)
        YieldCurrentCoThread(0);
    ASSERT_TRUE(GetThreadScheduler()->IsSuspended(thread));
    ASSERT_NE(document->GetImage(), nullptr);
    RWindow* window = document->GetView()->GetWindow();
    EXPECT_FALSE(window->IsShown());
    RunQueued();
    EXPECT_TRUE(window->IsShown());
    EXPECT_TRUE(document->IsBusy()) << "the window opens before the image is whole";

    RunUntilIdle(*document);
    EXPECT_TRUE(document->IsImageValid());
    EXPECT_EQ(document->GetImageWidth(), 6);
    EXPECT_EQ(PixelAt(*document->GetImage(), 5, 3),
              (5 * 7 + 3 * 13) << 16 | (5 * 7 + 3 * 13 + 50) << 8 | (5 * 7 + 3 * 13 + 100));
    RString255 title;
    document->GetTitle(title);
    EXPECT_STREQ(title.GetBuffer(), "Scanned page");
    EXPECT_TRUE(alerts_.empty());
}

// A failing acquire closes its document and shows the alert its message names.
TEST_F(ImageCommandTest, AFailedAcquireClosesTheDocumentWithItsAlert) {
    InitCoThreads();
    struct Case {
        const char* script;
        int16_t alert;
    };
    for (const Case& c : {Case{"fail=2:7", 6301}, Case{"width=16385", 6306}}) {
        alerts_.clear();
        Choose("RecAcquire2");
        ::setenv("VELMORA_RECORDING_SCRIPT", c.script, 1);
        const int32_t documents = application_->GetDocuments().Count();
        TAcquireCommand(*application_).DoIt();
        TImageDocument* document = Acquired();
        ASSERT_NE(document, nullptr);
        // The queued close must wait until the document has been looked at.
        const int32_t thread = document->GetOperationThread();
        for (int turn = 0; turn < 10000 && CoThreadExists(thread); ++turn) {
            YieldCurrentCoThread(0);
            if (CoThreadExists(thread)) RunQueued();
        }
        ASSERT_FALSE(CoThreadExists(thread));
        EXPECT_TRUE(document->AcquireFailed());
        EXPECT_EQ(document->GetImage(), nullptr);
        RunQueued();
        EXPECT_EQ(alerts_, std::vector<int16_t>{c.alert}) << c.script;
        EXPECT_EQ(application_->GetDocuments().Count(), documents) << c.script;
    }
}

// Filter... runs the chosen filter, which the document undoes and redoes.
TEST_F(ImageCommandTest, FilterThenUndoAndRedo) {
    WriteFile("picture.bmp", BitmapBytes(7, 5, Gradient));
    TImageDocument& document = OpenDocument("picture.bmp");
    Choose("Invert");
    document.DoMenuCommand(TCommonDocument::kCommandFilter);
    RunQueued();
    ASSERT_EQ(runs_, 1);
    EXPECT_EQ(PixelAt(*document.GetImage(), 2, 3), ~Gradient(2, 3) & 0xFFFFFF);
    EXPECT_EQ(application_->GetLastFilter(), Filter("Invert"));
    document.DoMenuCommand(kCommandUndo);
    RunQueued();
    EXPECT_EQ(PixelAt(*document.GetImage(), 2, 3), Gradient(2, 3));
    document.DoMenuCommand(kCommandUndo);
    RunQueued();
    EXPECT_EQ(PixelAt(*document.GetImage(), 2, 3), ~Gradient(2, 3) & 0xFFFFFF);
}

// Filter... lets the filter ask for its parameters; Repeat Filter hands it a copy of the
// remembered ones, so it asks nothing, and no chooser comes up.
TEST_F(ImageCommandTest, RepeatFilterAsksNothing) {
    WriteFile("picture.bmp", BitmapBytes(4, 4, Gradient));
    TImageDocument& document = OpenDocument("picture.bmp");
    Choose("RecFilter");
    document.DoMenuCommand(TCommonDocument::kCommandFilter);
    RunQueued();
    EXPECT_EQ(Log().substr(0, 2), "1 ");

    std::remove(Path("selectors.log").c_str());
    PlugInHandle remembered = NewPlugInHandle(4);
    application_->SetLastFilterParameters(remembered);
    runs_ = 0;
    document.DoMenuCommand(TCommonDocument::kCommandRepeatFilter);
    RunQueued();
    EXPECT_EQ(runs_, 0);
    EXPECT_EQ(Log().find("1 "), std::string::npos) << Log();
    EXPECT_NE(Log().find("3 "), std::string::npos) << "the filter ran";
    EXPECT_NE(application_->GetLastFilterParameters(), nullptr);
    EXPECT_NE(application_->GetLastFilterParameters(), remembered);
}

// The enhance commands give the image the size their settings ask for, and the settings
// become the last ones; a typed resolution recomputes the size for it.
TEST_F(ImageCommandTest, ImageModeCommandsResizeTheImage) {
    struct Case {
        int32_t command;
        const char* action;
        int16_t depth;
        int16_t width;
        int16_t height;
        int32_t resolution;
    };
    const Case cases[] = {
        {TCommonDocument::kCommandImageSize, "ok", 32, 800, 400, 288},
        {TCommonDocument::kCommandImageSize, "resolution", 32, 400, 200, 144},
        {TCommonDocument::kCommandImageSize, "cancel", 32, 200, 100, 72},
        {TCommonDocument::kCommandImageMode, "", 8, 800, 400, 288},
        {TCommonDocument::kCommandImageMode, "", 32, 200, 100, 72},
    };
    for (const Case& c : cases) {
        TImageDocument& document = MakeDocument("picture.bmp");
        GiveImage(document, c.depth, 200, 100).SetResolution(72 << 16, 72 << 16);
        const std::string action = c.action;
        script_ = [action](RWindow& window) {
            if (action == "cancel") return kCancel;
            // A deep image is not resampled unless asked to.
            auto& dialog = dynamic_cast<TAADialog&>(window);
            auto& resample =
                dynamic_cast<RPlatformControl&>(*dialog.FindSubview(FourCharCode("IDPI")));
            resample.SetValue(1, false);
            dialog.DoEvent(4, &resample, nullptr);
            if (action == "resolution")
                dynamic_cast<TFixedNumberText&>(*dialog.FindSubview(FourCharCode("PRDP")))
                    .SetValue(144 << 16, false);
            return kOK;
        };
        document.DoMenuCommand(c.command);
        RunQueued();
        EXPECT_EQ(document.GetImageWidth(), c.width) << c.action;
        EXPECT_EQ(document.GetImageHeight(), c.height) << c.action;
        EXPECT_EQ(document.GetImageResolution(), c.resolution << 16) << c.action;
    }
    EXPECT_EQ(application_->GetLastSettings().newWidth, 200);
    EXPECT_EQ(application_->GetLastSettings().addColors, 1);
}

// Repeating the last settings carries their resolution to this document's size.
TEST_F(ImageCommandTest, RepeatEnhanceScalesToTheDocument) {
    EnhanceSettings last;
    last.targetResolution = 144 << 16;
    last.resample = 1;
    last.addColors = 0;
    last.newWidth = 999;
    last.newHeight = 999;
    application_->SetLastSettings(last);
    TImageDocument& document = MakeDocument("picture.bmp");
    GiveImage(document, 32, 100, 30).SetResolution(72 << 16, 72 << 16);
    document.DoMenuCommand(TCommonDocument::kCommandRepeatImageMode);
    RunQueued();
    EXPECT_EQ(application_->GetLastSettings().newWidth, 200);
    EXPECT_EQ(application_->GetLastSettings().newHeight, 60);
    EXPECT_EQ(document.GetImageWidth(), 200);
    EXPECT_EQ(runs_, 0);
}

// An export failing in the background shows its alert and leaves the document as it was;
// while it runs, no other command starts on the image.
TEST_F(ImageCommandTest, AFailedExportKeepsTheDocument) {
    InitCoThreads();
    TImageDocument& document = MakeDocument("picture.bmp", false);
    TImage& image = GiveImage(document, 32, 8, 6);
    Choose("RecExport");
    ::setenv("VELMORA_RECORDING_SCRIPT", "fail=2:9", 1);
    TExportCommand(&document).DoIt();
    EXPECT_TRUE(document.IsBusy());
    // Nothing else starts on the image meanwhile: no chooser comes up.
    TFilterCommand(TCommonDocument::kCommandFilter, &document).DoIt();
    TImageModeCommand(TCommonDocument::kCommandImageMode, &document).DoIt();
    EXPECT_EQ(runs_, 1);
    EXPECT_FALSE(application_->HasLastSettings());
    RunUntilIdle(document);
    RunQueued();
    EXPECT_EQ(alerts_, std::vector<int16_t>{6301});
    EXPECT_EQ(document.GetImage(), &image);
    EXPECT_NE(application_->GetDocuments().IndexOf(&document), 0);
    EXPECT_EQ(document.GetActivity(), TCommonDocument::kIdle);
}

// The flat Export item posts the export command, which asks for the plug-in.
TEST_F(ImageCommandTest, TheExportItemPostsTheExportCommand) {
    TImageDocument& document = MakeDocument("picture.bmp");
    GiveImage(document, 32);
    const int32_t exportItem =
        MenuItemToCommand(application_->GetPlugInMenuID(),
                          static_cast<int16_t>(application_->GetPlugInMenuBaseCount() + 3));
    ASSERT_TRUE(document.DoMenuCommand(exportItem));
    ASSERT_FALSE(application_->queued.empty());
    EXPECT_NE(dynamic_cast<TExportCommand*>(application_->queued.back()), nullptr);
    RunQueued();
    EXPECT_EQ(runs_, 1);
    EXPECT_FALSE(document.IsBusy());
}

// An item of the acquire submenu acquires with its plug-in into a new document at once;
// without a scheduler the acquire runs inside the call.
TEST_F(ImageCommandTest, TheAcquireSubmenuAcquiresIntoANewDocument) {
    const int32_t documents = application_->GetDocuments().Count();
    int16_t item = 0;
    PointerList& plugIns = application_->GetAcquirePlugIns();
    for (int16_t i = 1; i <= plugIns.Count(); ++i)
        if (std::string(static_cast<PlugInRecord*>(plugIns.At(i))->GetName().GetBuffer()) ==
            "RecAcquire2")
            item = i;
    ASSERT_NE(item, 0);
    ASSERT_TRUE(
        application_->DoMenuCommand(MenuItemToCommand(TImageApplication::kAcquireMenuID, item)));
    TImageDocument* document = Acquired();
    ASSERT_NE(document, nullptr);
    documents_.push_back(document);
    EXPECT_EQ(application_->GetDocuments().Count(), documents + 1);
    EXPECT_TRUE(document->IsImageValid());
    EXPECT_EQ(document->GetImageWidth(), 4);
    EXPECT_NE(document->GetView(), nullptr);
    EXPECT_EQ(runs_, 0);
}

}  // namespace
