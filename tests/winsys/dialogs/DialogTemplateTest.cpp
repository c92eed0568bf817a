/*
 * Feeds byte images made by TemplateBuilder to ReadDialogTemplate and checks what it extracts or
 * refuses. A shared sample supplies the well-formed case and, cut at each length, the truncated
 * ones; other tests alter the creation data size or use an unlisted class ordinal. Class ordinals
 * and the conversion of UTF-16 to single bytes are checked directly.
 */
#include <gtest/gtest.h>

#include "tests/winsys/dialogs/StandInControls.h"
#include "winsys/dialogs/DialogTemplate.h"

namespace {

// One item gives its class as an ordinal and the other as a name, so both encodings are read.
TemplateBuilder SampleTemplate() {
    TemplateBuilder sample(WS_POPUP | WS_CAPTION | DS_SETFONT, 3, 4, 120, 60, "Sample", 9, "Sans");
    sample.Item(WS_CHILD | WS_TABSTOP, 5, 6, 40, 14, IDOK, 0x80, "OK");
    sample.Item(WS_CHILD, 5, 26, 40, 10, 7, "TestLabel", "Label");
    return sample;
}

TEST(DialogTemplateTest, ReadsHeaderFontAndItems) {
    const TemplateBuilder sample = SampleTemplate();
    auto dialog = ReadDialogTemplate(sample.Bytes().data(), sample.Bytes().size());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->style, WS_POPUP | WS_CAPTION | DS_SETFONT);
    EXPECT_EQ(dialog->cx, 120);
    EXPECT_EQ(dialog->title, "Sample");
    EXPECT_EQ(dialog->pointSize, 9);
    EXPECT_EQ(dialog->typeface, "Sans");
    ASSERT_EQ(dialog->items.size(), 2u);
    EXPECT_EQ(dialog->items[0].className, "BUTTON");
    EXPECT_EQ(dialog->items[0].id, IDOK);
    EXPECT_EQ(dialog->items[1].className, "TestLabel");
    EXPECT_EQ(dialog->items[1].title.text, "Label");
    EXPECT_EQ(dialog->items[1].y, 26);
    EXPECT_EQ(dialog->items[1].creationData, nullptr);
}

TEST(DialogTemplateTest, StandardOrdinalsNameTheirClasses) {
    // The last two entries lie just outside the range 0x80 to 0x85 and must give an empty name.
    const std::pair<WORD, const char*> kCases[] = {
        {0x80, "BUTTON"},    {0x81, "EDIT"},     {0x82, "STATIC"}, {0x83, "LISTBOX"},
        {0x84, "SCROLLBAR"}, {0x85, "COMBOBOX"}, {0x86, ""},       {0x7F, ""},
    };
    for (const auto& [ordinal, name] : kCases) EXPECT_EQ(StandardClassName(ordinal), name);
}

TEST(DialogTemplateTest, EveryShortenedTemplateIsRefused) {
    const TemplateBuilder sample = SampleTemplate();
    const std::vector<BYTE>& bytes = sample.Bytes();
    // Stops one byte short of the full size, which ReadsHeaderFontAndItems expects to be accepted.
    for (size_t size = 0; size < bytes.size(); ++size) {
        std::vector<BYTE> prefix(bytes.begin(), bytes.begin() + static_cast<long>(size));
        EXPECT_FALSE(ReadDialogTemplate(prefix.data(), prefix.size())) << size;
    }
}

TEST(DialogTemplateTest, CreationDataIsCheckedAgainstTheTemplate) {
    TemplateBuilder sample(WS_POPUP, 0, 0, 10, 10, "");
    sample.Item(WS_CHILD, 0, 0, 5, 5, 1, "TestLabel", "");
    std::vector<BYTE> bytes = sample.Bytes();
    // The item's creation data size is the template's last word, so it is patched low byte first
    // and the extra bytes follow it. Each call works on a fresh copy.
    auto withData = [&](WORD size, size_t extra) {
        std::vector<BYTE> data = bytes;
        data[data.size() - 2] = static_cast<BYTE>(size);
        data[data.size() - 1] = static_cast<BYTE>(size >> 8);
        data.resize(data.size() + extra, 0xAB);
        return ReadDialogTemplate(data.data(), data.size());
    };
    // The size counts its own two bytes, so 6 matches the 4 added bytes exactly, while 8 would
    // need 6.
    auto fits = withData(6, 4);
    ASSERT_TRUE(fits);
    EXPECT_NE(fits->items[0].creationData, nullptr);
    EXPECT_FALSE(withData(1, 4));  // shorter than its own size word
    EXPECT_FALSE(withData(8, 4));  // runs past the end
    // A class ordinal outside the standard ones is refused.
    TemplateBuilder odd(WS_POPUP, 0, 0, 10, 10, "");
    odd.Item(WS_CHILD, 0, 0, 5, 5, 1, 0x90, "");
    EXPECT_FALSE(ReadDialogTemplate(odd.Bytes().data(), odd.Bytes().size()));
}

TEST(DialogTemplateTest, TextsBecomeWindows1252) {
    EXPECT_EQ(ByteFromUtf16(u'A'), 'A');
    EXPECT_EQ(ByteFromUtf16(u'\u00E9'), '\xE9');
    EXPECT_EQ(ByteFromUtf16(u'\u20AC'), '\x80');
    EXPECT_EQ(ByteFromUtf16(u'\u2026'), '\x85');
    // A character with no place in the code page becomes a question mark.
    EXPECT_EQ(ByteFromUtf16(u'\u65E5'), '?');
}

}  // namespace
