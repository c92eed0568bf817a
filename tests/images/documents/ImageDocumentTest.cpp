#include <gtest/gtest.h>

#include "foundation/events/REvent.h"
#include "images/documents/ImageChangeCommand.h"
#include "images/documents/ImageSelection.h"
#include "images/views/TarnoView.h"
#include "tests/images/documents/ImageDocumentTestSupport.h"
#include "tests/support/foundation/FailureTestHelpers.h"

namespace {

using image_document_test::BitmapBytes;
using image_document_test::Gradient;
using image_document_test::ImageDocumentTest;

// The invert filter's change swaps the images: Undo brings the original back, Redo the
// inverted one, and committing disposes of the image the change holds.
TEST_F(ImageDocumentTest, FilterChangesSwapThroughUndoRedoAndCommit) {
    WriteFile("picture.bmp", BitmapBytes(7, 5, Gradient));
    TImageDocument& document = OpenDocument("picture.bmp");
    TImage* original = document.GetImage();
    ASSERT_NE(Filter("Invert"), nullptr);
    document.StartFilter(*Filter("Invert"), nullptr, true);
    TImage* inverted = document.GetImage();
    ASSERT_NE(inverted, original);
    EXPECT_EQ(PixelAt(*inverted, 2, 3), ~Gradient(2, 3) & 0xFFFFFF);
    EXPECT_EQ(application_->GetLastFilter(), Filter("Invert"));
    auto* change = dynamic_cast<TImageChangeCommand*>(document.GetLastCommand());
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->GetHeldImage(), original);
    RString255 title;
    document.GetTitle(title);
    EXPECT_STREQ(title.GetBuffer(), "picture.bmp") << "prefix and suffix are empty";

    document.UndoCommand(change);
    EXPECT_EQ(document.GetImage(), original);
    EXPECT_EQ(change->GetHeldImage(), inverted);
    document.RedoCommand(change);
    EXPECT_EQ(document.GetImage(), inverted);
    document.CommitLastCommand();
    EXPECT_EQ(document.GetImage(), inverted);
    EXPECT_EQ(document.GetLastCommand(), nullptr);
}

// The filter fills the image the document makes for it, of the document's own type: one
// image made per run, and that one shown.
TEST_F(ImageDocumentTest, AFilterFillsTheImageTheDocumentMakes) {
    class MarkedImage final : public TImage {};
    class MarkingDocument final : public TImageDocument {
    public:
        using TImageDocument::TImageDocument;
        TImage* NewImage() override {
            ++made;
            return new MarkedImage;
        }
        int32_t made = 0;
    };
    auto* document = new MarkingDocument(nullptr, nullptr, false);
    documents_.push_back(document);
    document->SetFilterDirectly(true);
    TImage& original = GiveImage(*document, 32, 7, 5);
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 7; ++x) {
            original.MoveCursor(x, y);
            original.WritePixel32(Gradient(x, y));
        }
    document->StartFilter(*Filter("Invert"), nullptr, true);
    EXPECT_EQ(document->made, 1);
    ASSERT_NE(dynamic_cast<MarkedImage*>(document->GetImage()), nullptr);
    EXPECT_EQ(PixelAt(*document->GetImage(), 6, 4), ~Gradient(6, 4) & 0xFFFFFF);
}

// A filter that fails leaves the image as it was, no change to undo and no last filter.
TEST_F(ImageDocumentTest, AFailingFilterChangesNothing) {
    WriteFile("picture.bmp", BitmapBytes(4, 4, Gradient));
    TImageDocument& document = OpenDocument("picture.bmp");
    TImage* original = document.GetImage();
    FailSelector(kFilterStart, -1);
    ASSERT_NE(Filter("RecFilter"), nullptr);
    document.StartFilter(*Filter("RecFilter"), nullptr, true);
    EXPECT_EQ(document.GetImage(), original);
    EXPECT_EQ(PixelAt(*original, 1, 1), Gradient(1, 1));
    EXPECT_EQ(document.GetLastCommand(), nullptr);
    EXPECT_EQ(application_->GetLastFilter(), nullptr);
    EXPECT_FALSE(document.IsBusy());
}

