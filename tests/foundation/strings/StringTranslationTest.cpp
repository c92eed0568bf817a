/*
 * Drives TranslateChars and the table behind it with hand-built data, one direction at a time.
 * TranslationData collects the two byte maps and their escape lists, Load packs them into one
 * block for LoadCharTranslation, and strings translated afterwards go through that table. The
 * table is global rather than part of a string, so the fixture frees it after each test and a test
 * that needs one loads its own.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/strings/CharTranslation.h"
#include "foundation/strings/FixedStrings.h"

namespace {

// Builds 'TRSL' data: identity maps with the given changes, and escape lists.
class TranslationData {
public:
    TranslationData() {
        for (int direction = 0; direction < 2; ++direction)
            for (int c = 0; c < 256; ++c)
                Set(direction, static_cast<uint8_t>(c), static_cast<uint8_t>(c));
    }
    // The stored table runs by rows of the 16 x 16 map, which runs by columns.
    void Set(int direction, uint8_t from, uint8_t to) {
        // For 'a', 0x61, row 1 and column 6 give index 22 in direction 0 and 278 in direction 1.
        bytes_[direction * 256 + 16 * (from % 16) + from / 16] = to;
    }
    void Escape(int direction, uint8_t from, const char* text) {
        // The map holds just the marker; the text is looked up by its byte in the list, where an
        // entry is the byte, the text and a NUL.
        Set(direction, from, CharTranslation::kEscape);
        std::vector<uint8_t>& list = lists_[direction];
        list.push_back(from);
        for (const char* p = text; *p; ++p) list.push_back(static_cast<uint8_t>(*p));
        list.push_back(0);
    }
    void Load() {
        std::vector<uint8_t> data(bytes_, bytes_ + 512);
        for (const auto& list : lists_) {
            // The list length is stored in a single byte, so one direction has room for at most
            // 255 bytes of entries; "[E]" for 'e' takes 5.
            data.push_back(static_cast<uint8_t>(list.size()));
            data.insert(data.end(), list.begin(), list.end());
        }
        LoadCharTranslation(data.data(), static_cast<int32_t>(data.size()));
    }

private:
    uint8_t bytes_[512];
    std::vector<uint8_t> lists_[2];
};

class StringTranslation : public ::testing::Test {
protected:
    void TearDown() override { FreeCharTranslation(); }
    TranslationData data_;
};

}  // namespace

TEST_F(StringTranslation, MapsRemovesAndExpandsPerDirection) {
    data_.Set(0, 'a', 'A');
    data_.Set(0, 'x', 0);
    data_.Escape(0, 'e', "[E]");
    data_.Escape(1, 'z', "<zz>");
    data_.Escape(1, 'q', "Q");
    data_.Load();

    RString31 s("axe qz");
    s.TranslateChars(0);
    EXPECT_STREQ(s.GetBuffer(), "A[E] qz");
    EXPECT_EQ(s.GetCharCount(), 7);
    s.TranslateChars(1);
    EXPECT_STREQ(s.GetBuffer(), "A[E] Q<zz>");
}

TEST_F(StringTranslation, ExpansionThatWouldFillTheCapacityDropsTheCharacter) {
    data_.Escape(0, '#', "12345");
    data_.Set(0, '%', CharTranslation::kEscape);  // no text in the list
    data_.Load();
    RString15 s("abcdefghij#%");  // 12 bytes + 5 would reach 15
    s.TranslateChars(0);
    EXPECT_STREQ(s.GetBuffer(), "abcdefghij");
    // Nine bytes grow by four to 13, which still leaves room, so the text goes in.
    RString15 room("abcdefgh#");
    room.TranslateChars(0);
    EXPECT_STREQ(room.GetBuffer(), "abcdefgh12345");
}

TEST_F(StringTranslation, WithoutTranslationOrWithShortDataTextsStayAsTheyAre) {
    RString15 s("abc");
    s.TranslateChars(0);
    EXPECT_STREQ(s.GetBuffer(), "abc");
    const uint8_t shortData[100] = {};
    LoadCharTranslation(shortData, sizeof shortData);
    EXPECT_EQ(GetCharTranslation(), nullptr);
}

TEST_F(StringTranslation, EscapeListsCutByTheDataEndAreReadSafely) {
    std::vector<uint8_t> data(513, 0);
    for (int c = 0; c < 512; ++c) data[c] = static_cast<uint8_t>(c);  // not a real map
    data[512] = 200;  // claims far more than follows
    data.push_back('a');
    data.push_back('b');  // an entry without its NUL
    LoadCharTranslation(data.data(), static_cast<int32_t>(data.size()));
    ASSERT_NE(GetCharTranslation(), nullptr);
    // Of the 200 claimed bytes just two are present, and nothing is left for a list of direction
    // 1.
    EXPECT_STREQ(GetCharTranslation()->FindEscape('a', 0), "b");
    EXPECT_EQ(GetCharTranslation()->FindEscape('c', 0), nullptr);
    EXPECT_EQ(GetCharTranslation()->FindEscape('a', 1), nullptr);
    EXPECT_EQ(GetCharTranslation()->Map(0, 0x01), 0x10);  // the table is transposed
}
