/*
 * Tests the writer base class through a subclass that notes its Begin and End calls as text. Begin
 * hands its arguments to the base, and Flush later repeats them from there, so the notes show the
 * order and the values of a flush. The other checks cover file types and what a channel capacity
 * allows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/files/FileTypes.h"
#include "foundation/text/RStreamable.h"
#include "images/movies/MovieReference.h"
#include "images/movies/MovieWriter.h"

namespace {

// Notes the calls the base's Flush makes.
class RecordingWriter final : public TMovieWriter {
public:
    // Sets the base's capacity and file type directly, as a format would; two extensions let a
    // test tell one from all.
    explicit RecordingWriter(int16_t channels) {
        channelCapacity_ = channels;
        fileType_.SetTypeCode(FourCharCode("TMOV"));
        fileType_.AddExtension(FourCharCode("TMV\0"));
        fileType_.AddExtension(FourCharCode("TMW\0"));
    }
    TMovieWriter* Clone() override { return new RecordingWriter(channelCapacity_); }
    void Begin(const RString& path, int16_t width, int16_t height, int16_t rate,
               bool resume) override {
        // The base must get the values too, since Flush takes the path, size and rate for its
        // second Begin from what was given here.
        TMovieWriter::Begin(path, width, height, rate, resume);
        calls.push_back(std::string("Begin ") + path.GetBuffer() + " " + std::to_string(width) +
                        "x" + std::to_string(height) + " " + std::to_string(rate) +
                        (resume ? " resume" : ""));
    }
    // Notes the call without passing it to the base, so the flag in the text is what Flush sent.
    void End(bool flag) override { calls.push_back(flag ? "End true" : "End false"); }
    void WriteFrame(TTiledImage&, int32_t) override {}
    TDataBlock* GetOptions() override { return nullptr; }
    void SetOptions(const TDataBlock&) override {}

    std::vector<std::string> calls;
};

TEST(MovieWriterTest, FlushEndsTheFileAndGoesOnWithWhatBeginWasGiven) {
    RecordingWriter writer(4);
    // Before any Begin the frame rate is 6.
    EXPECT_EQ(writer.GetFrameRate(), 6);
    writer.Begin(RString255("C:\\out.tmv"), 320, 240, 25, false);
    // A flush is End(false) followed by Begin with the same values and resume set, so writing goes
    // on in the same file.
    writer.Flush();
    EXPECT_EQ(writer.calls, (std::vector<std::string>{"Begin C:\\out.tmv 320x240 25", "End false",
                                                      "Begin C:\\out.tmv 320x240 25 resume"}));
    RString255 frame;
    // The base gives the movie's own path for frame 7, with no number added, as its frames share
    // one file.
    writer.GetFramePath(frame, 7);
    EXPECT_STREQ(frame.GetBuffer(), "C:\\out.tmv");

    FileTypeRecord first;
    writer.GetFileTypeRecord(first, false);
    EXPECT_EQ(first.CountExtensions(), 1);
    EXPECT_EQ(first.GetDocumentKind(), TMovieReference::kMovieDocumentKind);
}

// Colour needs three channels and alpha a fourth; 16 leaves room for extra channels, while exactly
// 4 does not.
TEST(MovieWriterTest, ChannelCapacityDecidesWhatTheFormatStores) {
    const struct {
        int16_t channels;
        bool color, alpha, extra;
    } cases[] = {{2, false, false, false},
                 {3, true, false, false},
                 {4, true, true, false},
                 {16, true, true, true}};
    for (const auto& c : cases) {
        RecordingWriter writer(c.channels);
        EXPECT_EQ(writer.StoresColor(), c.color) << c.channels;
        EXPECT_EQ(writer.StoresAlpha(), c.alpha) << c.channels;
        EXPECT_EQ(writer.StoresExtraChannels(), c.extra) << c.channels;
    }
}

}  // namespace
