/*
 * Writes drawing records as tagged text and reads them back through their common RStreamable
 * interface. A table pairs each record with the fields it should write, and a maker creates it
 * either configured or with defaults. One test compares the written fields, then reads the text
 * into a default record and expects the same text from that one. Another checks the length limit
 * of the names.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "drawing2d/values/DrawingRecords.h"
#include "tests/support/foundation/FailureTestHelpers.h"
#include "tests/support/foundation/TaggedTextTestSupport.h"

using test_support::TextSource;
using test_support::Written;

namespace {

class DrawingRecords : public ::testing::Test {
protected:
    // The expected texts depend on settings shared by the whole of TaggedText, so each test starts
    // from the same ones.
    void SetUp() override { TaggedText::ResetSettings(true); }
};

std::string Text(RStreamable& record) {
    RMemoryStream stream;
    record.WriteTagged(stream, FourCharCode("blok"));
    return Written(stream);
}

// The block's lines without the tag line, the indentation and the line ends.
std::string Fields(RStreamable& record) {
    // Turns the block into one short line for the table. Closing braces are dropped but opening
    // ones stay, so a nested colour reads colo {|red 0|gree 0|blue 0 and the outer fields follow
    // without a mark where the nesting ends.
    std::string text = Text(record), fields;
    size_t start = text.find('\n') + 1;
    // Starting after the first line end skips the tag line, and adding 2 steps over the carriage
    // return and line feed.
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        size_t first = text.find_first_not_of(' ', start);
        std::string line = text.substr(first, end - first);
        if (line != "}") fields += (fields.empty() ? "" : "|") + line;
    }
    return fields;
}

// Makes the record: with its case's values, or with the defaults.
using Maker = std::function<RStreamable*(bool configured)>;

// The maker is called twice for a case: once with true for the record to write, once with false
// for the one to read into.
struct Case {
    const char* name;
    Maker make;
    const char* fields;
};

TTransform2D Translation(int32_t h, int32_t v) {
    TTransform2D t;
    FixedVector2 offset{h, v};
    t.SetTranslation(&offset);
    return t;
}

TTransform2D Rotation() {
    TTransform2D t;
    // A quarter turn, so the diagonal is 0 and the other two entries are -1 and 1. The offset of
    // 0x20000 is 2 units.
    FixedNumber r11 = 0, r12 = -0x10000, r21 = 0x10000, r22 = 0;
    FixedVector2 offset{0x20000, 0};
    t.SetMatrix(&r11, &r12, &r21, &r22, &offset);
    return t;
}

// Returns a maker that owns a copy of setUp, so it stays usable after this call. The record is
// allocated with new and belongs to the caller, which has to delete it.
template <typename Record>
Maker Make(std::function<void(Record&)> setUp = nullptr) {
    return [setUp](bool configured) -> RStreamable* {
        auto* record = new Record;
        if (configured && setUp) setUp(*record);
        return record;
    };
}

// The table is built before the tests run but holds only makers, so the records themselves are
// created after SetUp. Many fields depend on others: the matrix entries appear only with isRo 1,
// the mitre limit only with join 0, and a header with one non-zero bound writes all four.
const Case kCases[] = {
    {"identity", Make<TTransform2D>(), "isTr 0"},
    {"translation", Make<TTransform2D>([](auto& t) { t = Translation(0x18000, -0x10000); }),
     "isTr 1|T 1.5,-1|isRo 0"},
    {"rotation", Make<TTransform2D>([](auto& t) { t = Rotation(); }),
     "isTr 1|T 2,0|isRo 1|R11 0|R12 -1|R21 1|R22 0"},
    {"gradient stop", Make<TGradientStop>([](auto& s) { s.midpoint = 0x8000; }),
     "colo {|red 0|gree 0|blue 0|midP 0.5|ramp 0"},
    {"gradient", Make<TGradient>([](auto& g) { g.type = 2, g.name.AssignNulTerminated("Sky"); }),
     "oriX 0|oriY 0|angl 0|leng 1|name \"Sky\"|type 2"},
    {"pattern", Make<TPattern>(), "min 0,0|max 1,1|name \"\""},
    {"default style", Make<TPaintStyle>(), "hasF 0|hasS 0"},
    {"filled style", Make<TPaintStyle>([](auto& s) { s.hasFill = 1; }),
     "hasF 1|colF {|red 1|gree 1|blue 1|fill 1|hasS 0"},
    {"round-joined stroke", Make<TPaintStyle>([](auto& s) { s.hasStroke = 1; }),
     "hasF 0|hasS 1|colS {|red 0|gree 0|blue 0|widt 0|cap 1|join 1"},
    {"mitred stroke", Make<TPaintStyle>([](auto& s) { s.hasStroke = 1, s.lineJoin = 0; }),
     "hasF 0|hasS 1|colS {|red 0|gree 0|blue 0|widt 0|cap 1|join 0|mitL 10"},
    {"layer", Make<TLayer>([](auto& l) { l.visible = 1; }),
     "visi 1|lock 0|colo {|red 1|gree 0|blue 0|name \"\""},
    {"default attributes", Make<TShapeAttributes>(), ""},
    {"inverted attributes", Make<TShapeAttributes>([](auto& a) { a.mode = 3; }), "mode 3"},
    {"painting attributes", Make<TShapeAttributes>([](auto& a) {
         // The raw offset 1 is 1/65536, about 0.0000153, and is written as 0.00002. Read back that
         // is 1.3 raw units, which must come out as 1 again for the texts to match.
         a.mode = 1, a.type = 2, a.transform = Translation(0, 1);
     }),
     "mode 1|type 2|styl {|hasF 0|hasS 0|tran {|isTr 1|T 0,0.00002|isRo 0"},
    {"empty header", Make<TDrawingHeader>(), ""},
    {"header with bounds", Make<TDrawingHeader>([](auto& h) { h.maxH = 0x50000; }),
     "minH 0|minV 0|maxH 5|maxV 0"},
};

}  // namespace

TEST_F(DrawingRecords, WrittenFieldsAndReadBack) {
    for (const Case& c : kCases) {
        std::unique_ptr<RStreamable> record(c.make(true));
        EXPECT_EQ(Fields(*record), c.fields) << c.name;
        // Read into a default record, among fields it does not know: writing it again
        // gives the same text.
        std::string text = Text(*record);
        // Kept before the insertion, because the record read back must not reproduce the unknown
        // fields.
        const std::string written = text;
        // The additions cover a nested block and a quoted string, so the reader must skip whole
        // values and not just single words.
        text.insert(text.find('{') + 1, " zzzz { yyyy 3 } wwww \"x\" ");
        TextSource source(text);
        // ReadFrom begins at the opening brace, so the tag has to be taken off first.
        EXPECT_EQ(TaggedText::GetToken(source.stream()), FourCharCode("blok"));
        // A default record makes the text the only source of the configured values. Fields that
        // were not written keep their defaults.
        std::unique_ptr<RStreamable> read(c.make(false));
        read->ReadFrom(source.stream());
        EXPECT_EQ(Text(*read), written) << c.name;
    }
}

TEST_F(DrawingRecords, NamesHoldThirtyOneCharacters) {
    const Maker named[] = {Make<TGradient>(), Make<TPattern>(), Make<TLayer>()};
    for (const Maker& make : named) {
        // 31 is the longest name that fits. One more character must raise a failure rather than be
        // cut off silently.
        for (size_t length : {31u, 32u}) {
            TextSource source("{ name \"" + std::string(length, 'n') + "\" }");
            std::unique_ptr<RStreamable> record(make(false));
            // RaisedCode gives 0 when nothing was raised, which is what the shorter name expects.
            const int16_t code = RaisedCode([&] { record->ReadFrom(source.stream()); });
            EXPECT_EQ(code, length == 31 ? 0 : kFailStringTooLong) << Text(*record);
        }
    }
}
