/*
 * Draws text from a block that the panel owns. Draw sets the port's style first, since character
 * widths are measured through that port, and then either passes a short text on whole or calls
 * DrawWrapped. DrawWrapped cuts the text into words, adds up their cached widths and collects them
 * in a LineWriter, which sends each finished line to the port and moves down. A new style makes
 * the cached widths invalid; a new text does not.
 */
#include "framework/wizards/RTextPanel.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "foundation/memory/Memory.h"
#include "foundation/objects/ClassRegistry.h"
#include "foundation/strings/RHeapString.h"
#include "platform/ports/RGDPort.h"

REGISTER_CLASS(RTextPanel)

namespace {

// The port's text operations take at most this many bytes at once.
constexpr size_t kMaxLineBytes = 255;
// Wrapped at words, with "&" marking the underlined letter.
constexpr int32_t kTextFlags = 8;

bool IsSeparator(char c) {
    return c == ' ' || c == '\r' || c == '\n';
}

// Lines are laid out in local coordinates and drawn through the view's window mapping.
class LineWriter {
public:
    LineWriter(RView& view, RGDPort* port, const LongRect& inset, int16_t lineHeight)
        : view_(view), port_(port), left_(inset.left), top_(inset.top), lineHeight_(lineHeight) {
        // The inset narrows the line on both sides. This width is the limit that DrawWrapped
        // compares words with.
        width_ = view.GetSize().h - inset.left - inset.right;
    }

    int32_t Width() const { return width_; }
    int32_t LineWidth() const { return lineWidth_; }
    bool Empty() const { return line_.empty(); }
    bool Fits(size_t bytes) const { return line_.size() + bytes <= kMaxLineBytes; }

    // The caller supplies the width, so the writer itself never measures anything.
    void Add(const char* bytes, size_t count, int32_t width) {
        line_.append(bytes, count);
        lineWidth_ += width;
    }
    // Ends the line even when it is empty, and so also serves to leave a blank line. The top moves
    // on whether or not the line was drawn.
    void Flush() {
        // Lines below the view are laid out but never reach the port.
        if (top_ < view_.GetSize().v) {
            const LongRect local{top_, left_, top_ + lineHeight_, left_ + width_};
            ShortRect area;
            view_.LocalToWindowRect(local, &area);
            RHeapString text(line_.data(), static_cast<int32_t>(line_.size()));
            port_->DrawTextInRect(area, text, 0, kTextFlags);
        }
        line_.clear();
        lineWidth_ = 0;
        top_ += lineHeight_;
    }

private:
    RView& view_;
    RGDPort* port_;
    int32_t left_;
    int32_t top_;
    int32_t width_ = 0;
    int16_t lineHeight_;
    // Bytes gathered for the current line, at most kMaxLineBytes of them as long as callers check
    // Fits or flush first.
    std::string line_;
    int32_t lineWidth_ = 0;
};

}  // namespace

RTextPanel::RTextPanel() {
    // -1 marks a width not yet measured, because 0 can be a real width.
    std::fill(std::begin(charWidths_), std::end(charWidths_), int16_t{-1});
}

RTextPanel::~RTextPanel() {
    ClearText();
}

// The old text is freed before the copy, so data must not point into the panel's own text. If no
// memory is available, the panel stays empty.
void RTextPanel::SetText(const char* data, int32_t length) {
    ClearText();
    length = std::max(length, 0);
    auto* block = static_cast<char*>(AllocateMemory(static_cast<size_t>(length) + 1));
    if (block == nullptr) return;
    // data may be null when the length is 0, since it is not read then.
    if (length > 0) std::memcpy(block, data, static_cast<size_t>(length));
    block[length] = 0;
    text_ = block;
    textLength_ = length;
}

void RTextPanel::ClearText() {
    if (text_ != nullptr) FreeMemory(text_);
    text_ = nullptr;
    textLength_ = 0;
}

void RTextPanel::SetTextStyle(const UITextStyle& style) {
    RControl::SetTextStyle(style);
    // The widths belong to the old style; kept on, they would break lines in the wrong places.
    std::fill(std::begin(charWidths_), std::end(charWidths_), int16_t{-1});
}

// Measures a byte value at its first use and answers from the table afterwards. The port must
// already have the panel's text style, or a wrong width would be kept.
int16_t RTextPanel::CharWidth(RGDPort* port, uint8_t byte) {
    int16_t& width = charWidths_[byte];
    if (width < 0) {
        const char c = static_cast<char>(byte);
        width = port->TextWidth(RHeapString(&c, 1));
    }
    return width;
}

void RTextPanel::Draw(const LongRect& rect) {
    RGDPort* port = GetPort();
    if (port != nullptr && text_ != nullptr) {
        port->ResetPen();
        // Must come before DrawWrapped, which measures through this port.
        port->SetTextStyle(GetTextStyle());
        if (textLength_ <= kShortTextLength) {
            ShortRect area;
            LocalToWindowRect({0, 0, GetSize().v, GetSize().h}, &area);
            port->DrawTextInRect(area, RHeapString(text_, textLength_), 0, kTextFlags);
        } else {
            DrawWrapped(port);
        }
    }
    RControl::Draw(rect);
}

int32_t RTextPanel::WidthOf(RGDPort* port, const char* bytes, size_t count) {
    int32_t width = 0;
    for (size_t n = 0; n < count; ++n) width += CharWidth(port, static_cast<uint8_t>(bytes[n]));
    return width;
}

// Takes one word per round, then handles the separator after it. A space follows each word while
// the line has room for it, and the last line is flushed after the loop.
void RTextPanel::DrawWrapped(RGDPort* port) {
    UITextStyle style = GetTextStyle();
    const auto lineHeight = static_cast<int16_t>(style.GetLineHeight() + kLineSpacing);
    LineWriter lines(*this, port, GetInset(), lineHeight);
    const int32_t spaceWidth = CharWidth(port, ' ');
    const char* end = text_ + textLength_;
    const char* at = text_;
    while (at < end) {
        const char* word = at;
        while (at < end && !IsSeparator(*at)) ++at;
        auto length = static_cast<size_t>(at - word);
        // A word longer than a line the port can take goes out in pieces.
        for (; length > kMaxLineBytes; word += kMaxLineBytes, length -= kMaxLineBytes) {
            if (!lines.Empty()) lines.Flush();
            // The width can be 0 because the piece is flushed at once and never compared. A word
            // of 600 bytes goes out as 255 and 255, and its last 90 are measured like a normal
            // word.
            lines.Add(word, kMaxLineBytes, 0);
            lines.Flush();
        }
        const int32_t wordWidth = WidthOf(port, word, length);
        if (!lines.Empty() &&
            (lines.LineWidth() + wordWidth > lines.Width() || !lines.Fits(length)))
            lines.Flush();
        if (length > 0) {
            lines.Add(word, length, wordWidth);
            if (lines.Fits(1)) lines.Add(" ", 1, spaceWidth);
        }
        if (at == end) break;
        if (*at == '\r' || *at == '\n') {
            // CR LF ends one line, not two.
            if (*at == '\r' && at + 1 < end && at[1] == '\n') ++at;
            // A line end with no text before it flushes an empty line, which keeps blank lines
            // between paragraphs.
            lines.Flush();
        }
        // Steps over the separator. The loop below then drops further spaces, so runs of them
        // shrink to one and a new line starts without any.
        ++at;
        while (at < end && *at == ' ') ++at;
    }
    if (!lines.Empty()) lines.Flush();
}
