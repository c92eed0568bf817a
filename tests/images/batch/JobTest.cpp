/*
 * Tests batch jobs from the queue item through to the file saved on disk, together with the size
 * and path helpers and the dialog that edits a job's settings. JobTest makes items through the
 * queue behavior, launches the queue inline and then runs the document closes it left queued,
 * after which the outputs can be reopened and compared. SettingsDialogTest replaces the modal run
 * with a script that works the controls and returns the item that ends the dialog.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/failure/Failure.h"
#include "framework/dialogitems/RPopupView.h"
#include "framework/dialogitems/RStaticText.h"
#include "framework/controls/RPlatformControl.h"
#include "framework/windows/RDialogBehavior.h"
#include "foundation/events/REvent.h"
#include "images/Image.h"
#include "images/batch/AAQueueBehavior.h"
#include "images/batch/AAQueueItem.h"
#include "images/batch/OutputPath.h"
#include "images/batch/TevSettingsDialog.h"
#include "images/plugins/PlugInHandles.h"
#include "tests/images/documents/ImageDocumentTestSupport.h"

namespace {

using image_document_test::BitmapBytes;
using image_document_test::Gradient;

// An 8-bit bitmap of grey levels at 72 dpi.
std::vector<uint8_t> GreyBitmapBytes(int32_t width, int32_t height) {
    // Bitmap rows are padded to a multiple of 4 bytes: a width of 10 gives 12.
    const int32_t rowBytes = (width + 3) & ~3;
    std::vector<uint8_t> bytes;
    // Writes the lowest count bytes of the value, lowest first, as bitmap files store numbers.
    auto put = [&](uint32_t value, int count) {
        for (int i = 0; i < count; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    put('B' | 'M' << 8, 2);
    // The headers take 54 bytes and the 256 palette entries 1024. A 10 by 6 image adds 72 bytes of
    // pixels, making 1150 in all.
    put(static_cast<uint32_t>(54 + 1024 + rowBytes * height), 4);
    put(0, 4);
    put(54 + 1024, 4);
    put(40, 4);
    put(static_cast<uint32_t>(width), 4);
    put(static_cast<uint32_t>(height), 4);
    put(1, 2);
    put(8, 2);
    put(0, 4);
    put(static_cast<uint32_t>(rowBytes * height), 4);
    // Resolution is stored in pixels per metre: 72 per inch is about 2835.
    put(2835, 4);
    put(2835, 4);
    put(256, 4);
    put(0, 4);
    for (uint32_t grey = 0; grey < 256; ++grey) put(grey | grey << 8 | grey << 16, 4);
    // Rows are stored from the bottom up. The padding bytes get the pattern too; at 10 by 6 the
    // largest value is 11 * 20 + 5 * 7 = 255, so nothing wraps.
    for (int32_t y = height - 1; y >= 0; --y)
        for (int32_t x = 0; x < rowBytes; ++x) bytes.push_back(static_cast<uint8_t>(x * 20 + y * 7));
    return bytes;
}

uint32_t Inverted(int32_t x, int32_t y) {
    // The mask removes the top byte, which the complement would otherwise set.
    return ~Gradient(x, y) & 0xFFFFFF;
}

// Jobs run inline (no scheduler): each step of a job and the whole queue run at once.
class JobTest : public image_document_test::ImageDocumentTest {
protected:
    void SetUp() override {
        ImageDocumentTest::SetUp();
        behavior_ = std::make_unique<TAAQueueBehavior>();
        // The format menu items are positions in this list, so it has to be filled before a test
        // reads a format item.
        behavior_->RefreshWritingFormats();
    }
    void TearDown() override {
        // The behavior goes first, with its queue and items, while the base fixture is still set
        // up.
        behavior_.reset();
        ImageDocumentTest::TearDown();
    }
    // The queue takes over the item that is added to it. An item made but not added stays with the
    // caller, who has to delete it, as CopiedSettingsOutliveTheirSource does.
    TAAQueueItem& AddJob(const std::string& name) {
        auto* job = static_cast<TAAQueueItem*>(behavior_->MakeItem(Spec(name), true));
        behavior_->GetQueue().AddItem(job);
        return *job;
    }
    // Runs the queue and the document closes it queued.
    void Launch() {
        behavior_->GetQueue().Launch();
        // Without this step the documents whose closing was queued would stay open after the jobs
        // have ended.
        RunQueued();
    }
    std::string Status(const TAAQueueItem& job) { return job.GetStatusText().GetBuffer(); }
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
    // The rest of the text varies with the time taken.
    bool Done(const TAAQueueItem& job) { return Status(job).rfind("Done in ", 0) == 0; }
    std::vector<std::string> FilesOfFolder() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Path("")))
            if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
        // Directory entries come in no fixed order; sorting lets tests compare the whole list.
        std::sort(names.begin(), names.end());
        return names;
    }
    void SetPrefix(const char* prefix) {
        application_->GetPreferences().prefix.AssignNulTerminated(prefix);
    }
    TImageDocument& Reopen(const std::string& name) { return OpenDocument(name); }

    std::unique_ptr<TAAQueueBehavior> behavior_;
};

TEST(ResampledSizeTest, TakesTheRatioFirstAndTruncates) {
    struct Case {
        int16_t size;
        int32_t from;
        int32_t to;
        int16_t expected;
    };
    // Resolutions are 16.16 fixed-point numbers. The ratio keeps its fraction: 300 / 72 is 4.1666,
    // which makes 416 from 100, where a whole ratio of 4 would give 400. In the third row 7 * 0.5
    // = 3.5 is cut to 3.
    const Case cases[] = {
        {100, 72 << 16, 300 << 16, 416},  // 4.1666 x, truncated
        {100, 300 << 16, 300 << 16, 100},
        {7, 72 << 16, 36 << 16, 3},
        {100, 0, 300 << 16, 100},  // no resolution: the size stays
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResampledSize(c.size, c.from, c.to), c.expected) << c.size << " " << c.from;
}

TEST(OutputPathTest, ANameMustStayInsideTheFolder) {
    const RString255 folder("C:\\pictures\\");
    RString255 path("unchanged");
    MakeOutputPath(folder, RString255("x_a.bmp"), path);
    EXPECT_STREQ(path.GetBuffer(), "C:\\pictures\\x_a.bmp");
    const std::string longName(250, 'n');
    // The names with a backslash, a slash or a colon could lead out of the folder. The long one
    // fails by length: 12 characters of folder and 250 of name make 262, more than the string can
    // hold.
    for (const char* name : {"", ".", "..", "a\\b", "..\\b", "a/b", "c:b", longName.c_str()}) {
        RString255 refused("unchanged");
        std::optional<CaughtFailure> failure =
            CatchFailure([&] { MakeOutputPath(folder, RString255(name), refused); });
        ASSERT_TRUE(failure.has_value()) << name;
        EXPECT_EQ(failure->code, -36) << name;
        // The path is written only on success; a refused name leaves the caller's string
        // untouched.
        EXPECT_STREQ(refused.GetBuffer(), "unchanged") << name;
    }
}

TEST(OutputPathTest, TheDecoratedTitleIsCutTo31Characters) {
    struct Case {
        const char* prefix;
        const char* title;
        const char* suffix;
        const char* expected;
    };
    // In the last row 2 + 40 + 2 characters are cut to 31. The prefix and the first 29 characters
    // of the title remain, so the extension and the suffix are both lost.
    const Case cases[] = {
        {"x_", "a.bmp", "", "x_a.bmp"},
        {"", "a.bmp", "", "a.bmp"},
        {"x_", "abcdefghijklmnopqrstuvwxyz0123456789.bmp", "_y", "x_abcdefghijklmnopqrstuvwxyz012"},
    };
    for (const Case& c : cases) {
        RString255 title;
        DecorateTitle(RString255(c.prefix), RString255(c.title), RString255(c.suffix), title);
        EXPECT_STREQ(title.GetBuffer(), c.expected);
    }
}

TEST_F(JobTest, FormReadBackNamesTheWritingFormatAndItsType) {
    const PointerList& writers = behavior_->GetWritingFormats();
    ASSERT_GE(writers.Count(), 2);
    // The menu starts with the same-format item and a separator, so formats begin at item 3. The
    // list counts from 1, which makes item 3 the format At(1) and the last format item Count() +
    // 2.
    for (int16_t item = 3; item < writers.Count() + 3; ++item) {
        SaveSettings save;
        ReadFormatItem(item, writers, save);
        auto* format = static_cast<PlugInRecord*>(writers.At(item - 2));
        EXPECT_EQ(save.format, format) << item;
        EXPECT_EQ(save.outputType, TypeOf(*format)) << item;
        EXPECT_EQ(save.formatItem, item);
    }
    SaveSettings save;
    ReadFormatItem(3, writers, save);
    // Going back to item 1 must also clear the format chosen just before, not only the type.
    ReadFormatItem(1, writers, save);
    EXPECT_EQ(save.outputType, SaveSettings::kSameFormat);
    EXPECT_EQ(save.format, nullptr);
    // The separator and items past the formats change only the item.
    ReadFormatItem(3, writers, save);
    for (int16_t item : {int16_t{2}, static_cast<int16_t>(writers.Count() + 5)}) {
        SaveSettings kept = save;
        ReadFormatItem(item, writers, kept);
        EXPECT_EQ(kept.format, save.format) << item;
        EXPECT_EQ(kept.outputType, save.outputType) << item;
        EXPECT_EQ(kept.formatItem, item);
    }
}

// The filtered image is saved beside its source under the prefixed title; the source
// stays as it was.
TEST_F(JobTest, AFilterJobSavesThePrefixedOutputBesideTheSource) {
    // The original bytes are kept so that the source can be compared whole after the job.
    const std::vector<uint8_t> source = BitmapBytes(7, 5, Gradient);
    WriteFile("a.bmp", source);
    SetPrefix("x_");
    TAAQueueItem& job = AddJob("a.bmp");
    job.SetMode(TAAQueueItem::kFilter);
    job.GetFilterSettings().plugIn = Filter("Invert");
    Launch();
    EXPECT_TRUE(Done(job)) << Status(job);
    EXPECT_EQ(ReadFile("a.bmp"), source);
    // Comparing the complete listing also catches temporary files left behind by the save.
    EXPECT_EQ(FilesOfFolder(), (std::vector<std::string>{"a.bmp", "x_a.bmp"}));
    TImageDocument& output = Reopen("x_a.bmp");
    ASSERT_NE(output.GetImage(), nullptr);
    EXPECT_EQ(PixelAt(*output.GetImage(), 3, 2), Inverted(3, 2));
}

// A writing format gives the output its type, its extension and its bytes.
TEST_F(JobTest, AChosenFormatNamesTheOutputByItsType) {
    WriteFile("b.bmp", BitmapBytes(4, 3, Gradient));
    SetPrefix("x_");
    TAAQueueItem& job = AddJob("b.bmp");
    job.SetMode(TAAQueueItem::kFilter);
    job.GetFilterSettings().plugIn = Filter("Invert");
    PlugInRecord* png = Format("png");
    const PointerList& writers = behavior_->GetWritingFormats();
    // A position in the list plus 2 is the menu item, the reverse of the step that ReadFormatItem
    // takes.
    ReadFormatItem(static_cast<int16_t>(writers.IndexOf(png) + 2), writers, job.GetSaveSettings());
    Launch();
    EXPECT_TRUE(Done(job)) << Status(job);
    const std::vector<uint8_t> bytes = ReadFile("x_b.png");
    // A PNG file opens with an 8-byte signature that has P as its second byte. This shows that the
    // content changed along with the extension.
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(bytes[1], 'P');
    EXPECT_EQ(FilesOfFolder(), (std::vector<std::string>{"b.bmp", "x_b.png"}));
}

// Easy enhancing keeps a deep image's size; enhancing with resampling scales it by the
// ratio of the resolutions (the bitmap reads as 72 dpi).
TEST_F(JobTest, EnhancingModesGiveTheirSizes) {
    WriteFile("c.bmp", BitmapBytes(10, 6, Gradient));
    WriteFile("d.bmp", BitmapBytes(10, 6, Gradient));
    SetPrefix("x_");
    // No mode is set here because a new job starts in easy enhancing.
    TAAQueueItem& easy = AddJob("c.bmp");
    TAAQueueItem& enhance = AddJob("d.bmp");
    enhance.SetMode(TAAQueueItem::kEnhance);
    enhance.GetEnhanceSettings().resample = 1;
    enhance.GetEnhanceSettings().targetResolution = 100 << 16;
    Launch();
    EXPECT_TRUE(Done(easy)) << Status(easy);
    EXPECT_TRUE(Done(enhance)) << Status(enhance);
    TImageDocument& same = Reopen("x_c.bmp");
    EXPECT_EQ(same.GetImageWidth(), 10);
    EXPECT_EQ(same.GetImageHeight(), 6);
    TImageDocument& resampled = Reopen("x_d.bmp");
    // The height follows the same ratio: 6 x 1.3888 is 8.33, cut to 8.
    EXPECT_EQ(resampled.GetImageWidth(), 13);  // 10 x 1.3888, truncated
    EXPECT_EQ(resampled.GetImageHeight(), 8);
}

// An 8-bit image: easy enhancing resamples it to four times its 72 dpi, enhancing to the
// job's resolution; the filter keeps its size.
TEST_F(JobTest, ModesOnAnEightBitImage) {
    struct Case {
        const char* name;
        int32_t mode;
        int16_t width;
        int16_t height;
    };
    // The sizes come from 10 by 6: four times is 40 by 24, and 144 over 72 dpi doubles it to 20 by
    // 12.
    const Case cases[] = {{"g0.bmp", TAAQueueItem::kEasyEnhance, 40, 24},
                          {"g1.bmp", TAAQueueItem::kEnhance, 20, 12},
                          {"g2.bmp", TAAQueueItem::kFilter, 10, 6}};
    SetPrefix("x_");
    std::vector<TAAQueueItem*> jobs;
    for (const Case& c : cases) {
        WriteFile(c.name, GreyBitmapBytes(10, 6));
        TAAQueueItem& job = AddJob(c.name);
        job.SetMode(c.mode);
        // The same settings go to the three jobs, so the mode alone decides which of them count.
        // Easy enhancing ignores the 144 dpi, and the filter ignores the resampling altogether.
        job.GetEnhanceSettings().resample = 1;
        job.GetEnhanceSettings().targetResolution = 144 << 16;
        job.GetEnhanceSettings().targetDepth = 8;
        job.GetFilterSettings().plugIn = Filter("Invert");
        jobs.push_back(&job);
    }
    Launch();
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_TRUE(Done(*jobs[i])) << Status(*jobs[i]);
        TImageDocument& output = Reopen(std::string("x_") + cases[i].name);
        EXPECT_EQ(output.GetImageWidth(), cases[i].width) << cases[i].name;
        EXPECT_EQ(output.GetImageHeight(), cases[i].height) << cases[i].name;
        if (cases[i].mode != TAAQueueItem::kFilter) {
            EXPECT_EQ(output.GetImageDepth(), 8) << cases[i].name;
        }
    }
}

// A save into the source itself that fails half-way leaves the source and nothing else;
// a file that no format reads fails without an output. The queue goes on after both.
TEST_F(JobTest, FailedJobsLeaveTheSourcesAlone) {
    WriteFile("keep.rec", {'o', 'l', 'd'});
    WriteFile("note.txt", {'t', 'x', 't'});
    WriteFile("e.bmp", BitmapBytes(3, 3, Gradient));
    // Makes the format fail while it is writing, after the output has been started, which is when
    // a save into the source could destroy it.
    FailSelector(kFormatWriteContinue, -1);
    TAAQueueItem& same = AddJob("keep.rec");
    same.SetMode(TAAQueueItem::kFilter);
    same.GetFilterSettings().plugIn = Filter("Invert");
    TAAQueueItem& unread = AddJob("note.txt");
    // The order matters: the prefix is set after the first two jobs have been made, and only the
    // job made after it is expected to produce an x_ file.
    SetPrefix("x_");
    TAAQueueItem& last = AddJob("e.bmp");
    Launch();
    EXPECT_EQ(Status(same).rfind("Failed: ", 0), 0u) << Status(same);
    EXPECT_EQ(Status(unread).rfind("Failed: ", 0), 0u) << Status(unread);
    EXPECT_TRUE(Done(last)) << Status(last);
    EXPECT_EQ(ReadFile("keep.rec"), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(FilesOfFolder(),
              (std::vector<std::string>{"e.bmp", "keep.rec", "note.txt", "x_e.bmp"}));
    // Failed jobs have to close their documents as well.
    EXPECT_EQ(application_->GetDocuments().Count(), 0);
}

// Copied settings own their handles: the copy's filter runs after the original is gone.
TEST_F(JobTest, CopiedSettingsOutliveTheirSource) {
    WriteFile("f.bmp", BitmapBytes(3, 2, Gradient));
    SetPrefix("x_");
    // Made but not added to the queue, so that the test can delete it before the launch.
    auto* original = static_cast<TAAQueueItem*>(behavior_->MakeItem(Spec("f.bmp"), true));
    original->SetMode(TAAQueueItem::kFilter);
    original->GetFilterSettings().plugIn = Filter("Invert");
    original->SetFilterParameters(NewPlugInHandle(16));
    original->SetSaveOptions(NewPlugInHandle(8));
    TAAQueueItem& copy = AddJob("f.bmp");
    copy.CopySettingsFrom(*original);
    // Different handles show that the contents were duplicated. With shared ones, deleting the
    // original would take them away from the copy.
    EXPECT_NE(copy.GetFilterSettings().parameters, original->GetFilterSettings().parameters);
    EXPECT_NE(copy.GetSaveSettings().options, original->GetSaveSettings().options);
    EXPECT_EQ(GetPlugInHandleSize(copy.GetFilterSettings().parameters), 16);
    delete original;
    Launch();
    EXPECT_TRUE(Done(copy)) << Status(copy);
}

// The settings dialog driven through its controls' events by a script that stands in for
// the modal run.
class SettingsDialogTest : public JobTest {
protected:
    void TearDown() override {
        // The runner outlives a single test, so it is removed here; otherwise a later dialog would
        // run this test's script.
        SetTevSettingsRunner(nullptr);
        JobTest::TearDown();
    }
    using Script = uint32_t (*)(RWindow& dialog);
    void Edit(TAAQueueItem& job, Script script) {
        SetTevSettingsRunner(script);
        job.EditSettings();
    }
    static RView& Find(RView& root, const char (&id)[5]) {
        RView* view = root.FindSubview(FourCharCode(id));
        EXPECT_NE(view, nullptr) << id;
        return *view;
    }
    static RPlatformControl& Control(RView& root, const char (&id)[5]) {
        // The cast to a reference throws if the view is of another type, instead of yielding null.
        return dynamic_cast<RPlatformControl&>(Find(root, id));
    }
    static void Press(RView& root, const char (&id)[5], int32_t event) {
        RView& view = Find(root, id);
        view.DoEvent(event, &view, nullptr);
    }
    // Sets the value first and then sends the event, since the dialog reads the control when it
    // handles the event. The tests send 12 for the radio buttons, 11 for PRDE and FORM, 4 for
    // check boxes and 3 for the OPTI button.
    static void Set(RView& root, const char (&id)[5], int32_t value, int32_t event) {
        Control(root, id).SetValue(value, false);
        Press(root, id, event);
    }
    static void SetText(RView& root, const char (&id)[5], const char* text) {
        dynamic_cast<RStaticText&>(Find(root, id)).SetText(RString255(text), false);
    }
    // A click on a check box: it toggles to the state and tells the dialog.
    static void Check(RView& root, const char (&id)[5], bool on) {
        // The control is first put into the opposite state, so the toggle ends at the wanted one
        // whatever it held before: for on it is set to 0 and the click makes it 1.
        Control(root, id).SetValue(on ? 0 : 1, false);
        Press(root, id, 4);
    }
    static bool Shown(RView& root, const char (&id)[5]) { return Find(root, id).IsShownItself(); }
    static bool Dimmed(RView& root, const char (&id)[5]) { return Find(root, id).IsDimmed(); }
    // A script returns one of these as the item that ended the dialog. With kOk the controls are
    // read back into the job.
    static constexpr uint32_t kOk = 0x6F6B2020;
    static constexpr uint32_t kCancel = 0x636E636C;
};

TEST_F(SettingsDialogTest, EachRadioShowsItsPaneAndTheRulesDimTheControls) {
    TAAQueueItem& job = AddJob("a.bmp");
    Edit(job, [](RWindow& dialog) {
        EXPECT_TRUE(Shown(dialog, "EASV"));
        EXPECT_FALSE(Shown(dialog, "ENHV"));
        Set(dialog, "ENHB", 1, 12);
        EXPECT_TRUE(Shown(dialog, "ENHV"));
        EXPECT_FALSE(Shown(dialog, "EASV"));
        Set(dialog, "FILB", 1, 12);
        EXPECT_TRUE(Shown(dialog, "FILV"));
        EXPECT_FALSE(Shown(dialog, "ENHV"));
        Set(dialog, "EASB", 1, 12);
        EXPECT_TRUE(Shown(dialog, "EASV"));
        EXPECT_FALSE(Shown(dialog, "FILV"));
        // A new job: 32 bits, no resampling, adding colours.
        EXPECT_TRUE(Dimmed(dialog, "PRDP"));
        EXPECT_TRUE(Dimmed(dialog, "DITH"));
        EXPECT_FALSE(Dimmed(dialog, "RMLP"));
        // Value 4 stands for 8 bits, as the next test shows. The palette choices and dithering
        // become available there, and value 5 dims SYPL again.
        Set(dialog, "PRDE", 4, 11);
        EXPECT_FALSE(Dimmed(dialog, "ADPL"));
        EXPECT_FALSE(Dimmed(dialog, "SYPL"));
        EXPECT_FALSE(Dimmed(dialog, "DITH"));
        Set(dialog, "PRDE", 5, 11);
        EXPECT_TRUE(Dimmed(dialog, "SYPL"));
        Check(dialog, "ADDC", false);
        // With ADDC off and IDPI still off, the threshold has no use and is dimmed. Turning IDPI
        // on brings TRSH back although ADDC stays off, so either of the two keeps it available.
        EXPECT_TRUE(Dimmed(dialog, "RMLP"));
        EXPECT_TRUE(Dimmed(dialog, "TRST"));
        EXPECT_TRUE(Dimmed(dialog, "TRSH"));
        Check(dialog, "IDPI", true);
        EXPECT_FALSE(Dimmed(dialog, "PRDP"));
        EXPECT_FALSE(Dimmed(dialog, "TRSH"));
        return kCancel;
    });
    EXPECT_EQ(job.GetMode(), TAAQueueItem::kEasyEnhance);
}

TEST_F(SettingsDialogTest, OkReadsEveryControlBack) {
    TAAQueueItem& job = AddJob("a.bmp");
    Edit(job, [](RWindow& dialog) {
        Set(dialog, "ENHB", 1, 12);
        // Turned on before PRDP is filled in, because that field is dimmed without it. In the same
        // way PRDE goes to 4 before ADPL and SYPL are set.
        Check(dialog, "IDPI", true);
        Check(dialog, "ADDC", false);
        Check(dialog, "RMLP", true);
        Check(dialog, "NTSC", true);
        Set(dialog, "PRDE", 4, 11);
        Check(dialog, "DITH", false);
        Set(dialog, "ADPL", 0, 12);
        Set(dialog, "SYPL", 1, 12);
        SetText(dialog, "TRSH", "40");
        SetText(dialog, "PRDP", "150");
        Set(dialog, "FORM", 4, 11);
        return kOk;
    });
    const EnhanceSettings& settings = job.GetEnhanceSettings();
    EXPECT_EQ(job.GetMode(), TAAQueueItem::kEnhance);
    EXPECT_EQ(settings.resample, 1);
    EXPECT_EQ(settings.addColors, 0);
    EXPECT_EQ(settings.rmlp, 1);
    EXPECT_EQ(settings.ntsc, 1);
    EXPECT_EQ(settings.dither, 0);
    EXPECT_EQ(settings.systemPalette, 1);
    EXPECT_EQ(settings.targetDepth, 8);
    EXPECT_EQ(settings.threshold, 40);
    // The typed 150 is stored as a 16.16 fixed-point number.
    EXPECT_EQ(settings.targetResolution, 150 << 16);
    EXPECT_EQ(job.GetSaveSettings().formatItem, 4);
    // Menu item 4 is the second format, since the formats begin at item 3.
    EXPECT_EQ(job.GetSaveSettings().format, behavior_->GetWritingFormats().At(2));
    // The next dialog shows what the job holds.
    Edit(job, [](RWindow& dialog) {
        EXPECT_TRUE(Shown(dialog, "ENHV"));
        EXPECT_EQ(Control(dialog, "PRDE").GetValue(), 4);
        EXPECT_EQ(Control(dialog, "SYPL").GetValue(), 1);
        EXPECT_EQ(Control(dialog, "ADPL").GetValue(), 0);
        EXPECT_EQ(Control(dialog, "FORM").GetValue(), 4);
        return kCancel;
    });
}

// A double click in the filter list ends the dialog as OK does, with that filter; in
// filter mode its parameters are taken on the blank picture.
TEST_F(SettingsDialogTest, ADoubleClickInTheFilterListEndsTheDialog) {
    TAAQueueItem& job = AddJob("a.bmp");
    Edit(job, [](RWindow& dialog) {
        Set(dialog, "FILB", 1, 12);
        auto& list = dynamic_cast<TFilterListView&>(Find(dialog, "PLUG"));
        // The list counts from 1, and its first filter is selected when the job has none yet.
        EXPECT_EQ(list.GetFirstSelectedItem(), 1);
        REvent click(nullptr);
        click.clickCount = 2;
        list.MouseDown(LongPoint{}, &click, nullptr);
        // The script passes on whatever item the double click dismissed the dialog with. Had it
        // not acted as OK, the job would still be in its old mode below.
        return dialog.GetDialogBehavior()->GetDismissingItem();
    });
    EXPECT_EQ(job.GetMode(), TAAQueueItem::kFilter);
    EXPECT_EQ(job.GetFilterSettings().plugIn, application_->GetFilterPlugIns().At(1));
}

TEST_F(SettingsDialogTest, OptionsClearTheSavedOptionsOfAChosenFormat) {
    TAAQueueItem& job = AddJob("a.bmp");
    // The job takes over the handle.
    job.SetSaveOptions(NewPlugInHandle(8));
    Edit(job, [](RWindow& dialog) {
        // The format has not been changed in this dialog, so the options still fit it and are
        // kept.
        Press(dialog, "OPTI", 3);
        return kCancel;
    });
    EXPECT_NE(job.GetSaveSettings().options, nullptr) << "the same format keeps them";
    Edit(job, [](RWindow& dialog) {
        // After another format is chosen, OPTI drops the options saved for the previous one. The
        // script ends with cancel and they are gone all the same, so the button acts on the job at
        // once and does not wait for OK.
        Set(dialog, "FORM", 3, 11);
        Press(dialog, "OPTI", 3);
        return kCancel;
    });
    EXPECT_EQ(job.GetSaveSettings().options, nullptr);
}

}  // namespace
