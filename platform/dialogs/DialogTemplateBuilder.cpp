/*
 * Writes a dialog description as a Win32 dialog template: a header part, then one part per item,
 * with pictures ahead of the rest. The size of each part is worked out first, so its room is taken
 * from the sink in one append and then filled in order. The sink used for real dialogs is a global
 * block that may move when it grows, so a part has to be finished before the next one begins. Any
 * failed append ends the writing, and the block is then freed.
 */
#include "platform/dialogs/DialogTemplateBuilder.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "winsys/api/Windows.h"

namespace {

constexpr size_t kTextLimit = 256;
constexpr DWORD kModalStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME | DS_ABSALIGN;
constexpr DWORD kModelessStyle = WS_POPUP | WS_VISIBLE | WS_BORDER | DS_ABSALIGN;
constexpr DWORD kAutoCheckBox = 0x0003;
constexpr DWORD kAutoRadioButton = 0x0009;
constexpr DWORD kStaticIcon = 0x0003;

// MulDiv: rounded to the nearest, halves away from zero.
int16_t Scale(int value, int numerator, int denominator) {
    if (denominator == 0) return 0;
    // The wide product cannot overflow, and half the divisor is added away from zero. With a base
    // of 8, 5 pixels give (20 + 4) / 8 = 3 units and -5 give -3.
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int16_t>((product >= 0 ? product + half : product - half) / denominator);
}

struct ItemClass {
    const char* name;
    DWORD style;
    // Whether the item's text goes into the template; otherwise the title is written empty.
    bool titled;
};

ItemClass ClassOf(const DialogItemDescription& item) {
    switch (item.kind) {
        case kPushButtonItem:
        case kControlItem:
            return {"button", WS_TABSTOP, false};
        case kCheckBoxItem:
            return {"button", WS_TABSTOP | kAutoCheckBox, false};
        case kRadioButtonItem:
            return {"button", kAutoRadioButton, false};
        case kEditTextItem:
            return {"edit", WS_TABSTOP, false};
        case kIconItem:
            // Icon IDs 0 to 2 go to the system's static control; the others are drawn by the
            // program's own picture class.
            if (item.resourceID >= 0 && item.resourceID <= 2) return {"static", kStaticIcon, false};
            return {"KVWinBmp", 0, false};
        case kPictureItem:
            return {"KVWinBmp", 0, false};
        // Static texts and user items, which also covers help items and unknown kinds after
        // reading.
        default:
            return {"WKVSTATIC", 0, true};
    }
}

// Texts as they are written: at most 256 characters, up to a NUL the text may hold.
size_t TextLength(const std::string& text) {
    // Both the size calculation and the writing use this length; if they differed, a part could be
    // cut short or leave a gap.
    return strnlen(text.c_str(), std::min(text.size(), kTextLimit));
}

// Bytes of a text with its 0 unit.
size_t TextBytes(const std::string& text) {
    // "OK" takes 2 x 2 + 2 = 6 bytes.
    return 2 * TextLength(text) + 2;
}

size_t Padded(size_t bytes) {
    // Rounds up to a multiple of 4: 45 becomes 48, and 48 stays.
    return (bytes + 3) & ~size_t{3};
}

// Writes one part (the header or an item) into room taken from the sink at once; the
// part's size is known before it is written, and padding to 4 bytes is part of it.
class PartWriter {
public:
    PartWriter(TemplateSink& sink, size_t bytes)
        : at_(sink.Append(Padded(bytes))), end_(at_ + (at_ ? Padded(bytes) : 0)) {}

    bool Failed() const { return at_ == nullptr; }
    void Word(uint16_t value) {
        if (Failed() || end_ - at_ < 2) return;
        at_[0] = static_cast<uint8_t>(value);
        at_[1] = static_cast<uint8_t>(value >> 8);
        at_ += 2;
    }
    void Dword(uint32_t value) {
        Word(static_cast<uint16_t>(value));
        Word(static_cast<uint16_t>(value >> 16));
    }
    void Text(const std::string& text) {
        const int length = static_cast<int>(TextLength(text));
        WCHAR units[kTextLimit];
        if (length > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), length, units, length);
        for (int i = 0; i < length; ++i) Word(units[i]);
        Word(0);
    }

private:
    uint8_t* at_;
    uint8_t* end_;
};

