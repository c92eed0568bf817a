/*
 * Exercises a list of named positions: sorted insertion, one-based access, deletion, copying and
 * the trip through tagged text. Written and Read turn a list into text and back, so the tests
 * compare bytes as well as names. Positions added in code are sorted, while positions read from
 * text keep the text's order.
 */
#include "scene/masters/NamedPositions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/failure/FailureCodes.h"
#include "tests/support/foundation/FailureTestHelpers.h"
#include "tests/support/foundation/TaggedTextTestSupport.h"

namespace {

// Derives all three coordinates from x, in 16.16 fixed point: 0x20000 gives (2, -4, 6). The scale
// of 1.5 and the hot point (1, 0, -0.5) make a mixed-up or lost field show.
std::unique_ptr<TNamedPosition> Position(const std::string& name, int32_t x) {
    RString31 text;
    text.AssignBytes(name.data(), static_cast<int32_t>(name.size()));
    TTransform transform;
    transform.SetPosition(FixedVector3{{x}, {-2 * x}, {3 * x}});
    transform.SetScale(FixedNumber{0x18000});
    transform.SetHotPoint(FixedVector3{{0x10000}, {0}, {-0x8000}});
    return std::make_unique<TNamedPosition>(text, transform);
}

std::vector<std::string> Names(const TNamedPositions& positions) {
    std::vector<std::string> names;
    RString31 name;
    for (int32_t i = 1; i <= positions.GetCount(); ++i) {
        positions.GetInd(i)->GetName(name);
        names.emplace_back(name.GetBuffer(), name.GetByteLength());
    }
    return names;
}

std::string Written(TNamedPositions& positions) {
    RMemoryStream stream;
    positions.WriteTo(stream);
    return test_support::Written(stream);
}

// The block after its tag, read into the positions; the failure's code, or 0.
int16_t Read(TNamedPositions& positions, const std::string& text) {
    test_support::TextSource source(text);
    return RaisedCode([&] { positions.ReadAfterToken(source.stream()); });
}

TEST(NamedPositionsTest, AddedPositionsGoInNameOrderIgnoringCase) {
    TNamedPositions positions;
    // Names equal but for case stay in the order they were added, so "top" comes before "Top"
    // here.
    for (const char* name : {"top", "Front", "side", "front", "Top"}) positions.Add(Position(name, 1));
    EXPECT_EQ(Names(positions),
              (std::vector<std::string>{"Front", "front", "side", "top", "Top"}));
    // Takes out the second entry, "front". Four remain, so 0 and 5 are both out of range and
    // change nothing.
    positions.Delete(2);
    positions.Delete(0);
    positions.Delete(5);
    EXPECT_EQ(Names(positions), (std::vector<std::string>{"Front", "side", "top", "Top"}));
}

TEST(NamedPositionsTest, WrittenReadAndWrittenAgainTheBytesAreTheSame) {
    TNamedPositions positions;
    positions.Add(Position("Zoom", 0x20000));
    positions.Add(Position("above", -0x48000));
    const std::string text = Written(positions);

    TNamedPositions read;
    ASSERT_EQ(Read(read, text), 0);
    EXPECT_EQ(Names(read), Names(positions));
    EXPECT_EQ(Written(read), text);
    // Equal text would not reveal a field that the writer drops, so the transform of "Zoom",
    // second after sorting, is compared directly.
    EXPECT_TRUE(read.GetInd(2)->GetTransform().IsEqual(positions.GetInd(2)->GetTransform()));

    TNamedPositions copy;
    copy.CopyFrom(read);
    // Deleting from the source after the copy shows that the two lists share no entries.
    read.Delete(1);
    EXPECT_EQ(Written(copy), text);
}

TEST(NamedPositionsTest, AFileGivesItsOwnOrderUnderAnyTag) {
    TNamedPositions positions;
    ASSERT_EQ(Read(positions, "CPos {\n"
                              " @@@@ {\n  nm \"zed\"\n  }\n"
                              " xyz1 {\n  nm \"Alpha\"\n  ma 0,1,0,2,-1,0,0,3,0,0,1,4,1,1,1,2\n  }\n"
                              " }\n"),
              0);
    EXPECT_EQ(Names(positions), (std::vector<std::string>{"zed", "Alpha"}));
    // The sixteen numbers are rows of four: the fourth column holds the position (2, 3, 4) and the
    // last number the scale, 2. The -1 that opens the second row becomes m[1][0].
    const TTransform& second = positions.GetInd(2)->GetTransform();
    EXPECT_EQ(second.GetScale().raw, 0x20000);
    EXPECT_EQ(second.GetPosition().z.raw, 0x40000);
    EXPECT_EQ(second.GetRotation().m[1][0].raw, -0x10000);
}

TEST(NamedPositionsTest, ABadMatrixFailsTheReadAndKeepsThePositionsBeforeIt) {
    const struct {
        const char* matrix;
        int16_t code;
    } cases[] = {
        {"1,0,0,0,0,1,0,0,0,0,1,0,1,1,1", kFailIO},
        {"1,0,0,0,0,1,0,0,0,0,1,0,1,1,1,0", kFailIO},
    };
    // The first matrix stops after fifteen numbers and the second has 0 as its sixteenth, the
    // scale. Both end the read, and "bad" does not join the list.
    for (const auto& c : cases) {
        TNamedPositions positions;
        EXPECT_EQ(Read(positions, std::string("CPos {\n @@@@ {\n  nm \"kept\"\n  }\n"
                                              " @@@@ {\n  nm \"bad\"\n  ma ") +
                                      c.matrix + "\n  }\n }\n"),
                  c.code)
            << c.matrix;
        EXPECT_EQ(Names(positions), (std::vector<std::string>{"kept"})) << c.matrix;
    }
}

TEST(NamedPositionsTest, NoPositionsWriteNothing) {
    TNamedPositions positions;
    EXPECT_EQ(Written(positions), "");
}

}  // namespace
