/*
 * Checks how a TAnimRange chooses, keeps, stores and copies its movie writer. A WriterApplication
 * supplies two OptionsWriter prototypes, and a range finds them without being handed the
 * application, so Start has to run before the range is made. From there a writer code and an
 * options block in the range decide which prototype GetMovieWriter clones and what the clone is
 * given. The tests change that pair through SetMovieWriter, through parsed text and through
 * CopyFrom, then look at the writer that results.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/streams/RMemoryStream.h"
#include "images/app/ImageApplication.h"
#include "images/movies/DataBlock.h"
#include "images/movies/MovieWriter.h"
#include "platform/shell/RPlatformShell.h"
#include "scene/animation/AnimRange.h"
#include "tests/support/foundation/FailureTestHelpers.h"
#include "tests/support/images/StreamableText.h"

namespace {

constexpr uint32_t kFirstType = FourCharCode("MOVA");
constexpr uint32_t kSecondType = FourCharCode("MOVB");

using Bytes = std::vector<uint8_t>;

// A writer whose options are the bytes it was last given.
class OptionsWriter final : public TMovieWriter {
public:
    // Inside the initializer the name options means the parameter, which hides the member it is
    // moved into.
    OptionsWriter(uint32_t type, Bytes options) : options(std::move(options)) {
        fileType_.SetTypeCode(type);
    }
    TMovieWriter* Clone() override { return new OptionsWriter(fileType_.GetTypeCode(), options); }
    void WriteFrame(TTiledImage&, int32_t) override {}
    // Each call allocates a new block and the writer keeps no pointer to it, so a later change to
    // options cannot reach a block already handed out. Empty options give nullptr, not a block of
    // size zero.
    TDataBlock* GetOptions() override {
        if (options.empty()) return nullptr;
        auto* block = new TDataBlock;
        block->Allocate(static_cast<int32_t>(options.size()));
        std::memcpy(block->GetBytes(), options.data(), options.size());
        return block;
    }
    void SetOptions(const TDataBlock& block) override {
        options.assign(block.GetBytes(), block.GetBytes() + block.GetSize());
    }
    Bytes options;
};

Bytes BytesOf(const TDataBlock* block) {
    if (block == nullptr) return {};
    return Bytes(block->GetBytes(), block->GetBytes() + block->GetSize());
}

// The image layer's application with two movie writers and nothing else started; it owns
// its shell.
class WriterApplication final : public TImageApplication {
public:
    WriterApplication() : TImageApplication(new RPlatformShell(nullptr)) {
        movieWriters_.Append(new OptionsWriter(kFirstType, {1, 2, 3}));
        movieWriters_.Append(new OptionsWriter(kSecondType, {}));
    }
    // The index counts from 1: Writer(1) has kFirstType and bytes 1, 2, 3, and Writer(2) has
    // kSecondType and no options. The cast holds because the constructor appends nothing but
    // OptionsWriter objects.
    OptionsWriter* Writer(int32_t index) {
        return static_cast<OptionsWriter*>(movieWriters_.At(index));
    }
};

class AnimRangeWriter : public testing::Test {
protected:
    // Ranges are locals of the test bodies, so they are gone before the application is.
    void TearDown() override { application_.reset(); }
    WriterApplication& Start() {
        application_ = std::make_unique<WriterApplication>();
        // The layer's default type names neither writer: the first one is the default.
        EXPECT_EQ(application_->FindMovieWriterByType(TImageApplication::GetDefaultMovieType()),
                  nullptr);
        return *application_;
    }
    // Wraps the fields in a named, braced block and returns the failure code raised while parsing,
    // with 0 for none. The stream reads from text, which therefore has to outlive it.
    static int16_t Read(TAnimRange& range, const std::string& fields) {
        std::string text = "R {\r\n" + fields + "\r\n}\r\n";
        RMemoryStream stream(text.data(), static_cast<int32_t>(text.size()), RStream::kReadable);
        return RaisedCode([&] { range.ReadAfterToken(stream); });
    }

    std::unique_ptr<WriterApplication> application_;
};

TEST_F(AnimRangeWriter, WithoutAnImageApplicationThereIsNoWriter) {
    TAnimRange range;
    EXPECT_EQ(range.GetMovieWriterCode(), 0u);
    EXPECT_EQ(range.GetWriterOptions(), nullptr);
    EXPECT_EQ(range.GetMovieWriter(), nullptr);
}

TEST_F(AnimRangeWriter, ANewRangeTakesTheDefaultWriterAndACopyOfItsOptions) {
    WriterApplication& application = Start();
    TAnimRange range;
    EXPECT_EQ(range.GetMovieWriterCode(), kFirstType);
    EXPECT_EQ(BytesOf(range.GetWriterOptions()), (Bytes{1, 2, 3}));
    // The range's options are its own.
    application.Writer(1)->options = {9};
    EXPECT_EQ(BytesOf(range.GetWriterOptions()), (Bytes{1, 2, 3}));

    // The writer is a copy, given the range's options, and kept.
    TMovieWriter* writer = range.GetMovieWriter();
    ASSERT_NE(writer, nullptr);
    EXPECT_NE(writer, application.Writer(1));
    EXPECT_EQ(writer->GetFileType().GetTypeCode(), kFirstType);
    // The prototype holds 9 by now, so a plain clone would carry 9. Finding 1, 2, 3 shows that the
    // range's own options were set on the clone.
    EXPECT_EQ(static_cast<OptionsWriter*>(writer)->options, (Bytes{1, 2, 3}));
    EXPECT_EQ(range.GetMovieWriter(), writer);
}

TEST_F(AnimRangeWriter, StoredCodesAndOptionsChooseTheWriterFoundNext) {
    WriterApplication& application = Start();
    TAnimRange range;
    // Makes the range keep a writer of the first type, so the read below has something to replace.
    // Without this call a stale kept writer would go unnoticed.
    range.GetMovieWriter();
    // The code is stored as a signed decimal number and the data as hex digits: SIZE 2 with DATA
    // 0708 becomes the bytes 7 and 8.
    ASSERT_EQ(Read(range, "MOVW " + std::to_string(static_cast<int32_t>(kSecondType)) +
                              "\r\nWOPT {\r\nSIZE 2\r\nDATA 0708\r\n}"),
              0);
    TMovieWriter* writer = range.GetMovieWriter();
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(writer->GetFileType().GetTypeCode(), kSecondType);
    EXPECT_EQ(static_cast<OptionsWriter*>(writer)->options, (Bytes{7, 8}));

    // A writer without options leaves the range without; no writer has code 0.
    range.SetMovieWriter(application.Writer(2));
    EXPECT_EQ(range.GetWriterOptions(), nullptr);
    EXPECT_EQ(test_support::WrittenText(range).find("WOPT"), std::string::npos);
    range.SetMovieWriter(nullptr);
    EXPECT_EQ(range.GetMovieWriter(), nullptr);
    // A code that no writer has is still read without failure; only the lookup afterwards comes
    // back empty.
    ASSERT_EQ(Read(range, "MOVW 1"), 0);
    EXPECT_EQ(range.GetMovieWriter(), nullptr);
}

TEST_F(AnimRangeWriter, CopiesTakeTheRangeAndTheirOwnOptions) {
    Start();
    TAnimRange source;
    source.SetFrameRate(25);
    source.SetBeginTime(100);
    TAnimRange copy;
    // Gives the copy a different code and a kept writer, so that CopyFrom has to replace both.
    ASSERT_EQ(Read(copy, "MOVW " + std::to_string(static_cast<int32_t>(kSecondType))), 0);
    copy.GetMovieWriter();
    copy.CopyFrom(source);
    EXPECT_EQ(copy.GetBeginTime(), 100);
    // The source's end time was not set here, so 3600 is the value a new range starts with.
    EXPECT_EQ(copy.GetEndTime(), 3600);
    EXPECT_EQ(copy.GetFrameRate(), 25);
    EXPECT_EQ(copy.GetMovieWriterCode(), kFirstType);
    ASSERT_NE(copy.GetWriterOptions(), nullptr);
    // Equal bytes at different addresses: each range has its own block.
    EXPECT_NE(copy.GetWriterOptions(), source.GetWriterOptions());
    EXPECT_EQ(BytesOf(copy.GetWriterOptions()), (Bytes{1, 2, 3}));
    ASSERT_NE(copy.GetMovieWriter(), nullptr);
    EXPECT_EQ(copy.GetMovieWriter()->GetFileType().GetTypeCode(), kFirstType);
    source.SetMovieWriter(nullptr);
    // Copying from a range without options also has to drop the block the copy got from the first
    // CopyFrom.
    copy.CopyFrom(source);
    EXPECT_EQ(copy.GetWriterOptions(), nullptr);
}

}  // namespace