// A filter undone, then another failing after its destination was made: the original
// stays the image with its pixels, and nothing is left to undo.
TEST_F(ImageDocumentTest, AFilterFailingAfterAnUndoneOneKeepsTheOriginal) {
    WriteFile("picture.bmp", BitmapBytes(7, 5, Gradient));
    TImageDocument& document = OpenDocument("picture.bmp");
    TImage* original = document.GetImage();
    document.StartFilter(*Filter("Invert"), nullptr, true);
    ASSERT_NE(document.GetImage(), original);
    document.UndoCommand(document.GetLastCommand());
    ASSERT_EQ(document.GetImage(), original);
    FailSelector(kFilterContinue, 1);
    document.StartFilter(*Filter("RecFilter"), nullptr, true);
    EXPECT_EQ(document.GetImage(), original);
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 7; ++x) EXPECT_EQ(PixelAt(*original, x, y), Gradient(x, y));
    EXPECT_EQ(document.GetLastCommand(), nullptr);
}

TEST_F(ImageDocumentTest, ZoomStopsAtItsLimitsAndChannelsWrap) {
    WriteFile("picture.bmp", BitmapBytes(4, 2, Gradient));
    TImageDocument& document = OpenDocument("picture.bmp");
    TTarnoView& view = *document.GetView();
    for (int i = 0; i < 6; ++i) document.DoMenuCommand(TImageDocument::kCommandZoomIn);
    EXPECT_EQ(view.GetZoom(), 4);
    EXPECT_EQ(view.GetSize().h, 64);
    for (int i = 0; i < 10; ++i) document.DoMenuCommand(TImageDocument::kCommandZoomOut);
    EXPECT_EQ(view.GetZoom(), -4);
    document.DoMenuCommand(TImageDocument::kCommandActualSize);
    EXPECT_EQ(view.GetZoom(), 0);
    EXPECT_EQ(view.GetSize().h, 4);

    const int16_t channels = document.CountChannels();
    ASSERT_GE(channels, 3);
    for (int i = 1; i < channels; ++i) document.DoMenuCommand(TImageDocument::kCommandNextChannel);
    EXPECT_EQ(document.GetShownChannel(), channels - 1);
    document.DoMenuCommand(TImageDocument::kCommandNextChannel);
    EXPECT_EQ(document.GetShownChannel(), 0);
    document.DoMenuCommand(TImageDocument::kCommandPreviousChannel);
    EXPECT_EQ(document.GetShownChannel(), channels - 1);
}

// Each shown channel's label: the default names of red, green and blue, an extra channel's
// name as its plug-in gave it, nothing for all channels or an unnamed extra channel.
TEST_F(ImageDocumentTest, ChannelLabelsNameEachShownChannel) {
    TImageDocument& document = MakeDocument("planes.bmp");
    auto* image = new TImage;
    image->Setup(application_->GetTileCache(), 8, 6, RGB16{0xFFFF, 0xFFFF, 0xFFFF}, 32, 6);
    document.SetImage(image);
    document.SetImageValid(true);
    document.SetImageChannelName(4, "Mask");
    ASSERT_EQ(document.CountChannels(), 6);
    const char* const expected[] = {"", "Red", "Green", "Blue", "Mask", ""};
    for (int16_t channel = 0; channel < 6; ++channel) {
        EXPECT_EQ(document.GetShownChannel(), channel);
        std::string label = "stale";
        document.GetChannelLabel(label);
        EXPECT_EQ(label, expected[channel]) << "channel " << channel;
        document.DoMenuCommand(TImageDocument::kCommandNextChannel);
    }
}

