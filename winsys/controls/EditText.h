#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Internal to winsys: the text of an edit control and what editing does to it, apart from
// any window. Lines end with "\r\n"; offsets count characters from the start. The
// selection runs between the anchor and the caret (either may come first). One step of
// undo is kept: undoing twice gives the edit back. Consecutive typing is one step.
class EditText {
public:
    const std::string& Text() const { return text_; }
    size_t Anchor() const { return anchor_; }
    size_t Caret() const { return caret_; }
    size_t SelectionStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
    size_t SelectionEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
    bool HasSelection() const { return anchor_ != caret_; }
    std::string SelectedText() const;

    // Replaces everything; the selection goes to the start and undo is forgotten.
    void SetText(const std::string& text);
    // Offsets past the end are taken as the end; a negative start removes the selection
    // (the caret stays), a negative end means the end of the text.
    void Select(long long anchor, long long caret);
    void MoveCaret(size_t caret, bool extend);

    // Replaces the selection with the text, cut to the limit; answers false when nothing
    // or only part of the text fitted. `typing` joins the edit to a run of typing for undo.
    bool Replace(const std::string& text, bool undoable, bool typing = false);
    bool CanUndo() const { return undoable_; }
    void Undo();
    void ForgetUndo() { undoable_ = false; }

    void SetLimit(size_t limit) { limit_ = limit; }
    size_t Limit() const { return limit_; }

    // Word movement for Ctrl with the arrows: the start of the next or previous word.
    size_t NextWord(size_t offset) const;
    size_t PreviousWord(size_t offset) const;

private:
    std::string text_;
    size_t anchor_ = 0;
    size_t caret_ = 0;
    size_t limit_ = 0x7FFFFFFE;
    bool undoable_ = false;
    std::string undoText_;
    size_t undoAnchor_ = 0;
    size_t undoCaret_ = 0;
    bool typingRun_ = false;  // the undo step is a run of typing that ends at the caret
};

// The lines an edit field shows: its text's lines, each broken further to the wrapping
// width when one is given (after the last space that fits, else after the last character
// that fits, at least one character a line). A line's end lies before its line break; an
// offset where a wrapped line breaks belongs to the line it starts.
class EditLines {
public:
    // `width` measures the text between two offsets.
    EditLines(const std::string& text, int wrapWidth,
              const std::function<int(size_t, size_t)>& width);

    size_t LineCount() const { return lines_.size(); }
    size_t LineOf(size_t offset) const;
    size_t LineStart(size_t line) const;  // the text's length for a line past the last
    size_t LineLength(size_t line) const;

private:
    struct Line {
        size_t start;
        size_t end;
    };
    void Wrap(const std::string& text, size_t start, size_t end, int wrapWidth,
              const std::function<int(size_t, size_t)>& width);

    std::vector<Line> lines_;
    size_t textSize_;
};
