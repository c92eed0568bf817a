/*
 * Feeds hand-made bytes to ReadToolbarResource and checks the entries it returns or the failure
 * code it raises. The helpers build the data from the inside out: Counted and Word make single
 * fields, Entry joins three words and a title, and Toolbar puts a name and a count in front of the
 * entries. Read then runs the reader under CatchFailure and hands back code and data together, so
 * both tests can compare plain values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/failure/Failure.h"
#include "foundation/resources/ResourceStream.h"
#include "framework/toolbars/ToolbarResource.h"

namespace {

// One length byte, then the characters: "ab" gives 2, 'a', 'b'. The length is cast to a byte, so a
// text may have at most 255 characters.
std::vector<uint8_t> Counted(const std::string& text) {
    std::vector<uint8_t> bytes{static_cast<uint8_t>(text.size())};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& bytes) {
    to.insert(to.end(), bytes.begin(), bytes.end());
}

// The high byte comes first: 40 becomes 0x00 0x28 and -2 becomes 0xFF 0xFE.
std::vector<uint8_t> Word(int16_t value) {
    return {static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8),
            static_cast<uint8_t>(value & 0xFF)};
}

std::vector<uint8_t> Entry(int16_t command, int16_t key, int16_t menu, const std::string& title) {
    std::vector<uint8_t> bytes;
    Append(bytes, Word(command));
    Append(bytes, Word(key));
    Append(bytes, Word(menu));
    Append(bytes, Counted(title));
    return bytes;
}

// The count is written as given and not taken from the entries, which lets a test announce more
// entries than follow.
std::vector<uint8_t> Toolbar(const std::string& name, int16_t count,
                             const std::vector<std::vector<uint8_t>>& entries) {
    std::vector<uint8_t> bytes = Counted(name);
    Append(bytes, Word(count));
    for (const auto& entry : entries) Append(bytes, entry);
    return bytes;
}

struct Outcome {
    int16_t code = 0;
    ToolbarResourceData data;
};

// Code 0 means that the reader returned. After a failure the data is still as constructed, because
// the assignment is never reached.
Outcome Read(const std::vector<uint8_t>& bytes) {
    Outcome outcome;
    RReadStream stream(bytes.data(), static_cast<int32_t>(bytes.size()));
    if (auto failure = CatchFailure([&] { outcome.data = ReadToolbarResource(stream); }))
        outcome.code = failure->code;
    return outcome;
}

TEST(ToolbarResourceTest, EntriesReadInOrderWithThePlatformsTitle) {
    // The title in the middle holds a text for two platforms; the part after @W is expected,
    // without its marker.
    const Outcome outcome = Read(
        Toolbar("Modeling:Free", 3,
                {Entry(-2, 0, 0, ""), Entry(40, 'm', -1, "@MMac@WMove"), Entry(-1, 0, 0, "")}));
    ASSERT_EQ(outcome.code, 0);
    EXPECT_STREQ(outcome.data.name.GetBuffer(), "Modeling:Free");
    ASSERT_EQ(outcome.data.entries.size(), 3u);
    EXPECT_EQ(outcome.data.entries[0].command, -2);
    EXPECT_EQ(outcome.data.entries[1].command, 40);
    EXPECT_EQ(outcome.data.entries[1].key, 'm');
    EXPECT_EQ(outcome.data.entries[1].menuCommand, -1);
    EXPECT_STREQ(outcome.data.entries[1].title.GetBuffer(), "Move");
    EXPECT_EQ(outcome.data.entries[2].command, -1);
}

TEST(ToolbarResourceTest, MalformedDataFailsBeforeAnythingIsKept) {
    // A title of 31 characters is the longest that fits. One more 't' makes 32 and fails, while
    // the last check reads the 31 without failure.
    const std::string longest(31, 't');
    // A count of -1 is stored as 0xFFFF and read as 65535, so it fails like the count of 1000, by
    // running out of bytes after one entry. In the case of the title past the end, the length byte
    // says 9 but one character follows.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int16_t code;
    } cases[] = {
        {"empty", {}, kFailEndOfFile},
        {"name past the end", {5, 'a', 'b'}, kFailEndOfFile},
        {"no count", Counted("a"), kFailEndOfFile},
        {"count beyond the data", Toolbar("a", 1000, {Entry(1, 0, -1, "x")}), kFailEndOfFile},
        {"negative count read as large", Toolbar("a", -1, {Entry(1, 0, -1, "x")}), kFailEndOfFile},
        {"title past the end", Toolbar("a", 1, {{0, 1, 0, 0, 0xFF, 0xFF, 9, 'x'}}), kFailEndOfFile},
        {"second entry cut", Toolbar("a", 2, {Entry(1, 0, -1, "x"), {0, 2, 0}}), kFailEndOfFile},
        {"title of 32", Toolbar("a", 1, {Entry(1, 0, -1, longest + "t")}), kFailStringTooLong},
        {"name of 64", Toolbar(std::string(64, 'n'), 0, {}), kFailStringTooLong},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Read(c.bytes);
        EXPECT_EQ(outcome.code, c.code) << c.what;
        EXPECT_TRUE(outcome.data.entries.empty()) << c.what;
    }
    EXPECT_EQ(Read(Toolbar("a", 1, {Entry(1, 0, -1, longest)})).code, 0) << "31 fit";
}

}  // namespace
