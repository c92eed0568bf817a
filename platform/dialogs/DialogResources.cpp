/*
 * Turns big-endian resource bytes into a dialog description. A small reader moves a cursor through
 * the bytes and remembers the first failure, so the parsing functions can do several reads and
 * check once. They gather results in locals or a copy and change the caller's description only
 * after the reads have succeeded. Item colours are matched to items by position, so the item list
 * has to be read before them. Parameter texts are put in by a separate function that works on
 * strings alone.
 */
#include "platform/dialogs/DialogResources.h"

#include "foundation/failure/FailureCodes.h"
#include "foundation/strings/ParameterMarkers.h"

namespace {

// Big-endian reads that remember when one went past the end.
class ResourceReader {
public:
    explicit ResourceReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool Failed() const { return failed_; }
    size_t Offset() const { return offset_; }
    void Seek(size_t offset) {
        // An offset equal to the size is allowed: it is the end, where only reads of zero bytes
        // succeed. After a failure the cursor no longer moves.
        if (offset > bytes_.size()) failed_ = true;
        if (!failed_) offset_ = offset;
    }
    void Skip(size_t count) { Seek(offset_ + count); }
    uint8_t Byte() {
        if (!Need(1)) return 0;
        return bytes_[offset_++];
    }
    int16_t Word() {
        // The high byte is read in a statement of its own, because the two operands of | have no
        // fixed order of evaluation. Bytes 0x01, 0x02 give 0x0102 = 258.
        const int high = Byte();
        return static_cast<int16_t>(high << 8 | Byte());
    }
    ShortRect Rect() {
        ShortRect rect;
        rect.top = Word();
        rect.left = Word();
        rect.bottom = Word();
        rect.right = Word();
        return rect;
    }
    std::string Text(size_t length) {
        if (!Need(length)) return {};
        std::string text(reinterpret_cast<const char*>(bytes_.data() + offset_), length);
        offset_ += length;
        return text;
    }

private:
    bool Need(size_t count) {
        // The cursor never passes the end, so the subtraction cannot wrap, whereas adding a large
        // count to the offset could.
        if (failed_ || bytes_.size() - offset_ < count) failed_ = true;
        return !failed_;
    }

    std::span<const uint8_t> bytes_;
    size_t offset_ = 0;
    bool failed_ = false;
};

bool HasText(int16_t kind) {
    return kind == kPushButtonItem || kind == kCheckBoxItem || kind == kRadioButtonItem ||
           kind == kStaticTextItem || kind == kEditTextItem;
}

bool HasResource(int16_t kind) {
    return kind == kControlItem || kind == kIconItem || kind == kPictureItem;
}

void ReadItem(ResourceReader& reader, DialogItemDescription& item) {
    // The fixed part is 14 bytes: 4 skipped, 8 for the rectangle, 1 for the kind and 1 for the
    // length.
    reader.Skip(4);
    item.rect = reader.Rect();
    const uint8_t kindByte = reader.Byte();
    // The top bit means disabled and the other seven are the kind: 0x88 is a disabled static text
    // (8), 0x08 an enabled one.
    item.enabled = (kindByte & 0x80) == 0;
    item.kind = kindByte & 0x7F;
    const uint8_t length = reader.Byte();
    if (HasText(item.kind)) {
        item.text = reader.Text(length);
        // Text data is padded to an even length: 5 characters take 6 bytes. Without the skip the
        // next item would be read one byte early.
        if (length % 2 != 0) reader.Skip(1);
    } else if (HasResource(item.kind)) {
        // The length byte says 2; the data is the ID whatever it says.
        item.resourceID = reader.Word();
    } else if (item.kind == kHelpItem) {
        reader.Skip(1 + 2);
        item.resourceID = reader.Word();
        reader.Skip(2);
        item.kind = kUserItem;
    } else {
        item.kind = kUserItem;
    }
}

}  // namespace

std::string SubstituteParameterTexts(std::string text, const std::string& text0,
                                     const std::string& text1, const std::string& text2,
                                     const std::string& text3) {
    constexpr size_t kItemTextLimit = 255;
    const std::string* parameters[] = {&text0, &text1, &text2, &text3};
    // With text0 "see ^1" and text1 "B", "^0" becomes "see B"; a "^0" inside text1 stays, because
    // its turn is over.
    for (int digit = 0; digit < 4; ++digit)
        ReplaceParameterMarker(&text, static_cast<char>('0' + digit), *parameters[digit],
                               kItemTextLimit);
    return text;
}

