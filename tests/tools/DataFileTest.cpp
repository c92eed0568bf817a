/*
 * Checks that the resources in the built data file agree with each other and with the codes and
 * item numbers listed here. Before each test, SetUp parses the file named by VELMORA_DATA_FILE
 * into resources_. The lookups build on one another: ErrorText finds a code's range in a 'RERR'
 * table and passes the item number to ListItem, which reads the 'STR#' list of the same id through
 * Find. Id 128 holds the explanations and 129 the recovery texts.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/tools/CompileHelpers.h"

using namespace rescomp_test;

namespace {

// Every failure code the program and its extensions raise: each needs an explanation and a
// recovery text.
constexpr int kFailureCodes[] = {
    -1,    -2,    -3,    -4,    -5,    -6,     -7,    -8,    -34,   -36,   -39,
    -43,   -45,   -108,  -128,  -192,  -32768, 1000,  1003,  1004,  1637,  1638,
    17001, 17002, 17003, 17004, 32000, 35521,  35522, 35523, 35524, 35525, 35526,
    35527, 35528, 35529, 35530, 35531, 35532,  35533, 35535, 45513,
};

class DataFile : public testing::Test {
protected:
    void SetUp() override {
        std::ifstream in(VELMORA_DATA_FILE, std::ios::binary);
        ASSERT_TRUE(in) << VELMORA_DATA_FILE;
        std::ostringstream bytes;
        bytes << in.rdbuf();
        resources_ = ReadResourceFile(bytes.str());
    }

    // Gives the first match, or null. The pointer leads into resources_, so it lasts only while
    // that vector is unchanged.
    const std::string* Find(const std::string& type, int16_t id) const {
        for (const ReadResource& resource : resources_) {
            if (resource.type == type && resource.id == id) return &resource.data;
        }
        return nullptr;
    }

    // Item index (1-based) of 'STR#' id, or nothing when the list or the item is missing.
    std::optional<std::string> ListItem(int16_t id, int index) const {
        const std::string* list = Find("STR#", id);
        // The null test must come first, and the count in the first two bytes bounds the walk
        // below.
        if (!list || index < 1 || index > static_cast<int>(BigEndian(*list, 0, 2))) return {};
        size_t at = 2;
        // Each step passes one length byte and its text. For the items "Hello" and "Goodbye",
        // index 2 moves from offset 2 to 2 + 1 + 5 = 8, where the length 7 stands.
        for (int i = 1; i < index; ++i) at += 1 + BigEndian(*list, at, 1);
        return list->substr(at + 1, BigEndian(*list, at, 1));
    }

    // The text the failure alert finds for a code: the first 'RERR' entry whose range holds it.
    std::optional<std::string> ErrorText(int code, int16_t id) const {
        const std::string* table = Find("RERR", id);
        if (!table) return {};
        // Codes above 32767 wrap to negative, as the table's 16-bit bounds do: 35523 becomes
        // -30013. Comparing the unwrapped code would never match such a range.
        const auto signedCode = static_cast<int16_t>(code);
        for (uint32_t i = 0; i < BigEndian(*table, 0, 2); ++i) {
            // After the 2-byte count, each entry takes six bytes: low, high and item number. The
            // third entry (i = 2) has them at offsets 14, 16 and 18.
            const auto low = static_cast<int16_t>(BigEndian(*table, 2 + 6 * i, 2));
            const auto high = static_cast<int16_t>(BigEndian(*table, 4 + 6 * i, 2));
            // The first matching range decides, even when its item is missing; later ranges that
            // overlap it are not tried.
            if (low <= signedCode && signedCode <= high)
                return ListItem(id, static_cast<int16_t>(BigEndian(*table, 6 + 6 * i, 2)));
        }
        return {};
    }

    std::vector<ReadResource> resources_;
};

}  // namespace

TEST_F(DataFile, EveryFailureCodeHasAnExplanationAndARecovery) {
    for (const int code : kFailureCodes) {
        const auto explanation = ErrorText(code, 128);
        const auto recovery = ErrorText(code, 129);
        EXPECT_TRUE(explanation && !explanation->empty()) << code;
        EXPECT_TRUE(recovery && !recovery->empty()) << code;
    }
    EXPECT_EQ(ErrorText(-108, 128), "There is not enough memory to finish this operation.");
    EXPECT_EQ(ErrorText(-108, 129), "Close some windows or documents and try again.");
    EXPECT_NE(ErrorText(-43, 128)->find("could not be found"), std::string::npos);
    EXPECT_NE(ErrorText(-34, 128)->find("space on the disk"), std::string::npos);
}

TEST_F(DataFile, EveryTableEntryNamesAnItemOfItsList) {
    for (const int16_t id : {128, 129, 130}) {
        const std::string* table = Find("RERR", id);
        ASSERT_NE(table, nullptr) << id;
        // Walks the entries themselves, so it also reaches one that ErrorText would never use
        // because an earlier range covers it.
        for (uint32_t i = 0; i < BigEndian(*table, 0, 2); ++i) {
            // Read as signed, so a stored 0xFFFF becomes -1 and ListItem turns it down.
            const int index = static_cast<int16_t>(BigEndian(*table, 6 + 6 * i, 2));
            const auto text = ListItem(id, index);
            EXPECT_TRUE(text && !text->empty()) << "'RERR' " << id << " entry " << i + 1;
        }
    }
}

TEST_F(DataFile, ListItemsNamedDirectlyHaveTexts) {
    // 'STR#' 128 item 3 warns about saving on a CD-ROM, item 34 about low memory; the
    // message words of list 130 name items 2, 7, 8, 10 and 11.
    for (const auto& [id, index] :
         {std::pair{128, 3}, {128, 34}, {130, 2}, {130, 7}, {130, 8}, {130, 10}, {130, 11}}) {
        const auto text = ListItem(static_cast<int16_t>(id), index);
        EXPECT_TRUE(text && !text->empty()) << id << " " << index;
    }
    EXPECT_NE(ListItem(128, 3)->find("CD-ROM"), std::string::npos);
    EXPECT_NE(ListItem(128, 34)->find("Memory is running low"), std::string::npos);
}

TEST_F(DataFile, LowMemoryWarningsStayOutOfTheExplanations) {
    const std::string* table = Find("RERR", 128);
    ASSERT_NE(table, nullptr);
    for (uint32_t i = 0; i < BigEndian(*table, 0, 2); ++i) {
        const int index = static_cast<int16_t>(BigEndian(*table, 6 + 6 * i, 2));
        // Items 34 to 36 are the low-memory warnings; an entry pointing at one would show it as
        // the explanation of a failure.
        EXPECT_TRUE(index < 34 || index > 36) << "'RERR' 128 entry " << i + 1;
    }
    for (const int index : {34, 35, 36})
        EXPECT_NE(ListItem(128, index)->find("Memory is"), std::string::npos) << index;
    // Both codes exceed the signed 16-bit range and are looked up as -30001 and -20023.
    EXPECT_NE(ErrorText(35535, 128)->find("type of the file"), std::string::npos);
    EXPECT_NE(ErrorText(45513, 128)->find("picture"), std::string::npos);
}

TEST_F(DataFile, DocumentQuestionsHaveTheirItems) {
    // Alert, then how many buttons lead its item list (the text follows them).
    for (const auto& [id, buttons] :
         {std::pair{231, 3}, {131, 3}, {132, 2}, {133, 2}, {134, 2}, {135, 1}, {139, 2}}) {
        const std::string* alert = Find("ALRT", static_cast<int16_t>(id));
        ASSERT_NE(alert, nullptr) << id;
        // The alert starts with an 8-byte rectangle; the id of its item list follows and must
        // equal the alert's own.
        EXPECT_EQ(static_cast<int>(BigEndian(*alert, 8, 2)), id);
        const std::string* items = Find("DITL", static_cast<int16_t>(id));
        ASSERT_NE(items, nullptr) << id;
        // A 'DITL' stores its item count less one. Two buttons and the text make three items,
        // stored as 2.
        ASSERT_EQ(static_cast<int>(BigEndian(*items, 0, 2)) + 1, buttons + 1) << id;
        // Every item has 14 fixed bytes, with its kind at offset 12 and its data length at 13, and
        // is padded to an even size. A length of 5 gives 19 bytes, so the next item starts 20
        // further on.
        size_t at = 2;
        for (int i = 1; i <= buttons + 1; ++i) {
            const int kind = static_cast<uint8_t>((*items)[at + 12]);
            const size_t length = static_cast<uint8_t>((*items)[at + 13]);
            // Kind 4 is a button and 8 is static text, which must come last.
            EXPECT_EQ(kind, i <= buttons ? 4 : 8) << id << " item " << i;
            at += 14 + length + ((14 + length) % 2);
        }
        // Ending exactly at the size shows that no length was misread and nothing trails the last
        // item.
        EXPECT_EQ(at, items->size()) << id;
    }
}
