#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "foundation/text/RStreamable.h"
#include "tests/scene/shading/MappingTestSupport.h"
#include "tests/support/foundation/FailureTestHelpers.h"
#include "tests/support/foundation/TaggedTextTestSupport.h"
#include "tests/support/images/StreamableText.h"

namespace {

using namespace mapping_test;
using M = TShadingDomainMapping;

// The mapping inside a block of its own, as the domain will hold it.
class MappingBlock : public RStreamable {
public:
    void WriteFields(RStream& stream) override { mapping.WriteMappingFields(stream); }
    void ReadTag(uint32_t tag, RStream& stream) override {
        if (!mapping.ReadMappingTag(tag, stream)) RStreamable::ReadTag(tag, stream);
    }
    TShadingDomainMapping mapping;
};

MappingBlock ReadBlock(const std::string& text) {
    MappingBlock block;
    test_support::TextSource source(text);
    EXPECT_EQ(RaisedCode([&] { block.ReadAfterToken(source.stream()); }), 0) << text;
    return block;
}

bool Has(const std::string& text, const char* tag) {
    return text.find(tag) != std::string::npos;
}

TEST(DomainMappingText, EachFieldIsWrittenOnlyWhereItMeansSomethingAndReadsBack) {
    const struct {
        int32_t kind;
        int32_t facesOrAxis;
        bool faces;
        bool boxFlag;
        bool orientation;
    } cases[] = {
        {M::kUnset, 4, true, false, false},       {M::kObjectUV, 4, false, false, false},
        {M::kBox, 1 | 8 | 32, true, true, false}, {M::kBox, 64, true, true, true},
        {M::kCylindrical, 2, true, false, false}, {M::kSpherical, 64, true, false, true},
    };
    const FixedMatrix3 turn = QuarterTurnAboutZ();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.kind << " " << c.facesOrAxis);
        MappingBlock block;
        block.mapping.SetMapping(c.kind, c.facesOrAxis);
        block.mapping.SetBoxFlag(0);
        block.mapping.SetOrientation(&turn);
        const std::string text = test_support::WrittenText(block);
        EXPECT_TRUE(Has(text, "mapk"));
        EXPECT_EQ(Has(text, "mapd"), c.faces);
        EXPECT_EQ(Has(text, "mapn"), c.boxFlag);
        EXPECT_EQ(Has(text, "mapt"), c.orientation);

        const MappingBlock read = ReadBlock(text);
        EXPECT_EQ(read.mapping.GetMappingKind(), c.kind);
        EXPECT_EQ(read.mapping.GetFacesOrAxis(), c.faces ? c.facesOrAxis : 4);
        EXPECT_EQ(read.mapping.GetBoxFlag(), c.boxFlag ? 0 : 1);
        FixedMatrix3 orientation;
        read.mapping.GetOrientation(&orientation);
        EXPECT_EQ(orientation.Equal(&turn), c.orientation);
    }
}

// The orientation read is normalised column by column and its inverse comes with it: the
// line for the free-orientation face comes out turned back.
TEST(DomainMappingText, AReadOrientationIsNormalisedAndInverted) {
    MappingBlock block =
        ReadBlock("mapb {\r\nmapk 1\r\nmapd 64\r\nmapt 0,-3,0,2,0,0,0,0,0.5\r\n}\r\n");
    FixedMatrix3 orientation;
    block.mapping.GetOrientation(&orientation);
    const FixedMatrix3 turn = QuarterTurnAboutZ();
    EXPECT_TRUE(orientation.Equal(&turn));
    const FixedBBox3 cube = Box(Point(-2, -2, -2), Point(2, 2, 2));
    block.mapping.SetMappingBox(&cube);
    FixedVector3 origin{};
    FixedVector3 inner{};
    // (1, 3) lies at (1, 1) from the minimum, (-1, -1) in the turned frame, which turns
    // back to (-1, 1).
    block.mapping.MapUVToRay(Fx(1), Fx(3), &origin, &inner);
    ExpectDirection(inner, Point(-1, 1, 0), "inner point");
}

// Values the mappings do not know are kept as read: an unknown kind maps like no mapping,
// unknown faces allow no face, an unknown axis is the free orientation, and a singular
// orientation maps everything to one point. Nothing fails but the UV space of no mapping.
TEST(DomainMappingText, UnknownKindsAndFacesReadAndMapSafely) {
    const struct {
        const char* text;
        int32_t uvSpace;
        double u;
        int16_t uvSpaceFailure;
    } cases[] = {
        {"mapb {\r\nmapk 9\r\nmapd 4\r\n}\r\n", 7, 0, -1},
        {"mapb {\r\nmapk 1\r\nmapd 4096\r\nmapn 1\r\n}\r\n", 0, -32767, 0},
        {"mapb {\r\nmapk 2\r\nmapd -7\r\n}\r\n", 0, 0.35242, 0},
        {"mapb {\r\nmapk 3\r\nmapd 64\r\nmapt 0,0,0,0,0,0,0,0,0\r\n}\r\n", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        MappingBlock block = ReadBlock(c.text);
        const FixedBBox3 box = Box(Point(0, 0, 0), Point(0, 0, 0));
        block.mapping.SetMappingBox(&box);
        const Mapped m = MapAt(block.mapping, Point(1, 2, 3));
        EXPECT_EQ(m.hit.uvSpace, c.uvSpace);
        ExpectNear(m.hit.u, c.u, 0.0002, "u");
        ShadingUVInfo info;
        EXPECT_EQ(RaisedCode([&] { block.mapping.GetUVSpace(&info); }), c.uvSpaceFailure);
        FixedVector3 origin{};
        FixedVector3 inner{};
        block.mapping.MapUVToRay(m.hit.u, m.hit.v, &origin, &inner);
    }
}

}  // namespace
