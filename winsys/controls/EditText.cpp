/*
 * Holds an edit field's text with its selection, limit and single undo step, and splits text into
 * lines. The selection runs between anchor_ and caret_, in either order, and offsets count bytes.
 * Edits go through Replace, which saves the undo record when asked to; moving the caret or
 * selecting ends a typing run. EditLines is built once from a text and a measuring function, and
 * doesn't follow later changes to that text.
 */
#include "winsys/controls/EditText.h"

#include <algorithm>
#include <cctype>

std::string EditText::SelectedText() const {
    return text_.substr(SelectionStart(), SelectionEnd() - SelectionStart());
}

void EditText::SetText(const std::string& text) {
    text_ = text;  // the limit holds for typing and replacing only
    anchor_ = caret_ = 0;
    undoable_ = false;
    typingRun_ = false;
}

void EditText::Select(long long anchor, long long caret) {
    typingRun_ = false;
    const auto length = static_cast<long long>(text_.size());
    // A negative anchor drops the selection where the caret is and ignores the second argument.
    if (anchor < 0) {
        anchor_ = caret_;
        return;
    }
    if (caret < 0) caret = length;
    anchor_ = static_cast<size_t>(std::min(anchor, length));
    caret_ = static_cast<size_t>(std::min(caret, length));
}

void EditText::MoveCaret(size_t caret, bool extend) {
    typingRun_ = false;
    caret_ = std::min(caret, text_.size());
    if (!extend) anchor_ = caret_;
}

bool EditText::Replace(const std::string& text, bool undoable, bool typing) {
    const size_t start = SelectionStart();
    const size_t removed = SelectionEnd() - start;
    // Compared before subtracting, as size_t would wrap if the text is already over the limit.
    // With limit 10, 9 bytes and 2 of them selected, there is room for 3.
    const size_t room = limit_ > text_.size() - removed ? limit_ - (text_.size() - removed) : 0;
    const std::string inserted = text.substr(0, std::min(text.size(), room));
    if (inserted.empty() && removed == 0) return text.empty();
    // A run of typed characters keeps the record made at its first one, so one Undo takes back the
    // whole run.
    const bool joins = typing && typingRun_ && undoable_ && removed == 0;
    if (undoable && !joins) {
        undoText_ = text_;
        undoAnchor_ = anchor_;
        undoCaret_ = caret_;
        undoable_ = true;
    }
    text_.replace(start, removed, inserted);
    anchor_ = caret_ = start + inserted.size();
    typingRun_ = typing && undoable;
    return inserted.size() == text.size();
}

void EditText::Undo() {
    if (!undoable_) return;
    // Swapping keeps the undone text as the record, so a second Undo redoes the change.
    std::swap(text_, undoText_);
    const size_t anchor = anchor_;
    const size_t caret = caret_;
    anchor_ = std::min(undoAnchor_, text_.size());
    caret_ = std::min(undoCaret_, text_.size());
    undoAnchor_ = anchor;
    undoCaret_ = caret;
    typingRun_ = false;
}

namespace {

bool IsWordCharacter(char character) {
    return std::isalnum(static_cast<unsigned char>(character)) != 0 || character == '_';
}

}  // namespace

size_t EditText::NextWord(size_t offset) const {
    size_t at = std::min(offset, text_.size());
    while (at < text_.size() && IsWordCharacter(text_[at])) ++at;
    while (at < text_.size() && !IsWordCharacter(text_[at])) ++at;
    return at;
}

size_t EditText::PreviousWord(size_t offset) const {
    size_t at = std::min(offset, text_.size());
    while (at > 0 && !IsWordCharacter(text_[at - 1])) --at;
    while (at > 0 && IsWordCharacter(text_[at - 1])) --at;
    return at;
}

EditLines::EditLines(const std::string& text, int wrapWidth,
                     const std::function<int(size_t, size_t)>& width)
    : textSize_(text.size()) {
    size_t start = 0;
    for (;;) {
        // Text ending in a break gets an empty last line, and empty text gets one line, so there
        // is never a layout without lines.
        const size_t end = std::min(text.find("\r\n", start), text.size());
        if (wrapWidth > 0)
            Wrap(text, start, end, wrapWidth, width);
        else
            lines_.push_back({start, end});
        if (end == text.size()) break;
        start = end + 2;
    }
}

void EditLines::Wrap(const std::string& text, size_t start, size_t end, int wrapWidth,
                     const std::function<int(size_t, size_t)>& width) {
    size_t from = start;
    while (width(from, end) > wrapWidth) {
        size_t fits = from + 1;
        while (fits < end && width(from, fits + 1) <= wrapWidth) ++fits;
        // Breaks after the last space that fits, else where the width ends; fits starts one byte
        // on, so each turn advances. With room for 6 characters, "one two six" gives "one ", "two
        // " and "six".
        const size_t space = text.find_last_of(' ', fits - 1);
        const size_t next =
            space != std::string::npos && space >= from && space + 1 < end && space + 1 > from
                ? space + 1
                : fits;
        lines_.push_back({from, next});
        from = next;
    }
    lines_.push_back({from, end});
}

size_t EditLines::LineOf(size_t offset) const {
    // An offset inside a line break belongs to the line before it, as the next line starts after
    // the break.
    size_t line = 0;
    while (line + 1 < lines_.size() && lines_[line + 1].start <= offset) ++line;
    return line;
}

size_t EditLines::LineStart(size_t line) const {
    return line < lines_.size() ? lines_[line].start : textSize_;
}

size_t EditLines::LineLength(size_t line) const {
    return line < lines_.size() ? lines_[line].end - lines_[line].start : 0;
}
