/*
 * Tests parameter blocks: a map of types and tags laid over a plain buffer, written as tagged text
 * and read back. TestBlock supplies map and buffer, Written and Read carry the text through memory
 * streams, and the fixture holds one set of values to write from and one to read into. The offset
 * of a value follows from the entries before it in the map, so the order of types has to match the
 * order of fields in the buffer. Lists and maps placed in the buffer are freed by the block.
 */
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "components/ComponentCodes.h"
#include "components/ParamBlock.h"
#include "drawing2d/values/ColorValue.h"
#include "extensions/params/TestParamValues.h"
#include "foundation/failure/Failure.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/text/TaggedText.h"
#include "tests/components/ParamTestSupport.h"

namespace {

using namespace ParamType;

// The order is that of the fields in TestParamValues. The opaque pointer has to stay last, since
// StoredTypes leaves out the last entry.
const std::vector<uint32_t> kAllTypes = {
    kLong,  kShort, kFixed, kFixed16, kVector2,  kVector3,  kDirection, kColor,  kRotation,
    kCText, kSText, kBool,  kCString, kTextList, kImageMap, kMovieMap,  kPointer};

// The tag of the test blocks' parameter of the type: the type itself, except for 'str#',
// since a '#' would start a comment in tagged text.
uint32_t TagOf(uint32_t type) {
    return type == kTextList ? FourCharCode("line") : type;
}

// A block over a buffer of the test's own.
class TestBlock : public TParamBlock {
public:
    // The buffer stays the caller's and must outlive the block, whose destructor still reads and
    // changes it.
    explicit TestBlock(std::vector<uint32_t> types, void* buffer) : buffer_(buffer) {
        for (uint32_t type : types) {
            ParamMapEntry entry;
            entry.type = type;
            entry.tag = TagOf(type);
            map_.Append(entry);
        }
    }
    // Freed here because the two overrides below are no longer reachable once the base class's
    // destructor runs.
    ~TestBlock() override { FreeHostValues(); }
    void* GetParamsBuffer() override { return buffer_; }
    const TParamMap* GetParamMap() override { return &map_; }

private:
    TParamMap map_;
    void* buffer_;
};

// Every type that has a stored form.
std::vector<uint32_t> StoredTypes() {
    return {kAllTypes.begin(), kAllTypes.end() - 1};
}

std::string Written(TParamBlock& block) {
    RMemoryStream stream;
    block.WriteTo(stream);
    return TextOf(stream);
}

// The text starts with the block's tag.
std::optional<CaughtFailure> Read(TParamBlock& block, const std::string& text) {
    // An empty result means that the text was read without a failure, which is why the tests
    // assert that it is false.
    RMemoryStream stream(text.c_str());
    return CatchFailure([&] { block.ReadAfterToken(stream); });
}

// Fixed-point numbers have 16 bits of fraction, so 1.5 becomes 98304 and -0.25 becomes -16384.
// Further digits are cut off, and the value must stay below 32768 in size to fit.
FixedNumber F(double value) {
    return FixedNumber(static_cast<int32_t>(value * 65536));
}

class ParamBlockTest : public testing::Test {
protected:
    void SetUp() override {
        TaggedText::ResetSettings(false);
        TestParamBlockInit(&source_, 0);
        TestParamBlockInit(&target_, 0);
    }