// Image Mode... always names the enhancement dialog, dimmed while there is a selection; the
// quick enhance and filter commands name what they work on. Menu texts lose their "&".
TEST_F(ImageDocumentTest, MenuTextsNameWhatTheCommandsWorkOn) {
    WriteFile("picture.bmp", BitmapBytes(16, 12, Gradient));
    TImageDocument& document = OpenDocument("picture.bmp");
    RString255 text;
    if (!GetCommandText(TImageDocument::kCommandImageSize, text))
        RMenuBar::AddMenusFromMenuBarResource(*GetMainMenuBar(), 200, 10000);
    const struct {
        bool selected;
        const char* quickEnhance;
        const char* filter;
        const char* repeatFilter;
    } cases[] = {
        {false, "Quick Enhance", "Filter...", "Repeat Filter"},
        {true, "Quick Enhance Selection", "Filter Selection...", "Repeat Filter on Selection"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected ? "with a selection" : "without a selection");
        if (c.selected) {
            ImageSelection& selection = document.GetSelection();
            selection.SetMode(false, false);
            selection.BeginPaint(application_->GetTileCache());
            selection.PaintRect({2, 3, 8, 12});
            selection.EndPaint();
            selection.UpdateBounds({2, 3, 8, 12});
        }
        DisableAllMenuItems();
        document.PrepareMenus();
        const std::pair<int32_t, const char*> texts[] = {
            {TImageDocument::kCommandImageSize, "Image Mode..."},
            {TImageDocument::kCommandImageMode, c.quickEnhance},
            {TImageDocument::kCommandFilter, c.filter},
            {TImageDocument::kCommandRepeatFilter, c.repeatFilter},
        };
        for (auto [command, expected] : texts) {
            ASSERT_TRUE(GetCommandText(command, text)) << command;
            EXPECT_STREQ(text.GetBuffer(), expected);
        }
        EXPECT_EQ(IsCommandEnabled(TImageDocument::kCommandImageSize), !c.selected);
        EXPECT_TRUE(IsCommandEnabled(TImageDocument::kCommandImageMode));
    }
}

// Shapes painted in each mode, and the bounds found afterwards.
TEST_F(ImageDocumentTest, SelectionModesCombineShapesAndFindTheirBounds) {
    TImageDocument& document = MakeDocument("picture.bmp");
    GiveImage(document, 32, 40, 30);
    ImageSelection& selection = document.GetSelection();
    auto paint = [&](bool shift, bool control, const ShortRect& rect) {
        selection.SetMode(shift, control);
        selection.BeginPaint(application_->GetTileCache());
        selection.PaintRect(rect);
        selection.EndPaint();
        selection.UpdateBounds(rect);
        return selection.GetBounds();
    };
    auto same = [](const ShortRect& a, const ShortRect& b) {
        return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
    };
    EXPECT_FALSE(document.HasSelection());
    EXPECT_TRUE(same(selection.GetBounds(), ShortRect{0, 0, 30, 40}));
    EXPECT_TRUE(same(paint(false, false, {2, 3, 10, 12}), ShortRect{2, 3, 10, 12}));
    EXPECT_TRUE(document.HasSelection());
    EXPECT_TRUE(same(paint(true, false, {20, 20, 25, 30}), ShortRect{2, 3, 25, 30}));
    // Subtracting the second rectangle leaves the first.
    EXPECT_TRUE(same(paint(false, true, {20, 20, 25, 30}), ShortRect{2, 3, 10, 12}));
    // Intersecting keeps only the overlap.
    EXPECT_TRUE(same(paint(true, true, {5, 8, 20, 20}), ShortRect{5, 8, 10, 12}));
    // Subtracting everything clears the selection.
    paint(false, true, {0, 0, 30, 40});
    EXPECT_FALSE(document.HasSelection());
    EXPECT_TRUE(same(selection.GetBounds(), ShortRect{0, 0, 30, 40}));

    // A triangle takes the pixels whose centres lie inside it: its slanted edge passes
    // the centre of column 23 in its top row, not that of column 23.5.
    selection.SetMode(false, false);
    selection.BeginPaint(application_->GetTileCache());
    selection.PaintPolygon({{4, 4}, {24, 4}, {4, 20}});
    selection.EndPaint();
    selection.UpdateBounds({4, 4, 20, 24});
    EXPECT_TRUE(same(selection.GetBounds(), ShortRect{4, 4, 20, 23}));

    // An image of the same size keeps the selection, one of another size clears it.
    GiveImage(document, 32, 40, 30);
    EXPECT_TRUE(document.HasSelection());
    GiveImage(document, 32, 41, 30);
    EXPECT_FALSE(document.HasSelection());
}