int16_t ReadDialogResource(std::span<const uint8_t> bytes, DialogDescription& dialog) {
    ResourceReader reader(bytes);
    const ShortRect bounds = reader.Rect();
    reader.Skip(2 + 4 + 4);
    const int16_t itemList = reader.Word();
    const std::string title = reader.Text(reader.Byte());
    // Failure is sticky, so one check covers all the reads above, and nothing has been stored yet.
    if (reader.Failed()) return kFailEndOfFile;
    dialog.bounds = bounds;
    dialog.itemListID = itemList;
    dialog.title = title;
    return 0;
}

int16_t ReadAlertResource(std::span<const uint8_t> bytes, DialogDescription& dialog) {
    ResourceReader reader(bytes);
    const ShortRect bounds = reader.Rect();
    // Here the item list's ID directly follows the bounds; the bytes after it are not read.
    const int16_t itemList = reader.Word();
    if (reader.Failed()) return kFailEndOfFile;
    dialog.bounds = bounds;
    dialog.itemListID = itemList;
    return 0;
}

int16_t ReadItemList(std::span<const uint8_t> bytes, DialogDescription& dialog) {
    ResourceReader reader(bytes);
    // The stored number is one less than the count: 4 means 5 items. The unsigned cast keeps large
    // counts from turning negative.
    const int count = static_cast<uint16_t>(reader.Word()) + 1;
    // Each item takes at least 14 bytes: a count beyond the data is refused before any
    // memory is given to it.
    if (reader.Failed() || static_cast<size_t>(count) > bytes.size() / 14) return kFailEndOfFile;
    std::vector<DialogItemDescription> items(static_cast<size_t>(count));
    // Numbering goes on from the existing items: with 3 there, the first new one is number 4.
    int16_t number = static_cast<int16_t>(dialog.items.size());
    for (DialogItemDescription& item : items) {
        item.number = ++number;
        ReadItem(reader, item);
        if (reader.Failed()) return kFailEndOfFile;
    }
    dialog.items.insert(dialog.items.end(), items.begin(), items.end());
    return 0;
}

int16_t ReadItemColors(std::span<const uint8_t> bytes, DialogDescription& dialog) {
    ResourceReader reader(bytes);
    // Colours go into a copy, so a failure at a later item does not leave earlier ones recoloured.
    std::vector<DialogItemDescription> items = dialog.items;
    for (DialogItemDescription& item : items) {
        const uint16_t flags = static_cast<uint16_t>(reader.Word());
        const uint16_t offset = static_cast<uint16_t>(reader.Word());
        if (reader.Failed()) return kFailEndOfFile;
        // The entry's two words are consumed before this test; skipping them too would shift the
        // entries of all later items.
        if (item.kind != kStaticTextItem && item.kind != kEditTextItem) continue;
        if (flags == 0 && offset == 0) continue;
        const size_t entries = reader.Offset();
        // A second reader follows the offset, which counts from the start of the resource, while
        // the first keeps its place among the entries.
        ResourceReader style(bytes);
        // Each flag bit admits one field of the style record. For offset 40 the text colour is at
        // bytes 46 to 51, the back colour at 52 to 57 and the last word at 58.
        if (flags & 0x0008) {
            style.Seek(offset + 6u);
            for (uint16_t& component : item.textColor)
                component = static_cast<uint16_t>(style.Word());
        }
        if (flags & 0x2000) {
            style.Seek(offset + 12u);
            for (uint16_t& component : item.backColor)
                component = static_cast<uint16_t>(style.Word());
        }
        if (flags & 0x4000) {
            style.Seek(offset + 18u);
            // ColoredStaticProcedure paints the text itself only when this is set, so a text
            // colour alone does not change the drawing.
            if (style.Word() == 1) item.hasColors = true;
        }
        if (style.Failed()) return kFailEndOfFile;
        reader.Seek(entries);
    }
    dialog.items = std::move(items);
    return 0;
}
