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
    const size_t room = limit_ > text_.size() - removed ? limit_ - (text_.size() - removed) : 0;
    const std::string inserted = text.substr(0, std::min(text.size(), room));
    if (inserted.empty() && removed == 0) return text.empty();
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
    std::swap(text_, undoText_);
    const size_t anchor = anchor_;
    const size_t caret = caret_;
    anchor_ = std::min(undoAnchor_, text_.size());
    caret_ = std::min(undoCaret_, text_.size());
    undoAnchor_ = anchor;
    undoCaret_ = caret;
    typingRun_ = false;
}

size_t EditText::LineCount() const {
    size_t lines = 1;
    for (size_t at = text_.find("\r\n"); at != std::string::npos; at = text_.find("\r\n", at + 2))
        ++lines;
    return lines;
}

size_t EditText::LineOf(size_t offset) const {
    offset = std::min(offset, text_.size());
    size_t line = 0;
    for (size_t at = text_.find("\r\n"); at != std::string::npos && at < offset;
         at = text_.find("\r\n", at + 2))
        ++line;
    return line;
}

size_t EditText::LineStart(size_t line) const {
    size_t start = 0;
    for (size_t i = 0; i < line; ++i) {
        const size_t end = text_.find("\r\n", start);
        if (end == std::string::npos) return text_.size();
        start = end + 2;
    }
    return start;
}

size_t EditText::LineLength(size_t line) const {
    const size_t start = LineStart(line);
    const size_t end = text_.find("\r\n", start);
    return (end == std::string::npos ? text_.size() : end) - start;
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