bool WriteItem(TemplateSink& sink, const DialogItemDescription& item, bool modal,
               const TemplateMetrics& metrics) {
    const ItemClass itemClass = ClassOf(item);
    DWORD style = itemClass.style | WS_CHILD | WS_VISIBLE;
    ShortRect rect = item.rect;
    if (item.kind == kPushButtonItem) {
        if (!modal) style &= ~WS_VISIBLE;
        const int width = rect.right - rect.left, height = rect.bottom - rect.top;
        // The fixed-size button is centred in its rectangle: from 100 to 180 with a width of 64,
        // left is 100 + 16 / 2 = 108 and right 172. A button wider than its rectangle sticks out
        // on both sides.
        rect.left = static_cast<int16_t>(rect.left + (width - metrics.buttonWidth) / 2);
        rect.top = static_cast<int16_t>(rect.top + (height - metrics.buttonHeight) / 2);
        rect.right = static_cast<int16_t>(rect.left + metrics.buttonWidth);
        rect.bottom = static_cast<int16_t>(rect.top + metrics.buttonHeight);
    }
    const std::string title = itemClass.titled ? item.text : std::string();
    // The 18 bytes are style and extended style (4 each) and five words; the last 2 are the
    // creation data's length. "WKVSTATIC" titled "Hi" needs 18 + 20 + 6 + 2 = 46, padded to 48.
    PartWriter out(sink, 18 + TextBytes(itemClass.name) + TextBytes(title) + 2);
    if (out.Failed()) return false;
    out.Dword(style);
    out.Dword(0);
    out.Word(static_cast<uint16_t>(Scale(rect.left, 4, metrics.baseX)));
    out.Word(static_cast<uint16_t>(Scale(rect.top, 8, metrics.baseY)));
    // The size is scaled by itself, not as the difference of scaled edges, so equal pixel sizes
    // give equal units wherever the item lies.
    out.Word(static_cast<uint16_t>(Scale(rect.right - rect.left, 4, metrics.baseX)));
    out.Word(static_cast<uint16_t>(Scale(rect.bottom - rect.top, 8, metrics.baseY)));
    out.Word(static_cast<uint16_t>(item.number));
    out.Text(itemClass.name);
    out.Text(title);
    out.Word(0);  // no creation data
    return true;
}

// A global block that grows with each append; the bytes so far stay readable through
// `Locked`, which is re-taken after every growth.
class GlobalBlockSink : public TemplateSink {
public:
    GlobalBlockSink() : block_(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 0)) {}
    ~GlobalBlockSink() override {
        if (block_ != nullptr) GlobalFree(block_);
    }
    uint8_t* Append(size_t bytes) override {
        if (block_ == nullptr) return nullptr;
        // A failed growth leaves the old block valid, so block_ is replaced only on success and
        // the destructor still has something to free.
        HGLOBAL grown = GlobalReAlloc(block_, size_ + bytes, GMEM_MOVEABLE | GMEM_ZEROINIT);
        if (grown == nullptr) return nullptr;
        block_ = grown;
        // Growth may have moved the block, so its address is taken anew; pointers from earlier
        // appends no longer hold.
        auto* base = static_cast<uint8_t*>(GlobalLock(block_));
        GlobalUnlock(block_);
        if (base == nullptr) return nullptr;
        const size_t at = size_;
        size_ += bytes;
        return base + at;
    }
    size_t Size() const override { return size_; }
    // Emptying block_ keeps the destructor from freeing the block, which now belongs to the
    // caller.
    HGLOBAL Release() { return std::exchange(block_, nullptr); }

private:
    HGLOBAL block_;
    size_t size_ = 0;
};

}  // namespace

bool WriteDialogTemplate(const DialogDescription& dialog, const TemplateMetrics& metrics,
                         TemplateSink& sink) {
    // The count is 16 bits.
    if (dialog.items.size() > 0xFFFF) return false;
    const std::string& title = dialog.title.empty() ? metrics.applicationName : dialog.title;
    // The 18 bytes are two double words and five words; menu and class add 2 each. With the title
    // "Hi" that makes 22 + 6 = 28.
    PartWriter out(sink, 18 + 2 + 2 + TextBytes(title));
    if (out.Failed()) return false;
    const int width = dialog.bounds.right - dialog.bounds.left;
    const int height = dialog.bounds.bottom - dialog.bounds.top;
    const int x = (metrics.screenWidth - width) / 2;
    // For a dialog larger than the screen the shift rounds down, -3 to -2, while the division for
    // x goes toward zero, to -1.
    const int y = (metrics.screenHeight - height) >> 1;
    out.Dword(dialog.modal ? kModalStyle : kModelessStyle);
    out.Dword(0);
    out.Word(static_cast<uint16_t>(dialog.items.size()));
    out.Word(static_cast<uint16_t>(Scale(x, 4, metrics.baseX)));
    out.Word(static_cast<uint16_t>(Scale(y, 8, metrics.baseY)));
    out.Word(static_cast<uint16_t>(Scale(width, 4, metrics.baseX)));
    out.Word(static_cast<uint16_t>(Scale(height, 8, metrics.baseY)));
    out.Word(0);  // no menu
    out.Word(0);  // the dialog class
    out.Text(title);
    // Pictures first, so that they lie below the other items.
    for (const DialogItemDescription& item : dialog.items)
        if (item.kind == kPictureItem && !WriteItem(sink, item, dialog.modal, metrics))
            return false;
    // The two passes change only the order in the template. Each item keeps its number as its ID,
    // and the items of this pass stay in list order among themselves.
    for (const DialogItemDescription& item : dialog.items)
        if (item.kind != kPictureItem && !WriteItem(sink, item, dialog.modal, metrics))
            return false;
    return true;
}

HGLOBAL BuildDialogTemplate(const DialogDescription& dialog, const TemplateMetrics& metrics,
                            size_t* size) {
    GlobalBlockSink sink;
    if (!WriteDialogTemplate(dialog, metrics, sink)) return nullptr;
    // Counts the padding too, and is set only on success.
    if (size != nullptr) *size = sink.Size();
    return sink.Release();
}
