/*
 * Checks both halves of the dialog code: reading big-endian resource bytes into a
 * DialogDescription, and writing such a description out as a little-endian Win32 dialog template.
 * Bytes builds the input of the readers, Expected the output the builder must match byte for byte.
 * Item colours are read into a description whose items are already there, so ReadItemList has to
 * run before ReadItemColors. Between the two halves stand the tests of parameter texts, one of
 * which swaps a global hook and must put it back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/failure/FailureCodes.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/strings/TextSettings.h"
#include "platform/dialogs/DialogResources.h"
#include "platform/dialogs/DialogTemplateBuilder.h"
#include "winsys/api/Windows.h"
#include "winsys/control/WinsysControl.h"

namespace {

// Resource bytes written by hand: big-endian words, counted texts.
class Bytes {
public:
    // High byte first. The casts keep the low 16 bits, so 0xFFFF can be passed as a plain int.
    Bytes& Word(int value) {
        bytes_.push_back(static_cast<uint8_t>(value >> 8));
        bytes_.push_back(static_cast<uint8_t>(value));
        return *this;
    }
    Bytes& Byte(int value) {
        bytes_.push_back(static_cast<uint8_t>(value));
        return *this;
    }
    Bytes& Rect(int top, int left, int bottom, int right) {
        return Word(top).Word(left).Word(bottom).Word(right);
    }
    // The length goes in front as one byte and no terminator follows, so a text must stay within
    // 255 bytes. Padding is left to the caller, who adds Byte(0) after an odd text.
    Bytes& Counted(const std::string& text) {
        Byte(static_cast<int>(text.size()));
        for (char c : text) Byte(c);
        return *this;
    }
    // An item's placeholder, rectangle and kind byte.
    Bytes& Item(int kind, int top) {
        // These are 13 bytes, and the count byte that follows makes 14. Whether an item needs a
        // pad byte therefore depends on its text alone: "OK" ends at 16, "Box" at 17 and takes one
        // more.
        return Word(0).Word(0).Rect(top, 10, top + 20, 90).Byte(kind);
    }
    // The span points into bytes_, so it holds only while this object lives and nothing more is
    // appended.
    std::span<const uint8_t> Span() const { return bytes_; }
    std::vector<uint8_t> bytes_;
};

// One item of every kind: texts of odd and even length, a disabled one, a help item.
Bytes EveryKindList() {
    Bytes list;
    // The list starts with its number of items less one, so nine items are written as 8.
    list.Word(9 - 1);
    list.Item(4, 0).Counted("OK");            // push button, even: no pad
    list.Item(5, 20).Counted("Box").Byte(0);  // check box, odd: one pad byte
    // The top bit of the kind byte marks the item disabled and is not part of the kind: 0x86 must
    // read back as kind 6 with enabled false.
    list.Item(6 | 0x80, 40).Counted("R");     // disabled radio button
    list.Byte(0);
    list.Item(8, 60).Counted("Hi ^0!");                           // static text, even
    list.Item(16, 80).Counted("edit");                            // edit text
    // Icons and pictures carry a two-byte resource number where the other items have their text,
    // which is why they read back with an empty text.
    list.Item(32, 100).Byte(2).Word(1);                           // icon 1
    list.Item(64, 120).Byte(2).Word(128);                         // picture 128
    list.Item(1, 140).Byte(6).Byte(0).Word(0).Word(300).Word(0);  // help item
    list.Item(0, 160).Byte(0);                                    // user item
    return list;
}

TEST(DialogResourcesTest, ItemListsReadEveryKind) {
    const Bytes list = EveryKindList();
    DialogDescription dialog;
    ASSERT_EQ(ReadItemList(list.Span(), dialog), 0);
    struct Expected {
        int16_t kind;
        bool enabled;
        const char* text;
        int16_t resource;
        int16_t top;
    };
    // The help item and the user item both come back as kind 0; what tells them apart is the
    // resource, 300 against 0.
    const Expected kItems[] = {
        {4, true, "OK", 0, 0},      {5, true, "Box", 0, 20},   {6, false, "R", 0, 40},
        {8, true, "Hi ^0!", 0, 60}, {16, true, "edit", 0, 80}, {32, true, "", 1, 100},
        {64, true, "", 128, 120},   {0, true, "", 300, 140},   {0, true, "", 0, 160},
    };
    ASSERT_EQ(dialog.items.size(), std::size(kItems));
    for (size_t i = 0; i < std::size(kItems); ++i) {
        const DialogItemDescription& item = dialog.items[i];
        // Items are numbered from 1 in list order, one ahead of the vector's index.
        EXPECT_EQ(item.number, static_cast<int16_t>(i + 1));
        EXPECT_EQ(item.kind, kItems[i].kind) << i;
        EXPECT_EQ(item.enabled, kItems[i].enabled) << i;
        EXPECT_EQ(item.text, kItems[i].text) << i;
        EXPECT_EQ(item.resourceID, kItems[i].resource) << i;
        EXPECT_EQ(item.rect.top, kItems[i].top) << i;
    }
}

TEST(DialogResourcesTest, EveryShortenedResourceIsAnEndOfData) {
    const Bytes list = EveryKindList();
    Bytes dlog;
    // The fixed part takes 20 bytes: the rectangle's 8, a word, four single bytes and three words,
    // the last being the item list's number. The counted title brings the whole to 26.
    dlog.Rect(40, 40, 200, 300)
        .Word(1)
        .Byte(1)
        .Byte(0)
        .Byte(1)
        .Byte(0)
        .Word(0)
        .Word(0)
        .Word(3800)
        .Counted("About");
    Bytes alrt;
    alrt.Rect(40, 40, 120, 300).Word(180).Word(0x7777);
    using Reader = int16_t (*)(std::span<const uint8_t>, DialogDescription&);
    const std::pair<Reader, const Bytes*> kReaders[] = {
        {ReadItemList, &list}, {ReadDialogResource, &dlog}, {ReadAlertResource, &alrt}};
    for (const auto& [read, bytes] : kReaders) {
        DialogDescription whole;
        ASSERT_EQ(read(bytes->Span(), whole), 0);
        // For the alert the loop ends at 10 bytes, the rectangle and one word. The trailing 0x7777
        // is there to be ignored, so cutting it off is not expected to fail.
        const size_t needed = bytes == &alrt ? 10 : bytes->bytes_.size();
        for (size_t size = 0; size < needed; ++size) {
            DialogDescription dialog;
            // A title set beforehand shows that a failed read leaves the caller's description as
            // it was, instead of half filled.
            dialog.title = "kept";
            EXPECT_EQ(read(bytes->Span().first(size), dialog), kFailEndOfFile) << size;
            EXPECT_EQ(dialog.title, "kept");
            EXPECT_TRUE(dialog.items.empty());
        }
    }
    DialogDescription dialog;
    ASSERT_EQ(ReadDialogResource(dlog.Span(), dialog), 0);
    EXPECT_EQ(dialog.title, "About");
    EXPECT_EQ(dialog.itemListID, 3800);
    EXPECT_EQ(dialog.bounds.right, 300);
    // A count far beyond the data is refused before anything is made for it.
    Bytes huge;
    huge.Word(0xFFFF).Item(0, 0).Byte(0);
    EXPECT_EQ(ReadItemList(huge.Span(), dialog), kFailEndOfFile);
}

TEST(DialogResourcesTest, ColourTablesColourTextItemsOnly) {
    DialogDescription dialog;
    Bytes list;
    list.Word(2);
    list.Item(8, 0).Counted("text");
    list.Item(4, 20).Counted("OK");
    list.Item(16, 40).Counted("ed");
    ASSERT_EQ(ReadItemList(list.Span(), dialog), 0);
    Bytes table;
    // Each item has an entry of two words, flags and an offset from the table's start. Three
    // entries take 12 bytes, so the first style record lies at 12.
    table.Word(0x0008 | 0x2000 | 0x4000).Word(12);  // the text's style at 12
    // This entry points at the same record as the text's, so a reader that went by the entry and
    // not by the item's kind would colour the button too.
    table.Word(0x0008).Word(12);                    // the button's: skipped
    table.Word(0).Word(0);                          // the edit's: empty
    table.Word(0).Word(0).Word(0);                  // style record: 6 bytes, then text colour
    // Three words of text colour, then three of background: textColor[2] is 0x3333 and
    // backColor[0] is 0x4444.
    table.Word(0x1111).Word(0x2222).Word(0x3333).Word(0x4444).Word(0x5555).Word(0x6666);
    table.Word(1);
    ASSERT_EQ(ReadItemColors(table.Span(), dialog), 0);
    const DialogItemDescription& text = dialog.items[0];
    EXPECT_EQ(text.textColor[0], 0x1111);
    EXPECT_EQ(text.textColor[2], 0x3333);
    EXPECT_EQ(text.backColor[0], 0x4444);
    EXPECT_TRUE(text.hasColors);
    EXPECT_EQ(dialog.items[1].textColor[0], 0);
    EXPECT_FALSE(dialog.items[2].hasColors);
    // A style record past the table's end, or fewer entries than items: end of data.
    Bytes outside;
    // Three whole entries, one for each item, so it is the offset 400 in a table of 12 bytes that
    // makes this fail and not a lack of entries.
    outside.Word(0x0008).Word(400).Word(0).Word(0).Word(0).Word(0);
    EXPECT_EQ(ReadItemColors(outside.Span(), dialog), kFailEndOfFile);
    Bytes shortTable;
    shortTable.Word(0).Word(0);
    EXPECT_EQ(ReadItemColors(shortTable.Span(), dialog), kFailEndOfFile);
    EXPECT_EQ(dialog.items[0].textColor[0], 0x1111);  // left as it was
}

// The markers are replaced in passes from ^0 to ^3. In "^0" with the texts "^1" and "one", the
// first pass leaves "^1" and the second turns it into "one". The other way round, a "^0" brought
// in by the second pass stays, since its pass is over.
TEST(DialogResourcesTest, MarkersTakeTheParameterTexts) {
    struct Case {
        const char* text;
        const char* zero;
        const char* one;
        const char* expected;
    };
    const Case kCases[] = {
        {"Open ^0?", "a.scn", "", "Open a.scn?"},
        {"^0 and ^0", "x", "", "x and x"},
        {"gone ^3", "", "", "gone "},
        {"^0", "^1", "one", "one"},  // a later marker in a text is replaced in turn
        {"^1", "", "^0", "^0"},      // an earlier one is not
        {"^0^0", "^0", "", "^0^0"},  // a text holding its own marker: once each
        {"no markers ^", "x", "", "no markers ^"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(SubstituteParameterTexts(c.text, c.zero, c.one, "", ""), c.expected) << c.text;
    EXPECT_EQ(SubstituteParameterTexts("^2^3", "", "", "two", "three"), "twothree");
    // Two texts of 200 bytes would make 400; the result is cut at 255, the most a counted string
    // holds.
    EXPECT_EQ(SubstituteParameterTexts("^0^0", std::string(200, 'a'), "", "", "").size(), 255u);
}

// On a double-byte system a caret that is the second byte of a character is no marker.
TEST(DialogResourcesTest, MarkersAreFoundByCharacter) {
    // The hook is global, so the saved source has to go back before the test ends. The checks in
    // between are EXPECTs, which let the test run on to the restoring line when they fail.
    const DoubleByteInfoSource saved = GetFoundationHooks().text.doubleByteInfo;
    GetFoundationHooks().text.doubleByteInfo = [] {
        return DoubleByteInfo{0x0411, {0x81, 0x9F, 0xE0, 0xFC}};
    };
    // 0x81 lies in the first lead-byte range and takes the caret with it as one character, so just
    // the second marker is replaced. In the next text 0x40 completes the character and the caret
    // after it counts again.
    EXPECT_EQ(SubstituteParameterTexts("\x81^0 ^0", "x", "", "", ""), "\x81^0 x");
    EXPECT_EQ(SubstituteParameterTexts("\x81\x40^0", "x", "", "", ""), "\x81\x40x");
    GetFoundationHooks().text.doubleByteInfo = saved;
    EXPECT_EQ(SubstituteParameterTexts("\x81^0", "x", "", "", ""), "\x81x");
}

// Template bytes written by hand: little-endian words, UTF-16 texts.
class Expected {
public:
    Expected& Word(unsigned value) {
        bytes.push_back(static_cast<uint8_t>(value));
        bytes.push_back(static_cast<uint8_t>(value >> 8));
        return *this;
    }
    // Low word first, which with Word's order gives the four bytes in little-endian order.
    Expected& Dword(uint32_t value) { return Word(value & 0xFFFF).Word(value >> 16); }
    // One word for each UTF-16 unit and a zero word at the end, so an empty text is a single zero
    // word.
    Expected& Text(std::u16string text) {
        for (char16_t unit : text) Word(unit);
        return Word(0);
    }
    // Fills up to a multiple of four counted from the template's start, and adds nothing when
    // already there.
    Expected& Pad() {
        while (bytes.size() % 4 != 0) bytes.push_back(0);
        return *this;
    }
    std::vector<uint8_t> bytes;
};

// Copies the block while it is locked and frees it afterwards, so callers compare a plain vector
// and own no global memory.
std::vector<uint8_t> Built(const DialogDescription& dialog, const TemplateMetrics& metrics) {
    size_t size = 0;
    HGLOBAL block = BuildDialogTemplate(dialog, metrics, &size);
    EXPECT_NE(block, nullptr);
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
    std::vector<uint8_t> copy(bytes, bytes + size);
    GlobalUnlock(block);
    GlobalFree(block);
    return copy;
}

DialogItemDescription Item(int16_t number, int16_t kind, ShortRect rect, std::string text = "",
                           int16_t resource = 0) {
    DialogItemDescription item;
    item.number = number;
    item.kind = kind;
    item.rect = rect;
    item.text = std::move(text);
    item.resourceID = resource;
    return item;
}

TEST(DialogTemplateBuilderTest, WritesTheTemplateOfEveryItemKind) {
    ResetWinsys();
    TemplateMetrics metrics;  // base units 8 x 16: a pixel is half a unit across, one in height
    metrics.screenWidth = 640;
    metrics.screenHeight = 480;
    metrics.buttonWidth = 60;
    metrics.buttonHeight = 20;
    DialogDescription dialog;
    // 640 less 400 leaves 120 pixels at each side and 480 less 200 leaves 140 above and below.
    // Halved into dialog units, the header holds 60, 70, 200 and 100.
    dialog.bounds = {100, 100, 300, 500};  // 400 x 200, centred at 120, 140 pixels
    dialog.title = "Caf\xE9";
    dialog.items = {
        Item(1, kPushButtonItem, {150, 300, 180, 400}),
        Item(2, kStaticTextItem, {10, 10, 30, 200}, "Hello \x80"),
        Item(3, kPictureItem, {0, 0, 50, 50}, "", 128),
        Item(4, kCheckBoxItem, {40, 10, 60, 100}),
        Item(5, kIconItem, {70, 10, 102, 42}, "", 2),
        Item(6, kIconItem, {70, 50, 102, 82}, "", 200),
        Item(7, kEditTextItem, {110, 10, 130, 200}),
        Item(8, kRadioButtonItem, {140, 10, 160, 100}),
    };
    constexpr uint32_t kChildVisible = 0x50000000;
    Expected expected;
    expected.Dword(0x90C00081).Dword(0).Word(8).Word(60).Word(70).Word(200).Word(100);
    expected.Word(0).Word(0).Text(u"Caf\u00E9").Pad();
    // An item must start on a four-byte boundary, hence the padding before it and not after. The
    // closing zero word says that no creation data follows.
    auto item = [&](uint32_t style, int x, int y, int cx, int cy, int id, std::u16string name,
                    std::u16string title = u"") {
        expected.Pad().Dword(style).Dword(0).Word(x).Word(y).Word(cx).Word(cy).Word(id);
        expected.Text(name).Text(title).Word(0);
    };
    // Third in the description yet written first. The icon with resource 200 uses the same window
    // class but keeps its place.
    item(kChildVisible, 0, 0, 25, 25, 3, u"KVWinBmp");                // picture first
    // The item is 100 x 30 pixels with its middle at 350, 165. A 60 x 20 button around that point
    // starts at 320, 155, which halves to 160 and, rounded up, 78.
    item(kChildVisible | WS_TABSTOP, 160, 78, 30, 10, 1, u"button");  // centred 60 x 20
    item(kChildVisible, 5, 5, 95, 10, 2, u"WKVSTATIC", u"Hello \u20AC");
    item(kChildVisible | WS_TABSTOP | 3, 5, 20, 45, 10, 4, u"button");
    item(kChildVisible | 3, 5, 35, 16, 16, 5, u"static");
    item(kChildVisible, 25, 35, 16, 16, 6, u"KVWinBmp");
    item(kChildVisible | WS_TABSTOP, 5, 55, 95, 10, 7, u"edit");
    item(kChildVisible | 9, 5, 70, 45, 10, 8, u"button");
    expected.Pad();
    EXPECT_EQ(Built(dialog, metrics), expected.bytes);

    // Modeless: a border instead of a caption, push buttons not shown at first; an empty
    // title is the application's name.
    dialog.modal = false;
    dialog.title.clear();
    metrics.applicationName = "Velmora";
    // Keeps just the push button, so the item count in the expected header drops from 8 to 1.
    dialog.items.resize(1);
    Expected modeless;
    modeless.Dword(0x90800001).Dword(0).Word(1).Word(60).Word(70).Word(200).Word(100);
    modeless.Word(0).Word(0).Text(u"Velmora").Pad();
    modeless.Dword(WS_CHILD | WS_TABSTOP).Dword(0).Word(160).Word(78).Word(30).Word(10).Word(1);
    modeless.Text(u"button").Text(u"").Word(0).Pad();
    EXPECT_EQ(Built(dialog, metrics), modeless.bytes);
}

}  // namespace
