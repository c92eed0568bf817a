/*
 * Checks that shapes written as tagged text read back the same, and what becomes of a shader that
 * an older format or the registry cannot supply. Written gives the text of a shape, and ReadBack
 * feeds it to a new shape of the same kind. SetUp registers the movie element and installs the
 * hook that makes the default element, on which the shader tests rely. The format version is a
 * global, so a test changes it just for a scope.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "components/ComponentRegistry.h"
#include "drawing2d/values/Transform2D.h"
#include "foundation/text/TaggedText.h"
#include "images/SharedImage.h"
#include "images/TileCache.h"
#include "scene/shading/PolygonShape.h"
#include "scene/shading/RegionShape.h"
#include "scene/shading/ShadingHooks.h"
#include "tests/scene/shading/ShapeTestSupport.h"

namespace {

using namespace shape_test;

constexpr uint32_t kMovieType = FourCharCode("smov");

class MovieElement : public TShElement {
public:
    MovieElement() : TShElement(kMovieType, 9909) {}
};

// Goes through the registry, so the constant element has to be registered there before the hook is
// called.
TShElement* NewDefaultElement() {
    return dynamic_cast<TShElement*>(
        GetComponentRegistry()->CreateInstance(kShaderFamily, kConstantElementType));
}

// Holds a global format version for a scope and puts the saved one back on leaving it, also when
// an exception ends the scope, so that later tests are not affected.
class FormatVersion {
public:
    explicit FormatVersion(int16_t version) : saved_(gTaggedTextVersion) {
        gTaggedTextVersion = version;
    }
    ~FormatVersion() { gTaggedTextVersion = saved_; }

private:
    int16_t saved_;
};

// The shape's block read back into a new shape of its kind.
template <typename Kind>
std::unique_ptr<TShadingShape> ReadBack(TShadingShape& shape) {
    auto copy = std::make_unique<Kind>();
    const std::string text = Written(shape);
    // The stream is given the characters of text, which therefore has to live until the reading is
    // done.
    RMemoryStream stream(text.c_str());
    copy->ReadAfterToken(stream);
    return copy;
}

class ShapeStreamTest : public ShadingTest {
protected:
    void SetUp() override {
        ShadingTest::SetUp();
        StartShading(false);
        registry_->RegisterBuiltInComponent(
            kShaderFamily, "Movie", kMovieType,
            []() -> TComponentInstance* { return new MovieElement; }, "", nullptr, 0);
        GetShadingHooks().newDefaultElement = NewDefaultElement;
    }
    void GiveShader(TShadingShape& shape, uint32_t type) {
        std::unique_ptr<TShElement> element(NewElement(type));
        shape.SetShader(element.get());
    }
    // A member, so that it outlives the mask made in a test body, which is set up with a plain
    // pointer to it.
    std::unique_ptr<TileCache> cache_ = std::make_unique<TileCache>(nullptr, "", 8, 8, 4096);
};

TEST_F(ShapeStreamTest, EveryKindReadsBackWhatItWrote) {
    struct Case {
        const char* name;
        const char* tag;
        std::function<std::unique_ptr<TShadingShape>()> make;
        std::unique_ptr<TShadingShape> (*readBack)(TShadingShape&);
    };
    const Case cases[] = {
        {"rectangle", "srct", [] { return std::make_unique<TRectShape>(); },
         ReadBack<TRectShape>},
        {"oval", "sovl", [] { return std::make_unique<TOvalShape>(); },
         ReadBack<TOvalShape>},
        {"polygon", "sply",
         [] {
             auto polygon = std::make_unique<TPolygonShape>();
             ReadFields(*polygon, "{ p2 { st 0,0 s1 2,0.5 s1 0.25,2 } }");
             return polygon;
         },
         ReadBack<TPolygonShape>},
        {"region", "srgn",
         [this] {
             auto region = std::make_unique<TRegionShape>();
             auto* mask = new TExpandableImage;
             // One tile of the size a read mask takes.
             mask->Setup(cache_.get(), 64, 64, {0xFFFF, 0xFFFF, 0xFFFF}, 8, 1);
             mask->MoveCursor(1, 1);
             mask->WritePixel8(77);
             region->SetMask(mask);
             return region;
         },
         ReadBack<TRegionShape>},
        {"primer", "sprm", [] { return std::make_unique<TPrimerShape>(); },
         ReadBack<TPrimerShape>},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TShadingShape> shape = c.make();
        shape->SetUVSpace(3);
        shape->SetOpacity(Fixed(0.5));
        shape->SetTransform(nullptr);
        GiveShader(*shape, kConstantElementType);
        const std::string text = Written(*shape);
        // Searching backwards from position 0 can match at the start alone, so this asks whether
        // the text begins with the tag.
        EXPECT_EQ(text.rfind(c.tag, 0), 0u) << text;
        // Space 3 is written as 3 * 4 = 12.
        EXPECT_NE(text.find("uvsp 12"), std::string::npos) << text;
        std::unique_ptr<TShadingShape> back = c.readBack(*shape);
        EXPECT_EQ(back->GetUVSpace(), 3);
        EXPECT_EQ(back->GetCoverage(), Fixed(0.5));
        ASSERT_NE(back->GetShader(), nullptr);
        EXPECT_EQ(back->GetShader()->GetElementType(), kConstantElementType);
        // Writing the copy again also compares what was not looked at above, such as a polygon's
        // points.
        EXPECT_EQ(Written(*back), text);
    }
}

TEST_F(ShapeStreamTest, TheTransformAndThePointsComeBack) {
    TPolygonShape polygon;
    ReadFields(polygon, "{ p2 { st 0,0 s1 2,0.5 s1 0.25,2 s1 0,0 } trns -1,0,0,1,2,0 }");
    std::unique_ptr<TShadingShape> read = ReadBack<TPolygonShape>(polygon);
    auto* back = static_cast<TPolygonShape*>(read.get());
    ASSERT_EQ(back->GetPointCount(), 4);
    EXPECT_EQ(back->GetPoint(3).x, Fixed(0.25));
    ExpectRect(back->GetPlacement(), Rect(0, 0, 2, 2));
    ASSERT_NE(back->GetTransform(), nullptr);
    EXPECT_EQ(back->GetTransform()->R11, -kFixedOne);
    EXPECT_TRUE(back->GetTransform()->isRo);
    ShadingPoint point;
    point.uvInfo.uExtent = point.uvInfo.vExtent = Fixed(4);
    // The transform takes u 1.5 back to 2 - 1.5 = 0.5. At v 0.5 the outline spans u 0.0625 to 2,
    // so the position is inside.
    EXPECT_TRUE(Covers(*back, point, UV(1.5, 0.5)));
}

TEST_F(ShapeStreamTest, OlderFilesGetTheDefaultElementInPlaceOfAMovie) {
    TRectShape shape;
    GiveShader(shape, kMovieType);
    std::string current = Written(shape);
    EXPECT_NE(current.find("smov"), std::string::npos);
    std::string older;
    {
        // Just the writing runs under version 3; the block ends before the text is read, so the
        // reading is done under the restored version.
        FormatVersion version(3);
        older = Written(shape);
    }
    EXPECT_EQ(older.find("smov"), std::string::npos) << older;
    // The replacement goes into the text; the shape itself keeps its movie element.
    EXPECT_EQ(shape.GetShader()->GetElementType(), kMovieType);
    std::unique_ptr<TRectShape> back = std::make_unique<TRectShape>();
    RMemoryStream stream(older.c_str());
    back->ReadAfterToken(stream);
    ASSERT_NE(back->GetShader(), nullptr);
    EXPECT_EQ(back->GetShader()->GetElementType(), kConstantElementType);
}

TEST_F(ShapeStreamTest, AShaderThatCannotBeMadeReadsAsTheDefault) {
    TRectShape shape;
    // The registry cannot make a zzzz element. The reader has to get past its whole block, or the
    // opac that follows would be lost.
    ReadFields(shape, "{ shdr { zzzz { } } opac 0.25 }");
    ASSERT_NE(shape.GetShader(), nullptr);
    EXPECT_EQ(shape.GetShader()->GetElementType(), kConstantElementType);
    EXPECT_EQ(shape.GetOpacity(), Fixed(0.25));
}

}  // namespace