    TestMapKind maps_;
    // The tests' blocks point into these two. They are locals of the test body and so are gone
    // before the fixture's members are.
    TestParamBlock source_;
    TestParamBlock target_;
};

TEST_F(ParamBlockTest, EveryStoredTypeComesBackAsItWasWritten) {
    TestParamValues& v = source_.values;
    v.lng = -7;
    v.shrt = -300;
    v.fix = F(1.5);
    v.fix16 = F(-0.25);
    v.v2 = {F(1), F(-2)};
    v.v3 = {F(3), F(4.5), F(-5)};
    v.direction = {0, F(1), 0};
    v.colour = {0, F(1), F(0.5), 0, 0};
    v.rotation = {{{F(1), 0, 0}, {0, 0, F(-1)}, {0, F(1), 0}}};
    std::strcpy(v.ctext.text, "A title");
    v.stext.length = 5;
    std::memcpy(v.stext.characters, "Label", 5);
    // Any value other than zero counts as true: 9 is written as 1 and comes back as 1.
    v.flag = 9;
    std::strcpy(source_.text, "A comment");
    TestBlock source(StoredTypes(), &v);
    // The block over these values takes care of the list and the map from here on and frees them
    // in its destructor.
    auto* lines = new TParamTextList;
    lines->Append(new RString255("one"));
    lines->Append(new RString255("two \"quoted\""));
    v.list = lines;
    auto* map = static_cast<TestMap*>(GetParamMapFactory()->create(kImageMap));
    map->value = 41;
    v.imageMap = map;

    std::string text = Written(source);
    EXPECT_NE(text.find("bool 1"), std::string::npos) << text;
    EXPECT_NE(text.find("mptr {"), std::string::npos) << text;
    EXPECT_EQ(text.find("mvtr"), std::string::npos) << "no movie map, nothing written\n" << text;

    TestBlock target(StoredTypes(), &target_.values);
    ASSERT_FALSE(Read(target, text)) << text;
    const TestParamValues& w = target_.values;
    EXPECT_EQ(w.lng, -7);
    EXPECT_EQ(w.shrt, -300);
    EXPECT_EQ(w.fix, F(1.5));
    EXPECT_EQ(w.fix16, F(-0.25));
    EXPECT_EQ(std::memcmp(&w.v2, &v.v2, sizeof v.v2), 0);
    EXPECT_EQ(std::memcmp(&w.v3, &v.v3, sizeof v.v3), 0);
    EXPECT_EQ(std::memcmp(&w.direction, &v.direction, sizeof v.direction), 0);
    EXPECT_EQ(std::memcmp(&w.colour, &v.colour, sizeof v.colour), 0);
    EXPECT_EQ(std::memcmp(&w.rotation, &v.rotation, sizeof v.rotation), 0);
    EXPECT_STREQ(w.ctext.text, "A title");
    EXPECT_EQ(std::string(w.stext.characters, w.stext.length), "Label");
    EXPECT_EQ(w.flag, 1);
    EXPECT_EQ(w.cstring, target_.text) << "the text goes into the component's buffer";
    EXPECT_STREQ(target_.text, "A comment");
    auto* list = static_cast<TParamTextList*>(w.list);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Count(), 2);
    EXPECT_STREQ(static_cast<RString255*>(list->At(2))->GetBuffer(), "two \"quoted\"");
    ASSERT_NE(w.imageMap, nullptr);
    EXPECT_EQ(static_cast<TestMap*>(w.imageMap)->value, 41);
    EXPECT_EQ(w.movieMap, nullptr);
    // Writing what was read gives the same text, so nothing got lost on the way, including the
    // fields not compared one by one.
    EXPECT_EQ(Written(target), text);

    // Reading again replaces the list and the map, freeing the earlier ones.
    ASSERT_FALSE(Read(target, text));
    // One map belongs to the source and one to the target. A third would mean that the second
    // reading had left the target's earlier map behind.
    EXPECT_EQ(TestMap::live, 2);
}

