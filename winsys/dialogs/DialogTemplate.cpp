/*
 * Turns the bytes of a dialog template into a ParsedDialog, and builds the bytes of an empty one.
 * ReadDialogTemplate takes the header fields in their stored order and then has ReadItem take each
 * control, both through one TemplateReader that holds the position. A read past the end sets a
 * lasting failure and yields zeros, so the result is checked after the loop instead of after each
 * field. Text is converted between UTF-16 and code page 1252, and creation data stays a pointer
 * into the caller's bytes.
 */
#include "winsys/dialogs/DialogTemplate.h"

#include <array>

#include "winsys/gdi/Codepage1252.h"

namespace {

// Reads little-endian numbers and 16-bit arrays, failing once anything lies outside.
class TemplateReader {
public:
    TemplateReader(const BYTE* bytes, size_t size) : bytes_(bytes), size_(size) {}

    bool Failed() const { return failed_; }
    size_t Offset() const { return offset_; }
    const BYTE* Here() const { return bytes_ + offset_; }

    WORD Word() {
        if (!Need(2)) return 0;
        WORD value = static_cast<WORD>(bytes_[offset_] | bytes_[offset_ + 1] << 8);
        offset_ += 2;
        return value;
    }
    DWORD Dword() {
        // The low word is read in its own statement, because the operands of | have no fixed order
        // of evaluation.
        DWORD low = Word();
        return low | static_cast<DWORD>(Word()) << 16;
    }
    short Short() { return static_cast<short>(Word()); }

    std::string Text() {
        std::string text;
        // A failed read also returns 0, so text without a terminator stops at the end of the data.
        for (WORD unit = Word(); unit != 0 && !failed_; unit = Word())
            text.push_back(ByteFromUtf16(static_cast<char16_t>(unit)));
        return text;
    }
    // 0xFFFF and an ordinal, or a text.
    TemplateName Name() {
        TemplateName name;
        if (!Need(2)) return name;
        if (bytes_[offset_] == 0xFF && bytes_[offset_ + 1] == 0xFF) {
            Word();
            name.isOrdinal = true;
            name.ordinal = Word();
            return name;
        }
        name.text = Text();
        return name;
    }
    void Fail() { failed_ = true; }
    void Skip(size_t count) {
        if (Need(count)) offset_ += count;
    }
    void AlignTo(size_t boundary) {
        // Alignment counts from the template's start, not from the memory address: offset 26 with
        // boundary 4 skips 2 bytes.
        size_t extra = offset_ % boundary;
        if (extra != 0) Skip(boundary - extra);
    }

private:
    bool Need(size_t count) {
        // The offset never passes the size, so the subtraction cannot wrap, whereas offset plus
        // count could.
        if (failed_ || size_ - offset_ < count) failed_ = true;
        return !failed_;
    }

    const BYTE* bytes_;
    size_t size_;
    size_t offset_ = 0;
    bool failed_ = false;
};

void ReadItem(TemplateReader& reader, ParsedDialogItem& item) {
    reader.AlignTo(4);
    item.style = reader.Dword();
    item.exStyle = reader.Dword();
    item.x = reader.Short();
    item.y = reader.Short();
    item.cx = reader.Short();
    item.cy = reader.Short();
    item.id = reader.Word();
    TemplateName className = reader.Name();
    item.className = className.isOrdinal ? StandardClassName(className.ordinal) : className.text;
    // An ordinal without a standard class makes the whole template fail.
    if (className.isOrdinal && item.className.empty()) reader.Fail();
    item.title = reader.Name();
    // Taken before the size word is read, so the creation data handed to the control begins with
    // its size.
    const BYTE* data = reader.Here();
    WORD dataSize = reader.Word();
    if (dataSize == 0) return;
    // The size counts its own word.
    if (dataSize < 2) {
        reader.Fail();
        return;
    }
    // A size of 6 leaves 4 bytes to skip, as its own 2 are already read.
    reader.Skip(dataSize - 2u);
    item.creationData = data;
}

}  // namespace

std::optional<ParsedDialog> ReadDialogTemplate(const BYTE* bytes, size_t size) {
    if (bytes == nullptr) return std::nullopt;
    TemplateReader reader(bytes, size);
    ParsedDialog dialog;
    dialog.style = reader.Dword();
    dialog.exStyle = reader.Dword();
    const WORD count = reader.Word();
    dialog.x = reader.Short();
    dialog.y = reader.Short();
    dialog.cx = reader.Short();
    dialog.cy = reader.Short();
    dialog.menu = reader.Name();
    dialog.className = reader.Name();
    dialog.title = reader.Text();
    // These fields exist only with DS_SETFONT; without it the items follow the title directly.
    if (dialog.style & DS_SETFONT) {
        dialog.pointSize = reader.Word();
        dialog.typeface = reader.Text();
    }
    for (WORD i = 0; i < count && !reader.Failed(); ++i)
        ReadItem(reader, dialog.items.emplace_back());
    if (reader.Failed()) return std::nullopt;
    return dialog;
}

// Ordinals run from 0x80 to 0x85, so 0x82 is index 2, STATIC. Others give an empty name, which
// ReadItem treats as a failure.
std::string StandardClassName(WORD ordinal) {
    static const std::array<const char*, 6> kNames = {"BUTTON",  "EDIT",      "STATIC",
                                                      "LISTBOX", "SCROLLBAR", "COMBOBOX"};
    if (ordinal < 0x80 || ordinal >= 0x80 + kNames.size()) return {};
    return kNames[ordinal - 0x80];
}

char ByteFromUtf16(char16_t unit) {
    // Built once, on first use, and then searched for units above ASCII; a character missing from
    // the code page becomes '?'.
    static const std::array<char16_t, 256> kUnits = [] {
        std::array<char16_t, 256> units{};
        for (int byte = 0; byte < 256; ++byte)
            units[byte] = static_cast<char16_t>(UnicodeOf1252(static_cast<uint8_t>(byte)));
        return units;
    }();
    if (unit < 0x80) return static_cast<char>(unit);
    for (int byte = 0x80; byte < 256; ++byte)
        if (kUnits[byte] == unit) return static_cast<char>(byte);
    return '?';
}

// The title must not be null, and the style must not contain DS_SETFONT, since no font fields
// follow the title.
std::vector<BYTE> EmptyDialogTemplate(DWORD style, short cx, short cy, const char* title) {
    std::vector<BYTE> bytes;
    auto word = [&](WORD value) {
        bytes.push_back(static_cast<BYTE>(value));
        bytes.push_back(static_cast<BYTE>(value >> 8));
    };
    word(static_cast<WORD>(style));
    word(static_cast<WORD>(style >> 16));
    // Two words of extended style, an item count of zero, and x and y.
    for (WORD value : {WORD{0}, WORD{0}, WORD{0}, WORD{0}, WORD{0}}) word(value);
    word(static_cast<WORD>(cx));
    word(static_cast<WORD>(cy));
    word(0);  // no menu
    word(0);  // the dialog class
    for (const char* at = title; *at != 0; ++at)
        word(static_cast<WORD>(UnicodeOf1252(static_cast<uint8_t>(*at))));
    word(0);
    return bytes;
}
