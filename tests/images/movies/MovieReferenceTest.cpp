/*
 * Tests the movie reference base class through a small kind of movie with fixed size and timing.
 * The fixture stores a six-byte file in a folder with a long name and opens a TestMovie on it. The
 * tests then put that movie through stepping, info texts, saving, writing and cloning. Fresh
 * TestMovies, which have no path yet, serve for colour tables, failed saves and reading back. The
 * opened counter shows whether an operation really went through SetPath.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/TaggedText.h"
#include "framework/dialogitems/RStaticText.h"
#include "images/movies/MovieReference.h"
#include "images/movies/MovieWriter.h"
#include "platform/files/Win32FileSpec.h"
#include "tests/support/images/ImageTestSupport.h"
#include "tests/support/images/StreamableText.h"

namespace {

// Frames of 100 ms from the start time. Opening a path needs the file to exist; the kind's
// own conversion gives nonsense before the start, which FrameNumberAt must not show.
class TestMovie final : public TMovieReference {
public:
    TMovieReference* NewOfSameKind() override { return new TestMovie; }
    void SetPath(const RString& path) override {
        RWinFileSpec file;
        file.SetPath(path.GetBuffer(), false);
        // Raising before the base call and the assignments leaves a failed movie with its old
        // path, size and count.
        if (!file.Exists()) return RaiseFailure(kFailFileNotFound, 0);
        TMovieReference::SetPath(path);
        width_ = 320;
        height_ = 240;
        depth_ = 24;
        frameRate_ = 10;
        startTime_ = 0;
        endTime_ = 1000;
        // Counts successful opens only, so a test can tell that reading or cloning opened the
        // file.
        ++opened;
    }
    int32_t GetSaveProgressTotal() override { return 1; }
    void ReadFrame(TTiledImage&, int32_t, bool) override {}
    void DrawFrame(RView&, int32_t) override {}
    // Frames count from 1. With the start at 200, time 450 gives 250 / 100 + 1 = 3, while -5000
    // gives -52 + 1 = -51.
    int32_t TimeToFrame(int32_t time) override { return (time - startTime_) / 100 + 1; }
    // The extra 3 ms make a converted time differ from the true start: with the start at 200,
    // frame 1 comes out as 203. The result still converts back to the same frame, as 403 gives 203
    // / 100 + 1 = 3.
    int32_t FrameToTime(int32_t frame) override { return startTime_ + (frame - 1) * 100 + 3; }

    // Moves the movie in time without opening it again; SetPath would put back 0 and 1000.
    void SetTimes(int32_t start, int32_t end) {
        startTime_ = start;
        endTime_ = end;
    }
    void SetDepth(int16_t depth) { depth_ = depth; }
    void SetColors(uint32_t* entries, int16_t count) { SetColorTable(entries, count); }

    int32_t opened = 0;
};

class MovieReferenceTest : public test_support::ImageTest {
protected:
    void SetUp() override {
        ImageTest::SetUp();
        ::mkdir(Path("a rather long folder name").c_str(), 0700);
        // The file must exist before SetPath, which otherwise raises kFailFileNotFound. The
        // relative path alone has 35 characters, more than the 30 that the NAME text may hold.
        Store("a rather long folder name/movie.tst", "frames");
        movie_.SetPath(RString255(Win("a rather long folder name/movie.tst").c_str()));
    }

    // A root view holding one static text per identifier.
    std::unique_ptr<RView> InfoTree() {
        // Builds the view tree that FillMovieInfo looks through; the fields are found by
        // identifier, not by position.
        auto root = std::make_unique<RView>();
        RView::InitFromValues(root.get(), nullptr, nullptr, {0, 0}, {200, 400}, 4, 4);
        for (const char* id : {"SIZE", "NAME", "DPTH", "DURA", "RATE", "ENDT", "STRT", "CURT"}) {
            auto* text = new RStaticText;
            RStaticText::InitStaticText(text, root.get(), {0, 0}, {20, 200}, 4, 4, -1, 0);
            uint32_t code = 0;
            std::memcpy(&code, id, 4);
            // The copy puts the first character in the lowest byte on a little-endian machine.
            // Swapping moves it to the top, so "SIZE" becomes 0x53495A45.
            text->SetIdentifier(__builtin_bswap32(code));
        }
        return root;
    }
    static std::string TextOf(RView& root, const char* id) {
        uint32_t code = 0;
        std::memcpy(&code, id, 4);
        RString255 text;
        // The identifier must be one that InfoTree put in the tree, because the found view is cast
        // and used directly.
        static_cast<RStaticText*>(root.FindSubview(__builtin_bswap32(code)))->GetText(&text);
        return text.GetBuffer();
    }

    TestMovie movie_;
};

TEST_F(MovieReferenceTest, StepsStayWithinTheMovieAndTheFirstFrameOwnsEverythingBeforeIt) {
    // A start other than 0 shows that frames are counted from the start time: 450 lies 250 ms into
    // the movie, in frame 3.
    movie_.SetTimes(200, 1200);
    EXPECT_EQ(movie_.FrameNumberAt(-5000), 1);  // the kind would say -51
    EXPECT_EQ(movie_.FrameNumberAt(200), 1);
    EXPECT_EQ(movie_.FrameNumberAt(450), 3);
    EXPECT_EQ(movie_.FrameStartTime(1), 200);  // not the kind's 203
    EXPECT_EQ(movie_.FrameStartTime(3), 403);
    // A step lands 1 ms after the converted frame time. From frame 3 the next is frame 4, at 200 +
    // 300 + 3 = 503, hence 504; backwards, frame 2 at 303 gives 304.
    EXPECT_EQ(movie_.StepTime(450, true), 504);
    EXPECT_EQ(movie_.StepTime(450, false), 304);
    // Time 1150 is in frame 10, and frame 11 would convert to 1203, beyond the end at 1200.
    EXPECT_EQ(movie_.StepTime(1150, true), 1200);  // past the last frame: the end time
    EXPECT_EQ(movie_.StepTime(250, false), 200);   // before frame 1: the start time
    EXPECT_EQ(movie_.StepTime(-10, false), 200);
}

TEST_F(MovieReferenceTest, InfoFillsTheTreeAndSkipsMissingFields) {
    std::unique_ptr<RView> tree = InfoTree();
    FillMovieInfo(movie_, *tree);
    EXPECT_EQ(TextOf(*tree, "SIZE"), "320 x 240");
    EXPECT_EQ(TextOf(*tree, "DPTH"), "Millions of colours");
    EXPECT_EQ(TextOf(*tree, "DURA"), "1.00 seconds");
    EXPECT_EQ(TextOf(*tree, "RATE"), "10 frames per second");
    EXPECT_EQ(TextOf(*tree, "STRT"), "1");
    EXPECT_EQ(TextOf(*tree, "ENDT"), "11");  // ten frames, the end time exclusive
    EXPECT_EQ(TextOf(*tree, "CURT"), "Current frame");
    const std::string name = TextOf(*tree, "NAME");
    // The full path is too long for the field, so dots replace part of it while the file name
    // stays readable.
    EXPECT_LE(name.size(), 30u);
    EXPECT_NE(name.find("..."), std::string::npos) << name;
    EXPECT_NE(name.find("movie.tst"), std::string::npos) << name;

    RView bare;
    RView::InitFromValues(&bare, nullptr, nullptr, {0, 0}, {10, 10}, 4, 4);
    FillMovieInfo(movie_, bare);  // no fields at all: nothing to do
}

// The depth is rounded up to a power of two before it is named: 3 counts as 4 bits, 9 as 16 and 24
// as 32. Depth 0 is named like 1.
TEST_F(MovieReferenceTest, DepthNamesFollowThePowerOfTwoThatHoldsTheDepth) {
    const struct {
        int16_t depth;
        const char* name;
    } cases[] = {{0, "Black and white"},
                 {1, "Black and white"},
                 {2, "4 greys"},
                 {3, "16 colours"},
                 {4, "16 colours"},
                 {8, "256 colours"},
                 {9, "Thousands of colours"},
                 {16, "Thousands of colours"},
                 {24, "Millions of colours"},
                 {32, "Millions of colours"}};
    // One tree serves for all the cases, so each fill must also replace the text left by the one
    // before.
    std::unique_ptr<RView> tree = InfoTree();
    for (const auto& c : cases) {
        movie_.SetDepth(c.depth);
        FillMovieInfo(movie_, *tree);
        EXPECT_EQ(TextOf(*tree, "DPTH"), c.name) << c.depth;
    }
}

// Covers the three states of a colour table: never set, which raises a failure; set to nothing,
// which gives a count of 0 and a null pointer; and set with entries, which hands out a copy.
TEST_F(MovieReferenceTest, ColorTablesAreUnknownEmptyOrCopied) {
    TestMovie fresh;
    uint32_t* entries = nullptr;
    int16_t count = 0;
    EXPECT_EQ(RaisedCode([&] { fresh.GetColorTable(&entries, &count); }), kFailGeneral);

    fresh.SetColors(nullptr, 0);
    fresh.GetColorTable(&entries, &count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(entries, nullptr);

    auto* table = static_cast<uint32_t*>(AllocateMemory(2 * sizeof(uint32_t)));
    table[0] = 0x00FF0000;
    table[1] = 0x000000FF;
    fresh.SetColors(table, 2);
    fresh.GetColorTable(&entries, &count);
    ASSERT_EQ(count, 2);
    // Both assertions end the test at once, so the entries below are not read from a shorter table
    // and FreeMemory never gets the table that was handed over.
    ASSERT_NE(entries, table);
    EXPECT_EQ(entries[0], 0x00FF0000u);
    EXPECT_EQ(entries[1], 0x000000FFu);
    // The caller owns the copy and frees it; the table given to SetColors is not freed here.
    FreeMemory(entries);
}

TEST_F(MovieReferenceTest, TheBaseSaveCopiesTheFileByteForByte) {
    RWinFileSpec target;
    target.SetPath(Win("copy.tst").c_str(), false);
    // TestMovie does not override SaveAs, so this runs the base's own copying.
    movie_.SaveAs(target, nullptr, false);
    EXPECT_EQ(Load("copy.tst"), "frames");

    TestMovie missing;  // "no full path" names no file
    EXPECT_NE(RaisedCode([&] { missing.SaveAs(target, nullptr, false); }), 0);
    // The failed save must leave the earlier copy as it was, neither emptied nor removed.
    EXPECT_EQ(Load("copy.tst"), "frames");
}

TEST_F(MovieReferenceTest, ThePathFieldOpensTheMovieAsItIsRead) {
    std::string text = test_support::WrittenText(movie_);
    EXPECT_NE(text.find("PATH"), std::string::npos) << text;

    TestMovie read;
    RMemoryStream stream(text.data(), static_cast<int32_t>(text.size()), RStream::kReadable);
    read.ReadAfterToken(stream);
    EXPECT_EQ(read.opened, 1);
    // The width is set in TestMovie::SetPath, so 320 shows that reading called the override and
    // did not merely store the path.
    EXPECT_EQ(read.GetWidth(), 320);

    // A path naming a missing file fails while reading, not later.
    std::string missing = text;
    // The new name is one character shorter, so the stream below takes its size from the changed
    // text. If the written text lacked the name, replace would throw.
    missing.replace(missing.find("movie.tst"), 9, "gone.tst");
    TestMovie failed;
    RMemoryStream again(missing.data(), static_cast<int32_t>(missing.size()), RStream::kReadable);
    EXPECT_EQ(RaisedCode([&] { failed.ReadAfterToken(again); }), kFailFileNotFound);
    // The file check comes before the counter, so a failed open is not counted.
    EXPECT_EQ(failed.opened, 0);
}

TEST_F(MovieReferenceTest, CloneOpensANewMovieOfTheKindOnTheSamePath) {
    std::unique_ptr<TMovieReference> copy(movie_.Clone());
    // The cast holds because NewOfSameKind returns a TestMovie. The copy's counter starts at 0, so
    // 1 means that cloning opened the path once more.
    EXPECT_EQ(static_cast<TestMovie*>(copy.get())->opened, 1);
    EXPECT_NE(copy->GetInstanceNumber(), movie_.GetInstanceNumber());
    RString255 path;
    copy->GetPath(path);
    EXPECT_EQ(std::string(path.GetBuffer()), Win("a rather long folder name/movie.tst"));
}

TEST_F(MovieReferenceTest, FileTypeCopiesTakeTheMovieKindAndOneOrAllExtensions) {
    FileTypeRecord source;
    source.SetTypeCode(FourCharCode("TMOV"));
    source.AddExtension(FourCharCode("TST "));
    source.AddExtension(FourCharCode("TSS "));
    FileTypeRecord all;
    // The source was given no document kind, so the movie kind checked below has to come from this
    // function.
    CopyMovieFileTypeRecord(source, all, true);
    EXPECT_EQ(all.CountExtensions(), 2);
    EXPECT_EQ(all.GetDocumentKind(), TMovieReference::kMovieDocumentKind);
    FileTypeRecord first;
    CopyMovieFileTypeRecord(source, first, false);
    EXPECT_EQ(first.CountExtensions(), 1);
    // With a single extension kept, number 1 of the copy must be number 1 of the source, "TST ",
    // and not the last one added.
    EXPECT_EQ(first.GetExtension(1), source.GetExtension(1));
    EXPECT_EQ(first.GetTypeCode(), source.GetTypeCode());
}

}  // namespace
