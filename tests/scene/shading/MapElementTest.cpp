/*
 * Tests the shading elements that take their colour or value from an image map or a movie map. The
 * main fixture starts shading and the scene maps, then builds elements over a map of one white and
 * one red pixel, so that a sampled colour tells which pixel was met. Points are sampled through a
 * map rectangle set by hand, either on the element alone or on a composite holding it. Elements
 * are also written to text and read back through the global file reference table, which has to be
 * opened and closed around each pass. A second fixture, working on picture files, checks elements
 * that share one movie map.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "components/ComponentBlocks.h"
#include "foundation/failure/Failure.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/TaggedText.h"
#include "scene/files/FileRefTable.h"
#include "scene/maps/MapStartup.h"
#include "scene/maps/MovieMap.h"
#include "scene/shading/ShComposite.h"
#include "scene/shading/ShMap.h"
#include "scene/shading/ShadingHooks.h"
#include "tests/images/movies/ImageSequenceTestSupport.h"
#include "tests/scene/maps/ColourMovie.h"
#include "tests/scene/shading/ComplexTestSupport.h"

namespace {

constexpr uint32_t kWhitePixel = 0xFFFFFF;
constexpr uint32_t kRedPixel = 0xFF0000;
// The two pixels of the test map, left and right.
constexpr double kLeft = 0;
constexpr double kRight = 0.75;
// Half way between their centres: a mix of both when interpolated.
constexpr double kBetween = 0.25;

// The second argument serves for both green and blue: (0xFF00, 0) is red, and two equal values
// give a grey.
ColorValue Rgb16(uint16_t component, uint16_t others) {
    ColorValue color;
    color.SetRGB16(component, others, others);
    return color;
}

// A pixel byte of 0xFF is expected back as 0xFF00, the byte in the high half and zero below it.
const ColorValue kWhite = Rgb16(0xFF00, 0xFF00);
const ColorValue kRed = Rgb16(0xFF00, 0);

// A right edge of 0 gives a rectangle without extent, which the tests use for a point the map does
// not cover.
void SetMapRect(ShadingPoint& point, double right) {
    point.shape.mapRect.left = point.shape.mapRect.top = 0;
    point.shape.mapRect.right = Fixed(right);
    point.shape.mapRect.bottom = kFixedOne;
}

// The stream must stand at the end of what was written, since its position is taken as the length
// of the text.
std::string TextOf(RMemoryStream& stream) {
    std::string text(static_cast<size_t>(stream.GetPosition()), '\0');
    stream.SetPosition(0, RStream::kFromStart);
    stream.Read(text.data(), static_cast<int32_t>(text.size()));
    return text;
}

// The colour at (u, 0.5) of a map rectangle of the unit square.
ColorValue ColorAt(TShElement& element, double u, FixedNumber* coverage = nullptr) {
    ShadingPoint point;
    SetMapRect(point, 1);
    point.hit.u = Fixed(u);
    // An element that writes nothing leaves this colour as constructed, so the result only means
    // something when the element has a map with a picture.
    ColorValue color;
    element.GetColor(&color, &point.request, &point.shape);
    if (coverage != nullptr) *coverage = point.shape.coverage;
    return color;
}

class MapElementTest : public ComplexTest {
protected:
    // The base fixture comes up first, then shading, then the scene maps; TearDown stops the scene
    // maps before the base fixture goes down.
    void SetUp() override {
        ComplexTest::SetUp();
        StartShading(true);
        StartSceneMaps();
    }
    void TearDown() override {
        StopSceneMaps();
        ComplexTest::TearDown();
    }

    // A map of two pixels in a row: white, then red.
    static TImageMap* NewTwoPixelMap() {
        // The map is returned without a user. The element that takes it through SetMap becomes its
        // first one, and the map goes with its last user, so a test that needs it for longer must
        // add a user itself.
        auto* map = new TImageMap;
        map->Allocate(2, 1, 32);
        // WritePixel32 writes at the cursor, so the cursor is put on the column before each pixel.
        map->MoveCursor(0, 0);
        map->WritePixel32(kWhitePixel);
        map->MoveCursor(1, 0);
        map->WritePixel32(kRedPixel);
        return map;
    }
    // Not interpolated: each point shows one pixel.
    std::unique_ptr<TShMap> NewMapElement(TImageMap* map) {
        auto element = Make<TShMap>(TShMap::kElementType);
        // The map may be null: ParametersByTag starts that way and sets the map by tag afterwards.
        element->SetMap(map);
        element->GetParams().interpolate = 0;
        return element;
    }
    std::unique_ptr<TShMovieMap> NewMovieElement(TMovieMap* map) {
        auto element = Make<TShMovieMap>(TShMovieMap::kElementType);
        element->SetMap(map);
        return element;
    }
    static TMovieMap* NewMovieMap() {
        auto* map = new TMovieMap;
        // The new movie is handed over to the map; nothing here keeps a pointer to it.
        map->SetMovie(new ColourMovie);
        return map;
    }
    // The table of the file, then the element's block (also given alone).
    static std::string WrittenWithTable(TShElement* element, std::string* body) {
        TFileRefTable& table = GetFileRefTable();
        // The block is written before the table, although it follows the table in the result, so
        // that the table can take in the map the block refers to.
        RMemoryStream bodyStream;
        table.BeginWrite(bodyStream, FileName());
        WriteComponentBlock(element, bodyStream);
        RMemoryStream tableStream;
        // Writing was begun on the body stream only, so the second stream has to be joined to its
        // context before the table goes into it.
        TFileRefTable::ShareContext(bodyStream, tableStream);
        table.WriteTable(tableStream);
        table.EndWrite(bodyStream, false);
        *body = TextOf(bodyStream);
        return TextOf(tableStream) + *body;
    }
    // The element of the text (after its table, when it has one): the failure's code, or 0.
    static int16_t ReadWithTable(const std::string& text, bool withTable,
                                 std::unique_ptr<TShElement>* element) {
        // The stream wants a pointer to non-const characters, but it is opened as readable only,
        // so the caller's text stays as it is.
        RMemoryStream stream(const_cast<char*>(text.data()), static_cast<int32_t>(text.size()),
                             RStream::kReadable);
        TFileRefTable& table = GetFileRefTable();
        table.BeginRead(stream, FileName());
        // The failure is caught here so that EndRead below also runs after a failed read. The
        // table is global, and a read left open would reach into the next test.
        const std::optional<CaughtFailure> failure = CatchFailure([&] {
            char token[TaggedText::kTokenBufferSize];
            // The token in front of the table must be consumed before ReadTable goes on from
            // there. Text without a table has to skip this step, or the first token of the block
            // itself would be lost.
            if (withTable && TaggedText::ReadToken(stream, token, false) == 0)
                table.ReadTable(stream);
            element->reset(dynamic_cast<TShElement*>(ReadComponentBlock(stream, 0, 0)));
        });
        table.EndRead(stream, false);
        return failure ? failure->code : 0;
    }
    // Writing and reading pass the same name to the table.
    static RString255 FileName() {
        RString255 name;
        name.AssignNulTerminated("C:\\scenes\\a.scn");
        return name;
    }
};

// The element lies in slot 1 of a composite whose colour channel already holds a green. Where the
// element does not cover the point, that green must come through unchanged.
TEST_F(MapElementTest, KeyedAndUncoveredPointsLeaveTheLayerBelow) {
    const ColorValue below = Rgb(0, 1, 0);
    struct Case {
        const char* name;
        bool transparentWhite;
        bool withPicture;
        double u;
        double mapRight;
        ColorValue expected;
    };
    // At u 0.25 an interpolated reading would mix white with red and so miss the key. The result
    // is the colour below because a keyed map is read pixel by pixel: 0.25 of two pixels is 0.5,
    // which lies in the left, white one.
    const Case cases[] = {
        {"a pixel", false, true, kRight, 1, kRed},
        {"white without the key", false, true, kLeft, 1, kWhite},
        {"the key colour, met without interpolation", true, true, kBetween, 1, below},
        {"another colour with the key", true, true, kRight, 1, kRed},
        {"a map rectangle of no extent", false, true, kRight, 0, below},
        {"a map without a picture", false, false, kRight, 1, below},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto composite = Make<TShComposite>(TShComposite::kElementType);
        auto* element = static_cast<TShMap*>(NewElement(TShMap::kElementType));
        element->SetMap(c.withPicture ? NewTwoPixelMap() : new TImageMap);
        element->SetTransparentWhite(c.transparentWhite);
        Put(*composite, 1, element);
        ShadingFlags flags;
        composite->GetShadingFlags(&flags);
        // Only the white key asks for blending; a missing picture or an empty rectangle does not,
        // though both also leave the colour below.
        EXPECT_EQ(composite->NeedsBlend(), c.transparentWhite);
        ShadingPoint point;
        SetMapRect(point, c.mapRight);
        point.hit.u = Fixed(c.u);
        point.channels.color = below;
        composite->DoShade(&point.request, &point.shape);
        ExpectColor(point.channels.color, c.expected);
    }
}

// With no map at all, both results keep what the caller put in and the coverage stays at one, so
// the caller's presets stand.
TEST_F(MapElementTest, WithoutAMapNothingIsWritten) {
    auto element = Make<TShMap>(TShMap::kElementType);
    const ColorValue untouched = Rgb(0.5, 0.5, 0.5);
    ShadingPoint point;
    ColorValue color = untouched;
    FixedNumber value = Fixed(0.5);
    element->GetColor(&color, &point.request, &point.shape);
    element->GetValue(&value, &point.request, &point.shape);
    ExpectColor(color, untouched);
    EXPECT_EQ(value.raw, Fixed(0.5).raw);
    EXPECT_EQ(point.shape.coverage.raw, kFixedOne.raw);
}

TEST_F(MapElementTest, ValuesAreTheMapsAndLeaveTheCoverage) {
    auto element = NewMapElement(NewTwoPixelMap());
    ShadingPoint point;
    // The same empty rectangle lets the colour below through in a composite, but GetValue neither
    // writes the value nor lowers the coverage.
    SetMapRect(point, 0);
    FixedNumber value = Fixed(0.5);
    element->GetValue(&value, &point.request, &point.shape);
    EXPECT_EQ(value.raw, Fixed(0.5).raw) << "no extent: no value";
    EXPECT_EQ(point.shape.coverage.raw, kFixedOne.raw);
    SetMapRect(point, 1);
    FixedNumber white;
    FixedNumber red;
    point.hit.u = Fixed(kLeft);
    element->GetValue(&white, &point.request, &point.shape);
    point.hit.u = Fixed(kRight);
    element->GetValue(&red, &point.request, &point.shape);
    // Only the order of the two values is checked, not their size.
    EXPECT_LT(white.raw, red.raw) << "the darker pixel has the higher value";
}

TEST_F(MapElementTest, ParametersByTag) {
    auto element = NewMapElement(nullptr);
    TImageMap* map = NewTwoPixelMap();
    // Both tags reach the same map. The second round sets the map the element already has, which
    // must neither delete it nor count it twice, and reading it back by tag adds no user either.
    for (uint32_t tag : {FourCharCode("CMap"), FourCharCode("cmap")}) {
        EXPECT_TRUE(element->SetParameter(tag, &map));
        TImageMap* read = nullptr;
        EXPECT_TRUE(element->GetParameter(tag, &read));
        EXPECT_EQ(read, map);
        EXPECT_EQ(map->GetUserCount(), 1);
    }
    // The flip exchanges the two pixels, so red appears at the left.
    const uint8_t on = 1;
    EXPECT_TRUE(element->SetParameter(FourCharCode("flph"), &on));
    ExpectColor(ColorAt(*element, kLeft), kRed);
    // The flip is taken back first: on a single row the half turn also exchanges the pixels, and
    // the two together would cancel out.
    const uint8_t off = 0;
    EXPECT_TRUE(element->SetParameter(FourCharCode("flph"), &off));
    const int16_t halfTurn = 2;
    EXPECT_TRUE(element->SetParameter(FourCharCode("ndeg"), &halfTurn));
    ExpectColor(ColorAt(*element, kLeft), kRed);
    // With a single row of pixels a vertical flip changes no colour, so it can stay on while white
    // is still expected at the right after the half turn.
    EXPECT_TRUE(element->SetParameter(FourCharCode("flpv"), &on));
    // Brightness travels as the raw 16.16 number. The expected 0x7F00 is the pixel byte 0xFF
    // halved and cut to 0x7F, then put in the high half; halving 0xFF00 itself would give 0x7F80.
    const int32_t half = kFixedHalf.raw;
    EXPECT_TRUE(element->SetParameter(FourCharCode("brit"), &half));
    ExpectColor(ColorAt(*element, kRight), Rgb16(0x7F00, 0x7F00));

    // The settings made by tag are read back twice, from the parameter block and by tag, to show
    // that both reach the same fields.
    TMapParams& params = element->GetParams();
    EXPECT_EQ(params.rotation, 2);
    EXPECT_EQ(params.flipVertical, 1);
    int16_t rotation = 0;
    uint8_t flip = 0;
    int32_t brightness = 0;
    EXPECT_TRUE(element->GetParameter(FourCharCode("ndeg"), &rotation));
    EXPECT_TRUE(element->GetParameter(FourCharCode("flpv"), &flip));
    EXPECT_TRUE(element->GetParameter(FourCharCode("brit"), &brightness));
    EXPECT_EQ(rotation, 2);
    EXPECT_EQ(flip, 1);
    EXPECT_EQ(brightness, half);
    EXPECT_FALSE(element->GetParameter(FourCharCode("colr"), &brightness));

    // Setting null by tag drops the element's use of the map. That was its only user, so the local
    // pointer map must not be used after this call.
    TImageMap* none = nullptr;
    EXPECT_TRUE(element->SetParameter(FourCharCode("CMap"), &none));
    EXPECT_EQ(element->GetMap(), nullptr) << "the map went with its last user";
}

TEST_F(MapElementTest, CopiesShareTheMapAndCompareHowItIsLaid) {
    auto element = NewMapElement(NewTwoPixelMap());
    element->SetTransparentWhite(true);
    TImageMap* map = element->GetMap();
    {
        std::unique_ptr<TShElement> copy(element->CloneWithMode(0));
        auto& copied = dynamic_cast<TShMap&>(*copy);
        EXPECT_EQ(copied.GetMap(), map);
        EXPECT_EQ(map->GetUserCount(), 2);
        EXPECT_TRUE(copied.NeedsBlend());
        EXPECT_TRUE(copy->IsEqualTo(element.get()));
        copied.GetParams().rotation = 1;
        EXPECT_FALSE(copy->IsEqualTo(element.get()));
        // The rotation goes back to 0 so that brightness is the only difference left for the next
        // comparison.
        copied.GetParams().rotation = 0;
        copied.GetParams().brightness = kFixedHalf;
        EXPECT_TRUE(copy->IsEqualTo(element.get())) << "brightness does not lay the map";
        copied.SetTransparentWhite(false);
        EXPECT_FALSE(copy->IsEqualTo(element.get()));
    }
    // The copy has gone at the end of its block and has given up its use of the map.
    EXPECT_EQ(map->GetUserCount(), 1);
    // The pixels and settings are the same as the first element's, so inequality here shows that
    // maps are compared by identity and not by content.
    auto other = NewMapElement(NewTwoPixelMap());
    other->SetTransparentWhite(true);
    EXPECT_FALSE(other->IsEqualTo(element.get())) << "another map object";
}

TEST_F(MapElementTest, FlagsAndTests) {
    auto element = NewMapElement(NewTwoPixelMap());
    ShadingFlags flags;
    // The flag is set beforehand, so a 0 afterwards proves that the element cleared it.
    flags.constant = 1;
    element->GetShadingFlags(&flags);
    EXPECT_EQ(flags.constant, 0);
    EXPECT_EQ(flags.needsUV, 1);
    EXPECT_TRUE(element->DependsOnShElem());
    EXPECT_TRUE(element->TestElement(NewConstant(Rgb(1, 1, 1))));
    EXPECT_FALSE(element->TestElement(element.get()));
    for (int32_t kind : {1, 4}) {
        element->SetDataKind(kind);
        EXPECT_TRUE(element->IsValueOrVector()) << kind;
    }
    element->SetDataKind(2);
    EXPECT_FALSE(element->IsValueOrVector());
}

TEST_F(MapElementTest, OpeningWithoutAMapPaintsANewOneInTheSourceColour) {
    // Static, because the hook below captures nothing and could not reach an ordinary local
    // variable.
    static TImageMap* opened = nullptr;
    // The canvas size serves for both sides of the new map, hence the 4 by 4 pixels expected
    // below.
    GetShadingHooks().paintCanvasSize = [] { return 4; };
    GetShadingHooks().openMapEditor = [](RObject*, TImageMap* map, int32_t) { opened = map; };
    auto element = Make<TShMap>(TShMap::kElementType);
    const ColorValue blue = Rgb(0, 0, 1);
    element->OpenMap(nullptr, 0, &blue);
    ASSERT_NE(element->GetMap(), nullptr);
    EXPECT_EQ(opened, element->GetMap());
    EXPECT_EQ(opened->GetWidth(), 4);
    EXPECT_EQ(opened->GetHeight(), 4);
    EXPECT_EQ(opened->GetDepth(), 32);
    // The source colour passes through 32-bit pixels, so full blue comes back as 0xFF00. The whole
    // map has that one colour, and any u would do.
    ColorValue painted;
    painted.SetRGB16(0, 0, 0xFF00);
    ExpectColor(ColorAt(*element, kRight), painted);

    // A shared map is taken for change: the element gets its own copy.
    auto sharer = NewMapElement(element->GetMap());
    element->OpenMap(nullptr, 0, &blue);
    EXPECT_NE(element->GetMap(), sharer->GetMap());
    EXPECT_EQ(opened, element->GetMap());
    // The map had two users, the element and the sharer; once the element has moved to its own
    // copy, the sharer is the only one left.
    EXPECT_EQ(sharer->GetMap()->GetUserCount(), 1);
}

TEST_F(MapElementTest, MovieElementsRefuseImageMaps) {
    auto element = Make<TShMovieMap>(TShMovieMap::kElementType);
    TImageMap* image = NewTwoPixelMap();
    // The test itself becomes a user of the map. A count that is still 1 after both refusals shows
    // that neither of them added or dropped a user, and ReleaseMapUser then lets the map go.
    image->AddUser(this);
    const auto refused = CatchFailure([&] { element->SetMap(image); });
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code, -1);
    const auto byTag = CatchFailure([&] { element->SetParameter(FourCharCode("CMap"), &image); });
    ASSERT_TRUE(byTag);
    EXPECT_EQ(byTag->code, -1);
    EXPECT_EQ(element->GetMap(), nullptr);
    EXPECT_EQ(image->GetUserCount(), 1);
    ReleaseMapUser(image, this);

    // Nor from a file.
    auto mapElement = NewMapElement(NewTwoPixelMap());
    std::string body;
    std::string text = WrittenWithTable(mapElement.get(), &body);
    // The type code is replaced by another of the same length, so the rest of the text keeps its
    // place. The block then reads as a movie element that refers to an image map, which fails with
    // the same code as SetMap.
    text.replace(text.find("smap"), 4, "smov");
    std::unique_ptr<TShElement> back;
    EXPECT_EQ(ReadWithTable(text, true, &back), -1);
}

TEST_F(MapElementTest, AModeTwoCopyIsKeyedToFollowTheSceneTime) {
    auto element = NewMovieElement(NewMovieMap());
    element->SetFrameTime(77);
    std::unique_ptr<TShElement> copy(element->CloneWithMode(2));
    auto& movie = dynamic_cast<TShMovieMap&>(*copy);
    EXPECT_TRUE(movie.GetTimeBased().HasAnimData());
    EXPECT_EQ(movie.GetFrameTime(), 77);
    // Keyed under a time manager of its own: the frame time (the element's second
    // animatable son, after the map parameters) at the movie's first and last frames. The
    // test module keeps keys of 'qfix' values only, so the keys are seen as the calls.
    std::vector<std::string> keying;
    const TestAnimLog& log = CallLog();
    // The count may run past the capacity of the log, so the loop stops at whichever comes first.
    for (int32_t i = 0; i < log.count && i < kTestAnimLogCapacity; ++i) {
        const TestAnimCall& call = log.calls[i];
        // Only calls on the copy's own animation object are kept, and the GetSonInd queries are
        // dropped because they change nothing.
        if (call.timeBased == &movie.GetTimeBased() && std::string(call.name) != "GetSonInd")
            keying.push_back(call.name + std::string(" ") + std::to_string(call.n));
    }
    const std::vector<std::string> keyed = {"SetTimeManager 0", "MarkModified 2", "MarkModified 2",
                                            "SetTimeManager 0"};
    // The list must be at least as long as the expected one, or the iterator below would point
    // before its beginning.
    ASSERT_GE(keying.size(), keyed.size());
    // Only the end of the list is compared, since cloning may log other calls on the copy before
    // the keying.
    EXPECT_EQ(std::vector<std::string>(keying.end() - std::ssize(keyed), keying.end()), keyed);
    EXPECT_FALSE(element->GetTimeBased().HasAnimData()) << "the source is left alone";
}

TEST_F(MapElementTest, CurrentFilesReferToTheTableAndOlderOnesEmbedTheMap) {
    auto element = NewMapElement(NewTwoPixelMap());
    element->SetTransparentWhite(true);
    element->GetParams().rotation = 2;
    element->GetParams().tile = 1;
    std::string bodyText;
    const std::string current = WrittenWithTable(element.get(), &bodyText);
    // The case of the tags matters: 'CMAp' is the reference into the table, while 'CMap', in the
    // older form, brings the map itself.
    EXPECT_LT(bodyText.find("MInf"), bodyText.find("prkd")) << bodyText;
    EXPECT_LT(bodyText.find("prkd"), bodyText.find("CMAp")) << bodyText;
    EXPECT_LT(bodyText.find("CMAp"), bodyText.find("whit")) << bodyText;

    // The version object lives inside the lambda, so format 3 applies to this one write and not to
    // the reading below.
    const std::string older = [&] {
        FormatVersion version(3);
        return Written(element.get());
    }();
    EXPECT_EQ(older.find("MInf"), std::string::npos) << older;
    EXPECT_LT(older.find("prkd"), older.find("CMap")) << older;
    EXPECT_LT(older.find("CMap"), older.find("whit")) << older;

    // One reader takes both forms. Only the current text has a table in front, and in both cases
    // the map is sampled after EndRead, so it must be complete by then.
    for (const std::string* text : {&current, &older}) {
        std::unique_ptr<TShElement> back;
        EXPECT_EQ(ReadWithTable(*text, text == &current, &back), 0);
        ASSERT_NE(back, nullptr) << *text;
        auto& map = dynamic_cast<TShMap&>(*back);
        ASSERT_NE(map.GetMap(), nullptr);
        EXPECT_TRUE(map.NeedsBlend());
        EXPECT_EQ(map.GetParams().rotation, 2);
        EXPECT_EQ(map.GetParams().tile, 1);
        // The half turn brings the white pixel to the right.
        ExpectColor(ColorAt(map, kRight), kWhite);
    }
}

using image_sequence_test::FrameColour;
using image_sequence_test::ImageSequenceTest;

class MovieSequenceElementTest : public ImageSequenceTest {};

TEST_F(MovieSequenceElementTest, ElementsSharingAMovieMapKeepAFrameTimeEach) {
    // Five pictures from 100 ms, a tenth of a second each.
    WriteFrames("clip", 1, 5);
    // The two elements are the users that keep this map alive.
    auto* map = new TMovieMap;
    map->SetMovie(Open("clip001.bmp").release());
    // The time must be set before the map is given to the elements, as the first one is expected
    // to pick up 300 from it.
    map->SetTime(300);
    TShMovieMap first;
    TShMovieMap second;
    first.SetMap(map);
    second.SetMap(map);
    EXPECT_EQ(first.GetFrameTime(), 300) << "set from the map's time";
    first.SetFrameTime(100);
    second.SetFrameTime(400);
    // Puts each byte of the frame's packed pixel into the high half of a 16-bit component, the
    // form in which map colours are read back.
    auto picture = [](int32_t n) {
        const uint32_t pixel = FrameColour(n);
        ColorValue color;
        color.SetRGB16(static_cast<uint16_t>((pixel >> 16 & 0xFF) << 8),
                       static_cast<uint16_t>((pixel >> 8 & 0xFF) << 8),
                       static_cast<uint16_t>((pixel & 0xFF) << 8));
        return color;
    };
    // With pictures at 100, 200, 300, 400 and 500 ms, time 100 shows picture 1 and time 400
    // picture 4. The second round matters: the shared map was last moved to 400, and the first
    // element has to bring it back to 100.
    for (int round = 0; round < 2; ++round) {
        ExpectColor(ColorAt(first, kRight), picture(1));
        ExpectColor(ColorAt(second, kRight), picture(4));
    }
    TShMovieMap copy;
    // The copy takes the frame time of its source, 100, and not the 400 at which the map was last
    // read.
    first.CopyTo(&copy);
    EXPECT_EQ(copy.GetFrameTime(), 100);
    ExpectColor(ColorAt(copy, kRight), picture(1));
}

}  // namespace