// Deep images are offered only to formats that write RGB; up to 8 bits every writer.
TEST_F(ImageDocumentTest, SaveTypesFollowTheDepth) {
    TImageDocument& document = MakeDocument("picture.bmp");
    auto offered = [&](int16_t depth) {
        GiveImage(document, depth);
        auto* list = new PointerList;
        document.AddFileTypes(32, list);
        const int32_t count = list->Count();
        FreeFileTypeList(list);
        return count;
    };
    int32_t writers = 0;
    int32_t rgbWriters = 0;
    PointerList& formats = application_->GetFormatPlugIns();
    for (int32_t i = 1; i <= formats.Count(); ++i) {
        auto* format = static_cast<PlugInRecord*>(formats.At(i));
        writers += format->CanWrite();
        rgbWriters += format->WritesRGB();
    }
    ASSERT_GT(writers, 0);
    EXPECT_EQ(offered(8), writers);
    EXPECT_EQ(offered(32), rgbWriters);
}

// A format without options shows alert 6009 when its options are asked for; a chosen
// type makes its format the document's. The save dialog asks through the file document.
TEST_F(ImageDocumentTest, TheSaveDialogHookAsksOptionsAndFollowsTheType) {
    TImageDocument& document = MakeDocument("picture.rec");
    GiveImage(document, 32);
    RFileDocument& saved = document;
    const auto ask = [&](int32_t reason, uint32_t type) {
        return saved.SaveOptions(reason, 0, nullptr, type);
    };
    EXPECT_EQ(ask(1, 0), 0);
    EXPECT_EQ(alerts_, (std::vector<int16_t>{6009}));
    EXPECT_EQ(ask(2, TypeOf(*Format("png"))), 0);
    EXPECT_STREQ(document.GetFormat()->GetName().GetBuffer(), Format("png")->GetName().GetBuffer());
    EXPECT_EQ(ask(2, FourCharCode("****")), 1);
    EXPECT_EQ(ask(2, FourCharCode("ZZZ\0")), 1);
}

// Escape and Ctrl+full stop are taken whether or not an operation runs; they ask a busy
// document to stop.
TEST_F(ImageDocumentTest, EscapeAndCommandFullStopAreConsumed) {
    TImageDocument& document = MakeDocument("picture.bmp");
    REvent escape(nullptr);
    escape.character = 27;
    REvent stop(nullptr);
    stop.character = '.';
    stop.commandKeyDown = true;
    for (bool busy : {false, true}) {
        document.SetBusy(busy);
        EXPECT_TRUE(document.DoKeyEvent(&escape));
        EXPECT_EQ(document.TestAndClearCancel(), busy);
        EXPECT_TRUE(document.DoCommandKey(&stop));
        EXPECT_EQ(document.TestAndClearCancel(), busy);
    }
    document.SetBusy(false);
}

}  // namespace

namespace {

using image_document_test::ImageDocumentTest;

// What a render job asks of its output document.
TEST_F(ImageDocumentTest, ARenderSetsUpTheImageAndShowsItsWindow) {
    TImageDocument& document = MakeDocument("render.bmp");
    document.SetUpImage(10, 6, 1, 32);
    ASSERT_NE(document.GetImage(), nullptr);
    EXPECT_EQ(document.GetImageWidth(), 10);
    EXPECT_EQ(document.GetImageDepth(), 32);
    EXPECT_TRUE(document.IsImageValid());
    // A named channel shows its name, the others their default names.
    document.SetImageChannelName(1, "Depth");
    std::string label;
    document.DoMenuCommand(TImageDocument::kCommandNextChannel);
    document.GetChannelLabel(label);
    EXPECT_EQ(label, "Depth");
    document.DoMenuCommand(TImageDocument::kCommandNextChannel);
    document.GetChannelLabel(label);
    EXPECT_EQ(label, "Green");
    document.ShowWithTitle(RString255("Render 1"));
    RString255 title;
    document.GetTitle(title);
    EXPECT_STREQ(title.GetBuffer(), "Render 1");
    EXPECT_TRUE(document.GetView()->GetWindow()->IsShown());
    EXPECT_EQ(document.GetView()->GetSize().h, 10);
    document.RedrawImageRect({0, 0, 6, 10});
}

}  // namespace
