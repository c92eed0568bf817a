/*
 * Checks that a streamable object writes itself as a tagged block and reads the same block back,
 * skipping tags it doesn't know. TestLight supplies the hooks: WriteTo calls WriteFields, whose
 * counted list comes back through WriteListItem, and reading hands each tag to ReadTag, whose list
 * comes back through ReadListItem. TagReadScope guards the global skip and unknown-tag flags, and
 * the tests look at these after success, after failure and between nested scopes. SetUp resets the
 * settings because they outlive a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/containers/PointerList.h"
#include "foundation/text/RStreamable.h"
#include "foundation/text/TagReadScope.h"
#include "tests/support/foundation/StringTestSupport.h"
#include "tests/support/foundation/TaggedTextTestSupport.h"

using test_support::RaisedCode;
using test_support::Tag;
using test_support::TextSource;
using test_support::Written;

namespace {

// A light with a name, a power and a list of gels.
class TestLight : public RStreamable {
public:
    // A known tag must consume its value, since the next token is taken as the following tag.
    // Other tags go to the base, which skips the value or leaves it, depending on skipUnknownTags.
    void ReadTag(uint32_t tag, RStream& stream) override {
        if (tag == Tag("name"))
            name = TaggedText::GetString(stream).GetBuffer();
        else if (tag == Tag("powr"))
            power = TaggedText::GetLong(stream);
        else if (tag == Tag("gels"))
            ReadList(listTag, stream, nullptr);
        else
            RStreamable::ReadTag(tag, stream);
    }
    void ReadListItem(uint32_t tag, RStream& stream, PointerList*) override {
        items.push_back(TaggedText::GetString(stream).GetBuffer());
        itemTags.push_back(tag);
    }
    void WriteFields(RStream& stream) override {
        TaggedText::PutTokenString(stream, Tag("name"), RString255(name.c_str()));
        TaggedText::PutTokenLong(stream, Tag("powr"), power);
        WriteCounted(Tag("gels"), stream, static_cast<int32_t>(items.size()));
    }
    // The index counts from 1, so "red" is asked for as item 1 and found at position 0.
    void WriteListItem(uint32_t, RStream& stream, PointerList*, int32_t index) override {
        TaggedText::PutTokenString(stream, Tag("gel "),
                                   RString255(items[static_cast<size_t>(index - 1)].c_str()));
    }
    uint32_t GetTag() const override { return Tag("lite"); }

    std::string name;
    int32_t power = 0;
    uint32_t listTag = kAnyItemTag;
    std::vector<std::string> items;
    std::vector<uint32_t> itemTags;
};

class Streamable : public ::testing::Test {
protected:
    void SetUp() override { TaggedText::ResetSettings(true); }
};

const char kLightText[] =
    "lite {\r\n name \"key\"\r\n powr 75\r\n gels {\r\n  gel \"red\"\r\n  gel \"blue\"\r\n  }\r\n "
    "}\r\n";

}  // namespace

TEST_F(Streamable, WritesItsBlock) {
    TestLight light;
    light.name = "key";
    light.power = 75;
    light.items = {"red", "blue"};
    RMemoryStream stream;
    light.WriteTo(stream);
    EXPECT_EQ(Written(stream), kLightText);

    RStreamable base;
    RMemoryStream empty;
    base.WriteTo(empty);
    EXPECT_EQ(Written(empty), "@@@@ {\r\n }\r\n");
    PointerList list;
    // The list holds one item, its own address, yet the base class writes no line for it, so the
    // block stays empty.
    list.Append(&list);
    RMemoryStream listed;
    base.WriteList(Tag("objs"), listed, &list);
    EXPECT_EQ(Written(listed), "objs {\r\n }\r\n");
}

TEST_F(Streamable, ReadsBackWhatItWrote) {
    TestLight light;
    TextSource source(kLightText);
    // ReadAfterToken takes the tag lite off the stream first, whereas ReadFrom in the other tests
    // starts at the brace.
    light.ReadAfterToken(source.stream());
    EXPECT_EQ(light.name, "key");
    EXPECT_EQ(light.power, 75);
    EXPECT_EQ(light.items, (std::vector<std::string>{"red", "blue"}));
    EXPECT_EQ(gTaggedTextSettings.skipUnknownTags, false);
}

TEST_F(Streamable, ReadListPassesMatchingItems) {
    TestLight every;
    TextSource first("{ gels { gel \"a\" tint \"c\" } }");
    every.ReadFrom(first.stream());
    EXPECT_EQ(every.items, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(every.itemTags, (std::vector<uint32_t>{Tag("gel "), Tag("tint")}));

    const char* text = "{ gels { gel \"a\" spot { x 1 } gel \"b\" tint \"c\" } }";
    TestLight gels;
    // The spot block and the tint string are skipped whole, so the second gel is still found
    // behind the block.
    gels.listTag = Tag("gel ");
    TextSource second(text);
    gels.ReadFrom(second.stream());
    EXPECT_EQ(gels.items, (std::vector<std::string>{"a", "b"}));
}

TEST_F(Streamable, UnknownNestedBlocksAreSkippedAndReported) {
    const char* text =
        "{\r\n name \"n\"\r\n futr { deep { deeper { x \"}\" } y 1,2 } z $00000001\r}$ }\r\n"
        " powr 3\r\n}\r\nnext ";
    TestLight light;
    TextSource source(text);
    // Neither the brace in the string nor the one in the one-byte binary value may close a block;
    // miscounting there would lose powr or the token after the block.
    light.ReadFrom(source.stream());
    EXPECT_EQ(light.name, "n");
    EXPECT_EQ(light.power, 3);
    EXPECT_EQ(TaggedText::GetToken(source.stream()), Tag("next"));

    // A reader with a scope of its own learns whether it understood everything.
    for (bool unknown : {false, true}) {
        TextSource fields(unknown ? "powr 1 futr { a { b 1 } } " : "powr 1 name x ");
        TestLight reader;
        TagReadScope scope(true);
        for (int i = 0; i < 2; ++i)
            reader.ReadTag(TaggedText::GetToken(fields.stream()), fields.stream());
        EXPECT_EQ(scope.AllTagsKnown(), !unknown);
        // Leave puts the outer flags back but keeps the scope's own answer, so it can be asked
        // afterwards.
        scope.Leave();
        EXPECT_EQ(scope.AllTagsKnown(), !unknown);
        EXPECT_FALSE(gTaggedTextSettings.unknownTagSeen);
    }
}

TEST_F(Streamable, ScopesNestAndRestoreTheFlags) {
    TagReadScope outer(false);
    gTaggedTextSettings.unknownTagSeen = true;
    {
        // The inner scope starts with the unknown flag cleared, although it was set outside, and
        // gives back the outer value at its end.
        TagReadScope inner(true);
        EXPECT_TRUE(gTaggedTextSettings.skipUnknownTags);
        EXPECT_TRUE(inner.AllTagsKnown());
        gTaggedTextSettings.unknownTagSeen = true;
        EXPECT_FALSE(inner.AllTagsKnown());
    }
    EXPECT_FALSE(gTaggedTextSettings.skipUnknownTags);
    EXPECT_FALSE(outer.AllTagsKnown());

    // Without skipping, the base leaves an unknown value in the stream.
    TextSource source("42 ");
    RStreamable base;
    base.ReadTag(Tag("what"), source.stream());
    EXPECT_EQ(source.Rest(), "42 ");
}

TEST_F(Streamable, FailuresLeaveTheScopeAndTravelOn) {
    struct Case {
        const char* text;
        int16_t code;
    };
    // The word powr cut by the data end fails as a token, while the complete word before a space
    // fails because a brace is expected.
    const Case cases[] = {
        {"{ powr x }", kFailStreamNoNumber},
        {"{ name \"a\" futr { a 1 ", kFailGeneral},
        {"{ futr $0000", kFailEndOfFile},
        {"powr", kFailGeneral},
        {"powr ", kFailIO},
    };
    for (const Case& c : cases) {
        TestLight light;
        TextSource source(c.text);
        // The outer scope is open before the read, so flags left behind by the failure would show
        // in it. An unknown tag such as futr, met inside ReadFrom, must not count against this
        // scope.
        TagReadScope outer(false);
        EXPECT_EQ(RaisedCode([&] { light.ReadFrom(source.stream()); }), c.code) << c.text;
        EXPECT_FALSE(gTaggedTextSettings.skipUnknownTags) << c.text;
        EXPECT_TRUE(outer.AllTagsKnown()) << c.text;
    }
}
