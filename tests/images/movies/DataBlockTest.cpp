/*
 * Checks that a data block survives being written as text and read back, and that malformed text
 * raises a failure without a large allocation. Most of the work goes through Read, which parses a
 * text and reports the failure code beside the block.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/failure/Failure.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/TaggedText.h"
#include "images/movies/DataBlock.h"
#include "tests/support/foundation/FailureTestHelpers.h"
#include "tests/support/images/StreamableText.h"

namespace {

// The block is returned even after a failure, so a test can see what it holds; the code is 0 when
// nothing was raised.
std::unique_ptr<TDataBlock> Read(std::string text, int16_t* code = nullptr) {
    auto block = std::make_unique<TDataBlock>();
    RMemoryStream stream(text.data(), static_cast<int32_t>(text.size()), RStream::kReadable);
    const int16_t raised = RaisedCode([&] { block->ReadAfterToken(stream); });
    if (code != nullptr) *code = raised;
    return block;
}

int CountOf(const std::string& text, const std::string& word) {
    int count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++count;
    return count;
}

TEST(DataBlockTest, BlocksReadBackByteForByteOverSeveralLines) {
    // The sizes sit around the 64 bytes that one line holds: 64 needs no 'MORE', 65 needs one and
    // 130 needs two.
    for (int32_t size : {0, 1, 64, 65, 130}) {
        TDataBlock block;
        block.Allocate(size);
        // The values repeat only after 256 bytes, so a lost or swapped line shows up.
        for (int32_t i = 0; i < size; ++i) block.GetBytes()[i] = static_cast<uint8_t>(i * 37 + 5);
        const std::string text = test_support::WrittenText(block);
        EXPECT_EQ(CountOf(text, "DATA"), size > 0 ? 1 : 0) << text;
        EXPECT_EQ(CountOf(text, "MORE"), size > 0 ? (size - 1) / 64 : 0) << text;
        std::unique_ptr<TDataBlock> back = Read(text);
        // The size is asserted first, since the comparison reads that many bytes from both blocks.
        ASSERT_EQ(back->GetSize(), size) << text;
        EXPECT_EQ(std::vector<uint8_t>(back->GetBytes(), back->GetBytes() + size),
                  std::vector<uint8_t>(block.GetBytes(), block.GetBytes() + size));
        std::unique_ptr<TDataBlock> copy(block.Clone());
        EXPECT_EQ(test_support::WrittenText(*copy), text);
    }
}

TEST(DataBlockTest, MalformedBlocksFailBeforeAnythingIsAllocated) {
    const struct {
        const char* text;
        int16_t code;
    } cases[] = {
        // A size far beyond what follows is refused before the allocation.
        {"BLOK {\n SIZE 2000000000\n DATA 00\n}\n", kFailIO},
        {"BLOK {\n SIZE -4\n}\n", kFailIO},
        {"BLOK {\n DATA 0102\n}\n", kFailIO},
        {"BLOK {\n SIZE 4\n DATA 01\n}\n", kFailIO},  // a short line, no 'MORE'
    };
    for (const auto& c : cases) {
        int16_t code = 0;
        std::unique_ptr<TDataBlock> block = Read(c.text, &code);
        EXPECT_EQ(code, c.code) << c.text;
        // The last case may allocate the 4 bytes it announces; a larger block would mean that a
        // bad size had been believed.
        EXPECT_LE(block->GetSize(), 4) << c.text;
    }
    // A well-formed block of the same shape must pass, which ties the failures above to their
    // contents.
    int16_t code = 0;
    std::unique_ptr<TDataBlock> ok = Read("BLOK {\n SIZE 2\n DATA 0A0B\n}\n", &code);
    EXPECT_EQ(code, 0);
    ASSERT_EQ(ok->GetSize(), 2);
    EXPECT_EQ(ok->GetBytes()[1], 0x0B);
}

}  // namespace
