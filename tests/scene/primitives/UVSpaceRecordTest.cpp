/*
 * Checks that a UV space record survives being written as a tagged text block and read back, and
 * being turned into the shading form and back. The helpers write a record to a memory stream, read
 * a block into a record that may already hold values, and compare records byte by byte.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/streams/RMemoryStream.h"
#include "scene/primitives/UVSpaceRecord.h"
#include "tests/support/foundation/FailureTestHelpers.h"
#include "tests/support/foundation/TaggedTextTestSupport.h"

namespace {

using test_support::TextSource;

// Every field distinct, with fractions that the five written decimals hold exactly.
UVSpaceInfo EveryFieldSet() {
    UVSpaceInfo info;
    info.id = 3;
    // Raw values are 65536 to the unit: -0x8000 is -0.5 and 0x4000 is 0.25.
    info.min = {-0x8000, 0x4000};
    info.max = {0x30000, 0x28000};
    info.wrapU = 1;
    info.flat = 1;
    info.uvOffset = {0x1000, -0x2000};
    info.uAxis = {0x10000, 0x800, -0x400};
    info.vAxis = {0x200, 0x20000, 0x100};
    info.origin = {-0x50000, 0x60000, 0x70000};
    // The same six numbers as the two axes, taken by coordinate: xUV pairs uAxis.x with vAxis.x,
    // 0x10000 and 0x200.
    info.xUV = {0x10000, 0x200};
    info.yUV = {0x800, 0x20000};
    info.zUV = {-0x400, 0x100};
    return info;
}

std::string WrittenBlock(const UVSpaceInfo& info) {
    RMemoryStream stream;
    WriteUVSpaceBlock(stream, info);
    return test_support::Written(stream);
}

// The block after its tag, read into the record.
int16_t ReadBlock(const std::string& block, UVSpaceInfo* info) {
    // The text starts at the first brace, so the block must hold one: substr throws when find
    // gives npos.
    TextSource source(block.substr(block.find('{')));
    return RaisedCode([&] { ReadUVSpaceBlock(source.stream(), info); });
}

bool SameBytes(const UVSpaceInfo& a, const UVSpaceInfo& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(UVSpaceRecordTest, ABlockReadBackKeepsEveryFieldAndWritesTheSameText) {
    const UVSpaceInfo info = EveryFieldSet();
    const std::string block = WrittenBlock(info);
    UVSpaceInfo read;
    ASSERT_EQ(ReadBlock(block, &read), 0) << block;
    EXPECT_TRUE(SameBytes(read, info)) << block;
    EXPECT_EQ(WrittenBlock(read), block);
    // The fields in their order.
    const char* tags[] = {"id",   "min",  "max",  "wrpu", "wrpv", "flat", "ofuv",
                          "prju", "prjv", "offs", "prjx", "prjy", "prjz"};
    size_t at = 0;
    for (const char* tag : tags) {
        // The search starts where the last tag was found, so a tag written too early is not found.
        const size_t found = block.find(std::string(tag) + " ", at);
        ASSERT_NE(found, std::string::npos) << tag << " in " << block;
        at = found;
    }
}

TEST(UVSpaceRecordTest, FieldsAbsentFromABlockKeepWhatTheRecordHeld) {
    // The unknown zzzz block must be skipped whole: its id 9 is not the record's, and its closing
    // brace does not end the outer block. Then max 2,0.5 gives 0x20000 and 0x8000, and id gives 7.
    const std::string block = "uvif {\r\n zzzz {\r\n id 9\r\n }\r\n max 2,0.5\r\n id 7\r\n}\r\n";
    struct Case {
        const char* name;
        UVSpaceInfo before;
    };
    const Case cases[] = {{"fresh", UVSpaceInfo{}}, {"filled", EveryFieldSet()}};
    for (const Case& c : cases) {
        UVSpaceInfo read = c.before;
        ASSERT_EQ(ReadBlock(block, &read), 0) << c.name;
        UVSpaceInfo expected = c.before;
        expected.id = 7;
        expected.max = {0x20000, 0x8000};
        EXPECT_TRUE(SameBytes(read, expected)) << c.name;
    }
}

TEST(UVSpaceRecordTest, ABlockCutShortFailsWithTheReadersCode) {
    std::string block = WrittenBlock(EveryFieldSet());
    // Cutting at prjv also loses the closing brace.
    block.resize(block.find("prjv"));
    UVSpaceInfo read;
    EXPECT_NE(ReadBlock(block, &read), 0);
}

TEST(UVSpaceRecordTest, ShadingSeesTheSameBytesAndGivesThemBackWhole) {
    const UVSpaceInfo info = EveryFieldSet();
    const ShadingUVInfo shading = ToShadingUVInfo(info);
    EXPECT_EQ(shading.uOrigin, info.min.x);
    // The extent is the maximum itself, 0x28000, not the distance from the minimum.
    EXPECT_EQ(shading.vExtent, info.max.y);
    EXPECT_EQ(shading.uWraps, 1);
    EXPECT_EQ(shading.linear, 1);
    EXPECT_EQ(shading.vOffset, info.uvOffset.y);
    EXPECT_EQ(shading.uCoefficients[2], info.uAxis.z);
    EXPECT_EQ(shading.vCoefficients[1], info.vAxis.y);
    EXPECT_TRUE(SameBytes(ToUVSpaceInfo(shading), info));
}

}  // namespace