TEST_F(ParamBlockTest, ACMYKColourIsWrittenAsRGBAndReadBackAsRGB) {
    ColorValue cmyk;
    // With no black, each RGB part is 1 minus its ink: 1 - 1 = 0, 1 - 0 = 1 and 1 - 0.5 = 0.5, the
    // three numbers expected in the text.
    FixedNumber c = F(1), m = 0, y = F(0.5), k = 0;
    cmyk.SetCMYK(&c, &m, &y, &k);
    std::memcpy(&source_.values.colour, &cmyk, sizeof cmyk);
    TestBlock source({kColor}, &source_.values.colour);
    std::string text = Written(source);
    EXPECT_EQ(text, "ca {\r\n colo 0,1,0.5\r\n }\r\n");
    TestBlock target({kColor}, &target_.values.colour);
    ASSERT_FALSE(Read(target, text));
    EXPECT_EQ(target_.values.colour.model, ColorValue::kRGB);
    EXPECT_EQ(target_.values.colour.c2, F(1));
}

TEST_F(ParamBlockTest, UnknownTagsAreSkippedAndTheOthersKept) {
    TestBlock block({kLong, kShort}, &source_.values);
    // The unknown entry holds nested braces, so skipping it must go to its matching brace for shrt
    // to be found after it. The last entry is a known type, but this map has no such tag.
    ASSERT_FALSE(Read(block, "ca { long 5 what { deep { more 1 } } shrt 6 ptr  7 }"));
    EXPECT_EQ(source_.values.lng, 5);
    EXPECT_EQ(source_.values.shrt, 6);
}

TEST_F(ParamBlockTest, FreeingHostValuesReadsNothingPastAShortLastValue) {
    for (uint32_t last : {kFixed, kShort, kBool, kLong, kColor}) {
        SCOPED_TRACE(last);
        // The list pointer comes first and the value under test ends the buffer. Loading a whole
        // pointer from a short last value would go past the end. The block made only to measure
        // the map has a null buffer, and its destructor must cope with that.
        const std::vector<uint32_t> types = {kTextList, last};
        // An extension's buffer of exactly the map's size.
        std::vector<uint8_t> buffer(GetParamDataSize(TestBlock(types, nullptr).GetParamMap()));
        std::unique_ptr<TestBlock> block = std::make_unique<TestBlock>(types, buffer.data());
        StoreParamValue<void*>(buffer.data(), new TParamTextList);
        // Destroying the block frees the list and sets its place in the buffer to null, so nobody
        // can free it again.
        block.reset();
        EXPECT_EQ(LoadParamValue<void*>(buffer.data()), nullptr);
    }
}

TEST_F(ParamBlockTest, AnEmptyMapWritesNothingBetweenTheBraces) {
    TestBlock block({}, &source_.values);
    EXPECT_EQ(Written(block), "ca {\r\n }\r\n");
}

TEST_F(ParamBlockTest, TypesWithoutStoredFormFail) {
    // A map with one entry lays its value over the start of the source values, which must be zero
    // there for the list to count as missing. A missing list is a failure, unlike a missing movie
    // map, which is simply left out of the text.
    const struct {
        const char* what;
        std::vector<uint32_t> types;
        const char* read;  // null: the write is what fails
        int16_t code;
    } cases[] = {
        {"writing an opaque pointer", {kLong, kPointer}, nullptr, kFailParamType},
        {"writing an unknown type", {FourCharCode("what")}, nullptr, kFailParamType},
        {"writing a missing list", {kTextList}, nullptr, kFailNullObject},
        {"reading an opaque pointer", {kPointer}, "ca { ptr  0 }", kFailFileNotFound},
    };
    for (const auto& test : cases) {
        TestBlock block(test.types, &source_.values);
        // Both ways give a failure or nothing, so one check of the code serves reading and
        // writing.
        std::optional<CaughtFailure> failure =
            test.read != nullptr ? Read(block, test.read) : CatchFailure([&] { Written(block); });
        ASSERT_TRUE(failure) << test.what;
        EXPECT_EQ(failure->code, test.code) << test.what;
    }
}

