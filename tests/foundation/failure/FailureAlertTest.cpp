/*
 * Checks how a failure code and a message word become an alert: which texts are looked up, which
 * alert is chosen and when a repeat just beeps. The fixture swaps the alert hooks for lambdas that
 * read from and log to a FakeServices object, and restores the old hooks afterwards. Time is a
 * tick value moved by hand, because recent reports are remembered between calls. The last test
 * runs without the fixture, on the hooks as they stand.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureAlert.h"
#include "foundation/hooks/FoundationHooks.h"
#include "tests/support/foundation/FailureTestHelpers.h"

namespace {

struct ShownAlert {
    int16_t alertID;
    std::string explanation;
    std::string recovery;
    std::string message;
    bool operator==(const ShownAlert&) const = default;
};

struct ErrorEntry {
    int16_t lowest;
    int16_t highest;
    int16_t index;
};

// The services of the alert, played by the fixture: texts and tables it was given, the
// alerts and beeps it saw, and a tick the test moves.
struct FakeServices {
    // Keyed by list and index. The hook reads it with operator[], so an unset string comes back
    // empty, whereas a missing table is reported by returning false.
    std::map<std::pair<int16_t, int16_t>, std::string> strings;
    std::map<int16_t, std::vector<uint8_t>> tables;
    std::map<uint16_t, std::string> commands;
    std::vector<ShownAlert> alerts;
    std::vector<int16_t> tablesLoaded;
    int beeps = 0;
    uint32_t tick = 0;
    bool failInTableLoad = false;
};
// The hook lambdas capture nothing and reach the fixture through this pointer, which is valid
// between SetUp and TearDown.
FakeServices* gFake = nullptr;

// Writes the count, then three 16-bit words per entry, high byte first: {-43, -43, 1} with count 1
// gives 00 01 FF D5 FF D5 00 01. The count is passed separately so that it can disagree with the
// entries.
std::vector<uint8_t> BuildTable(const std::vector<ErrorEntry>& entries, int16_t count) {
    std::vector<uint8_t> data;
    auto put = [&](int16_t value) {
        data.push_back(static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8));
        data.push_back(static_cast<uint8_t>(value));
    };
    put(count);
    for (const ErrorEntry& entry : entries) {
        put(entry.lowest);
        put(entry.highest);
        put(entry.index);
    }
    return data;
}

class FailureAlert : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = GetFoundationHooks().alerts;
        gFake = &fake_;
        // Far from any earlier report, so that no repeat carries over.
        static uint32_t sStart = 1000000;
        // The static value outlives the fixture, so a test starts 100000 ticks after the one
        // before, well over the repeat window of 180.
        sStart += 100000;
        fake_.tick = sStart;
        AlertHooks& services = GetFoundationHooks().alerts;
        services.showAlertWithParams = [](int16_t id, std::string_view a, std::string_view b,
                                          std::string_view c, bool fromApplication) -> int16_t {
            EXPECT_TRUE(fromApplication);
            gFake->alerts.push_back({id, std::string(a), std::string(b), std::string(c)});
            return 1;
        };
        services.getCommandText = [](uint16_t command) { return gFake->commands[command]; };
        services.getIndexedString = [](int16_t list, int16_t index) {
            return gFake->strings[{list, index}];
        };
        services.loadErrorTable = [](int16_t id, std::vector<uint8_t>* data) {
            gFake->tablesLoaded.push_back(id);
            if (gFake->failInTableLoad) RaiseFailure(kFailIO, 0);
            auto found = gFake->tables.find(id);
            if (found == gFake->tables.end()) return false;
            *data = found->second;
            return true;
        };
        services.readTickCount = [] { return gFake->tick; };
        services.beep = [] { ++gFake->beeps; };
    }
    void TearDown() override {
        GetFoundationHooks().alerts = saved_;
        gFake = nullptr;
    }
    void AddTable(int16_t id, const std::vector<ErrorEntry>& entries) {
        fake_.tables[id] = BuildTable(entries, static_cast<int16_t>(entries.size()));
    }
    // Code -43 and code 9 with explanations and recoveries, 7 with a message text.
    void AddStandardTexts() {
        AddTable(kExplanationTable, {{-43, -43, 1}, {9, 9, 2}});
        AddTable(kRecoveryTable, {{-43, -43, 1}, {9, 9, 2}});
        AddTable(kMessageTable, {{7, 9, 1}});
        // Lists 128, 129 and 130 share their numbers with the tables above; the index found in a
        // table picks the string from its list.
        fake_.strings[{128, 1}] = "The file was not found.";
        fake_.strings[{128, 2}] = "Nine went wrong.";
        fake_.strings[{129, 1}] = "Look for it elsewhere.";
        fake_.strings[{129, 2}] = "Recover from nine.";
        fake_.strings[{130, 1}] = "while opening";
    }
    // Starts from a non-empty text, so a miss that left the output alone would show up as "stale".
    std::string Find(int16_t code, int16_t id) {
        std::string text = "stale";
        FindErrorText(code, id, &text);
        return text;
    }

    FakeServices fake_;
    AlertHooks saved_{};
};

// Goes through unsigned types because a negative low half would otherwise sign-extend over the
// high one: 0x8103 with high 0 would become 0xFFFF8103.
int32_t Message(int16_t high, int16_t low) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16 |
                                static_cast<uint16_t>(low));
}

}  // namespace

TEST_F(FailureAlert, MessageWordSelectsTheMessageText) {
    AddStandardTexts();
    fake_.strings[{128, 3}] = "item three";
    fake_.commands[0x8103] = "Open…";
    // The high half decides how the low one is read: a positive value is a string list with the
    // low half as index, 0 a command number, -2 a code for the message table, and -3 the same with
    // the recovery text looked up by it too. A message of 0 has no text, and the alert changes
    // from 180 to 184.
    struct Case {
        int32_t message;
        ShownAlert expected;
    };
    const Case cases[] = {
        {Message(128, 3), {180, "The file was not found.", "Look for it elsewhere.", "item three"}},
        {Message(0, static_cast<int16_t>(0x8103)),
         {180, "The file was not found.", "Look for it elsewhere.", "Open…"}},
        {Message(-2, 7),
         {180, "The file was not found.", "Look for it elsewhere.", "while opening"}},
        // -3: the low word stands for the code when the recovery text is looked up.
        {Message(-3, 9), {180, "The file was not found.", "Recover from nine.", "while opening"}},
        {0, {184, "The file was not found.", "Look for it elsewhere.", ""}},
    };
    for (const Case& c : cases) {
        // The cases all report -43, so without this jump past the repeat window the later ones
        // would just beep.
        fake_.tick += 1000;
        ShowFailureAlert(-43, c.message);
        ASSERT_FALSE(fake_.alerts.empty());
        EXPECT_EQ(fake_.alerts.back(), c.expected) << std::hex << c.message;
    }
}

TEST_F(FailureAlert, AlertNamedByMessageShowsTheCodeAndLooksUpNothing) {
    AddStandardTexts();
    ShowFailureAlert(-43, Message(-1, 182));
    ASSERT_EQ(fake_.alerts.size(), 1u);
    EXPECT_EQ(fake_.alerts[0], (ShownAlert{182, "-43", "", ""}));
    EXPECT_TRUE(fake_.tablesLoaded.empty());
}

TEST_F(FailureAlert, AlertFollowsWhichTextsWereFound) {
    AddTable(kExplanationTable, {{1, 1, 1}, {3, 3, 1}, {5, 6, 1}});
    AddTable(kRecoveryTable, {{1, 1, 1}, {4, 5, 1}});
    fake_.strings[{128, 1}] = "explanation";
    fake_.strings[{129, 1}] = "recovery";
    fake_.strings[{500, 1}] = "message";
    // With a message, 180 has both texts, 181 lacks the recovery and 182 the explanation; without
    // one the same split gives 184, 185 and 183. A missing explanation decides alone: codes 4 and
    // 2 get the same alert although 4 has a recovery text.
    struct Case {
        int16_t code;
        bool message;
        int16_t alert;
    };
    const Case table[] = {{1, true, 180},  {3, true, 181},  {4, true, 182},  {2, true, 182},
                          {4, false, 183}, {2, false, 183}, {5, false, 184}, {6, false, 185}};
    for (const Case& c : table) {
        fake_.tick += 1000;
        ShowFailureAlert(c.code, c.message ? Message(500, 1) : 0);
        ASSERT_FALSE(fake_.alerts.empty());
        EXPECT_EQ(fake_.alerts.back().alertID, c.alert) << c.code << " " << c.message;
    }
}

TEST_F(FailureAlert, RepeatedCodesWithinTheWindowOnlyBeep) {
    ShowFailureAlert(-43, 0);
    fake_.tick += 60;
    ShowFailureAlert(-43, 0);
    fake_.tick += 60;
    ShowFailureAlert(-43, 0);
    EXPECT_EQ(fake_.alerts.size(), 1u);
    EXPECT_EQ(fake_.beeps, 2);

    // A second code in between: the first is still one of the two remembered.
    fake_.tick += 10;
    ShowFailureAlert(-36, 0);
    fake_.tick += 10;
    ShowFailureAlert(-43, 0);
    EXPECT_EQ(fake_.alerts.size(), 2u);
    EXPECT_EQ(fake_.beeps, 3);

    // A third code pushes the oldest out.
    ShowFailureAlert(-39, 0);
    // Shown again because the repeat of -43 had renewed that code, which left -36 as the oldest
    // when -39 arrived.
    ShowFailureAlert(-36, 0);
    EXPECT_EQ(fake_.alerts.size(), 4u);
    EXPECT_EQ(fake_.beeps, 3);

    // 180 ticks still count as a repeat, 181 do not.
    fake_.tick += kRepeatTicks;
    ShowFailureAlert(-36, 0);
    EXPECT_EQ(fake_.beeps, 4);
    fake_.tick += kRepeatTicks + 1;
    ShowFailureAlert(-36, 0);
    EXPECT_EQ(fake_.alerts.size(), 5u);
}

TEST_F(FailureAlert, RepeatWindowSpansTheTickWrap) {
    fake_.tick = 0xFFFFFFF0u;
    ShowFailureAlert(-108, 0);
    // From 0xFFFFFFF0 to 0x20 is 0x30, or 48 ticks, in unsigned 32-bit arithmetic. Comparing the
    // values directly would see time run backwards and miss the repeat.
    fake_.tick = 0x20;
    ShowFailureAlert(-108, 0);
    EXPECT_EQ(fake_.alerts.size(), 1u);
    EXPECT_EQ(fake_.beeps, 1);
}

TEST_F(FailureAlert, FailureWhileReportingIsRaisedAsGeneralFailure) {
    fake_.failInTableLoad = true;
    // The I/O failure raised in the table hook does not reach the caller under its own code, and
    // no half-filled alert is shown.
    EXPECT_EQ(RaisedCode([] { ShowFailureAlert(-43, 0); }), kFailGeneral);
    EXPECT_TRUE(fake_.alerts.empty());
}

TEST_F(FailureAlert, ApplicationTableComesFirst) {
    AddTable(kExplanationTable + kApplicationTableOffset, {{-43, -43, 4}});
    AddTable(kExplanationTable, {{-43, -36, 1}});
    fake_.strings[{1128, 4}] = "application's own";
    fake_.strings[{128, 1}] = "general";
    EXPECT_EQ(Find(-43, kExplanationTable), "application's own");
    EXPECT_EQ(Find(-36, kExplanationTable), "general");
    // -43 stops at the first table, while -36 misses there and goes on to 128. Table 1128 is
    // loaded anew for the second lookup.
    EXPECT_EQ(fake_.tablesLoaded, (std::vector<int16_t>{1128, 1128, 128}));
}

TEST_F(FailureAlert, FirstMatchingEntryInStoredOrderWins) {
    // -55 fits the second and the third range, and stored order decides between them. The last
    // entry spans all 16-bit codes and catches what the others miss, such as 7.
    AddTable(kExplanationTable, {{10, 5, 1}, {-100, -50, 2}, {-60, -40, 3}, {-32768, 32767, 4}});
    for (int16_t index = 1; index <= 4; ++index)
        fake_.strings[{128, index}] = "entry " + std::to_string(index);
    EXPECT_EQ(Find(7, kExplanationTable), "entry 4") << "an inverted range never matches";
    EXPECT_EQ(Find(-55, kExplanationTable), "entry 2");
    EXPECT_EQ(Find(-45, kExplanationTable), "entry 3");
    EXPECT_EQ(Find(-32768, kExplanationTable), "entry 4");
}

TEST_F(FailureAlert, AbsentOrShortTablesFindNothing) {
    std::string text = "stale";
    EXPECT_FALSE(FindErrorTextInList(-43, 128, &text));
    EXPECT_EQ(text, "");
    fake_.strings[{128, 1}] = "found";
    struct Case {
        std::vector<uint8_t> data;
        bool found;
    };
    // Claims 40 entries but holds one. That entry is complete, so it is found, and the search has
    // to stop at the end of the data. With its last byte cut off, the entry must be ignored.
    std::vector<uint8_t> overstated = BuildTable({{-43, -43, 1}}, 40);
    std::vector<uint8_t> cut = overstated;
    cut.pop_back();
    const Case cases[] = {{{}, false},
                          {{0x00}, false},
                          {BuildTable({{-43, -43, 1}}, -1), false},
                          {cut, false},
                          {overstated, true}};
    for (const Case& c : cases) {
        fake_.tables[128] = c.data;
        EXPECT_EQ(FindErrorTextInList(-43, 128, &text), c.found) << c.data.size();
        EXPECT_EQ(text, c.found ? "found" : "");
    }
}

TEST_F(FailureAlert, TextsAreCutTo255Bytes) {
    AddTable(kExplanationTable, {{1, 1, 1}});
    fake_.strings[{128, 1}] = std::string(300, 'e');
    fake_.strings[{600, 2}] = std::string(400, 'm');
    ShowFailureAlert(1, Message(600, 2));
    ASSERT_EQ(fake_.alerts.size(), 1u);
    EXPECT_EQ(fake_.alerts[0].explanation.size(), kAlertTextCapacity);
    EXPECT_EQ(fake_.alerts[0].message.size(), kAlertTextCapacity);
}

// Relies on TearDown having restored the hooks, as it calls whichever function is installed; the
// fixture's lambda would go through gFake, which is null here.
TEST(FailureAlertStandIn, WritesTheThreeTextsToStandardError) {
    testing::internal::CaptureStderr();
    GetFoundationHooks().alerts.showAlertWithParams(184, "what", "then", "while", true);
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_NE(written.find("184"), std::string::npos);
    for (const char* text : {"what", "then", "while"})
        EXPECT_NE(written.find(text), std::string::npos) << text;
}
