#pragma once
#include "foundation/strings/RHeapString.h"
#include "framework/controls/RControl.h"

// A static text: drawn with the alert parameter texts in place of its markers, in one
// line or word-wrapped, and shortened with "..." when its template value is 1. Its
// shortcut operates its first subview.
class RStaticText : public RControl {
public:
    static constexpr uint32_t kClassSignature = 0x73746174;  // 'stat'
    static constexpr int32_t kHitEvent = 13;

    RStaticText();

    // Building in code (list -1: no text); the text is disabled. A failure deletes it and
    // passes on.
    static void InitStaticText(RStaticText* text, RView* superview, const LongPoint& location,
                               const LongPoint& size, int32_t horizontalDeterminer,
                               int32_t verticalDeterminer, int16_t listID, int16_t index);

    uint32_t GetClassSignature() override { return kClassSignature; }
    void Draw(const LongRect& rect) override;
    // Reads the text part of the record too; a justification code other than 0, -2, 1 or
    // -1 raises -1.
    void ReadFields(RObjectStream& stream) override;
    bool DistributeKey(uint16_t character) override;

    virtual void TextWillChange() {}
    virtual void GetText(RString* text) const { text->Assign(text_); }
    virtual void SetText(const RString& text, bool redraw);
    void SetTextFromList(int16_t listID, int16_t index, bool redraw);
    // 0 left, 1 centre, 2 right, plus 8 to shorten the text at its end.
    void SetJustification(int16_t justification, bool redraw);
    void SetWordWrap(bool wrap, bool redraw);
    int16_t GetJustification() const { return justification_; }
    bool WrapsWords() const { return wordWrap_; }
    bool IsOpaque() const { return opaque_; }
    // An opaque text erases its area before each drawing.
    void SetOpaque(bool opaque) { opaque_ = opaque; }

private:
    int16_t listID_ = -1;
    int16_t index_ = 0;
    RHeapString text_;
    int16_t justification_ = 0;
    bool wordWrap_ = true;
    bool opaque_ = false;
    bool mnemonicsShown_ = true;
};