TEST_F(ParamBlockTest, TextsStayWithin255Characters) {
    // A 'c255' value without NUL in its 256 bytes, and a text of 255 read into both forms.
    std::memset(source_.values.ctext.text, 'a', sizeof source_.values.ctext.text);
    // Only 255 of the 256 characters are written: the last byte is reserved for a NUL even when it
    // holds none.
    TestBlock full({kCText}, &source_.values.ctext);
    std::string text = Written(full);
    EXPECT_EQ(text, "ca {\r\n c255 \"" + std::string(255, 'a') + "\"\r\n }\r\n");

    // The fields stand in the order of the types given to the target block below.
    struct {
        KVParamCText c;
        KVParamSText s;
        char* p;
    } texts = {};
    char buffer[KVParamCStringCapacity];
    // Filled with a letter so that a missing NUL shows: the text would run on with q after the 255
    // characters.
    std::memset(buffer, 'q', sizeof buffer);
    texts.p = buffer;
    std::string longest(255, 'z');
    TestBlock target({kCText, kSText, kCString}, &texts);
    ASSERT_FALSE(Read(target, "ca { c255 \"" + longest + "\" s255 \"" + longest + "\" cstr \"" +
                                  longest + "\" }"));
    EXPECT_EQ(std::string(texts.c.text), longest);
    EXPECT_EQ(texts.s.length, 255);
    EXPECT_EQ(std::string(buffer), longest) << "at most 255 characters and the NUL";
}

TEST_F(ParamBlockTest, ATagTwiceInTheMapIsAlwaysItsFirstEntry) {
    // The second 'long' entry is never read into, whatever order the fields come in.
    struct {
        int32_t first;
        int16_t between;
        int32_t second;
    } values;
    const struct {
        const char* text;
        int32_t first;
        int16_t between;
    } cases[] = {
        {"ca { long 1 shrt 2 long 3 }", 3, 2},
        {"ca { shrt 2 long 1 long 3 }", 3, 2},
        {"ca { long 1 shrt 2 long 3 shrt 4 long 5 }", 5, 4},
        {"ca { long 1 long 3 shrt 2 }", 3, 2},
    };
    for (const auto& test : cases) {
        // The second long starts at -1 and has to keep it. In the first case, long 1 sets first to
        // 1 and long 3 then overwrites it with 3.
        values = {0, 0, -1};
        TestBlock block({kLong, kShort, kLong}, &values);
        ASSERT_FALSE(Read(block, test.text)) << test.text;
        EXPECT_EQ(values.first, test.first) << test.text;
        EXPECT_EQ(values.between, test.between) << test.text;
        EXPECT_EQ(values.second, -1) << test.text;
    }
}

TEST_F(ParamBlockTest, ParamsAreCopiedInAndOutByTag) {
    TestBlock block(StoredTypes(), &source_.values);
    KVParamVector3 in = {1, 2, 3};
    // The test blocks use the type as the tag for all but the text list, so a type can be passed
    // here to name a parameter.
    EXPECT_TRUE(block.SetParam(kDirection, &in));
    EXPECT_EQ(source_.values.direction.z, 3);
    int32_t out = 0;
    source_.values.fix16 = 77;
    EXPECT_TRUE(block.GetParam(kFixed16, &out));
    EXPECT_EQ(out, 77);
    int32_t untouched = -1;
    EXPECT_FALSE(block.GetParam(FourCharCode("none"), &untouched));
    // A tag that is not in the map leaves the caller's variable as it was.
    EXPECT_EQ(untouched, -1);
    int32_t offset = -1;
    EXPECT_EQ(block.FindParam(FourCharCode("none"), &offset), kNone);
    EXPECT_EQ(block.FindParam(kImageMap, &offset), kImageMap);
    // All fields before the image map, with their alignment, take 640 bytes. With 8-byte pointers
    // the movie map follows at 648, and the stored data ends at 656, where the opaque pointer
    // begins.
    EXPECT_EQ(offset, 640);
    EXPECT_EQ(block.GetDataSize(), static_cast<int32_t>(offsetof(TestParamValues, opaque)));
}

}  // namespace
