// Texts laid out again from their characters, and the questions the editor's text
// commands ask of a text.
#include "drawing2d/text/FontList.h"
#include "drawing2d/text/TextStyle.h"
#include "drawing2d/texts/T2DGlyph.h"
#include "drawing2d/texts/T2DText.h"
#include "drawing2d/texts/T2DTextRun.h"

namespace {

// The run's own style with the parts the changes name taken from the new style.
void ApplyChanges(TTextStyle& style, const TTextStyle& from, const TextChanges& changes) {
    if (changes.font) {
        // The run's own flags are put back after the font is copied, so a new font alone does not
        // bring the new style's flags with it.
        const int16_t flags = style.GetStyleFlags();
        from.CopyFontTo(style);
        style.SetStyleFlags(flags);
    }
    // Follows the font change, so flags that were asked for have the last word.
    if (changes.styleFlags) style.SetStyleFlags(from.GetStyleFlags());
    if (changes.size) style.size = from.size;
    if (changes.characterSpacingH) style.characterSpacingH = from.characterSpacingH;
    if (changes.characterSpacingV) style.characterSpacingV = from.characterSpacingV;
    if (changes.wordSpacingH) style.wordSpacingH = from.wordSpacingH;
    if (changes.wordSpacingV) style.wordSpacingV = from.wordSpacingV;
    if (changes.baselineShift) style.baselineShift = from.baselineShift;
    if (changes.kerning) style.kerning = from.kerning;
    if (changes.leading) style.leading = from.leading;
}

// Clears each part of changes in which the style differs from the first.
void NoteDifferences(const TTextStyle& first, const TTextStyle& style, TextChanges& changes) {
    // Parts are only cleared here, never set, so after a pass over the runs a 1 means that no run
    // differed from the first.
    if (style.GetFontNumber() != first.GetFontNumber()) changes.font = 0;
    if (style.GetStyleFlags() != first.GetStyleFlags()) changes.styleFlags = 0;
    if (style.size != first.size) changes.size = 0;
    if (style.characterSpacingH != first.characterSpacingH) changes.characterSpacingH = 0;
    if (style.characterSpacingV != first.characterSpacingV) changes.characterSpacingV = 0;
    if (style.wordSpacingH != first.wordSpacingH) changes.wordSpacingH = 0;
    if (style.wordSpacingV != first.wordSpacingV) changes.wordSpacingV = 0;
    if (style.baselineShift != first.baselineShift) changes.baselineShift = 0;
    if (style.kerning != first.kerning) changes.kerning = 0;
    if (style.leading != first.leading) changes.leading = 0;
}

}  // namespace

// Replays this text into a new one through the same calls that build any text, so line breaks,
// alignment and pen positions are worked out afresh for the changed style. The caller owns the
// result.
T2DText* T2DText::Rebuild(const TTextBox& box, const TTextStyle& style,
                          const TextChanges& changes) const {
    auto* text = new T2DText;
    CopyInto(text);
    TTextBox frame;
    GetBox(frame);
    // Only these three can be replaced; the edges of the box remain this text's own.
    if (changes.alignment) frame.alignment = box.alignment;
    if (changes.scale) frame.scale = box.scale;
    if (changes.indent) frame.indent = box.indent;
    // A failure is held back just long enough to delete the half-built text, then raised again
    // with its code and message.
    if (std::optional<CaughtFailure> failure = CatchFailure([&] {
            // The attributes bring the transform along; Finish applies it to the new outlines.
            text->SetFrame(GetAttributes(), frame);
            for (int32_t i = 1; i <= CountChildren(); ++i) {
                const T2DTextRun* run = RunAt(i);
                TTextStyle runStyle;
                runStyle.CopyFrom(run->GetStyle());
                ApplyChanges(runStyle, style, changes);
                // The layout values copied from the old run do no harm, as StartRun overwrites
                // them with the new text's pen.
                text->StartRun(runStyle, run->GetRunPaintStyle());
                for (int32_t g = 1; g <= run->CountChildren(); ++g) {
                    // Only the record is passed on, not the outline, so the glyph is traced again
                    // in the changed style.
                    text->AddGlyph(run->GlyphAt(g)->GetRecord());
                    text->EndGlyph();
                }
                text->EndRun();
            }
            text->Finish();
        })) {
        delete text;
        RaiseFailure(failure->code, failure->message);
        return nullptr;
    }
    return text;
}

void T2DText::SetString(const RString& string) {
    TTextStyle style;
    // Style, paint, attributes and box are copied out before the runs are removed. Without a run
    // the style stays as constructed.
    GetFirstRunStyle(style);
    TPaintStyle paint;
    // The paint is the text's own, not that of its first run.
    GetPaintStyle(&paint);
    TShapeAttributes attributes;
    attributes.CopyFrom(&GetAttributes());
    TTextBox box;
    GetBox(box);
    RemoveAll(true);
    // Any open run has just been removed with the others.
    currentRun_ = nullptr;
    // Also returns the pen to the start of the first line.
    SetFrame(attributes, box);
    StartRun(style, paint);
    // Characters count from 0, unlike children. An empty string still leaves one empty run, which
    // keeps the style for the next SetString.
    for (int32_t i = 0; i < string.GetCharCount(); ++i) {
        TGlyphRecord record;
        record.characterCode = string.GetCharAt(i);
        AddGlyph(record);
        EndGlyph();
    }
    EndRun();
    Finish();
}

void T2DText::GetString(RString255& out) const {
    out.AssignNulTerminated("");
    // Runs follow each other without a separator; line ends appear as their code 13.
    for (int32_t i = 1; i <= CountChildren(); ++i) {
        const T2DTextRun* run = RunAt(i);
        for (int32_t g = 1; g <= run->CountChildren(); ++g)
            out.AppendChar(run->GlyphAt(g)->GetCharacterCode());
    }
}

FixedNumber T2DText::GetFirstRunSize() const {
    // An empty text answers 72, as 0x48 is the whole part of the fixed-point value.
    return CountChildren() > 0 ? RunAt(1)->GetStyle().size : FixedNumber{0x480000};
}

FixedNumber T2DText::GetFirstRunLeading() const {
    // About 1.2 for an empty text.
    return CountChildren() > 0 ? RunAt(1)->GetStyle().leading : FixedNumber{0x13333};
}

bool T2DText::GetFirstRunStyle(TTextStyle& out) const {
    if (CountChildren() == 0) return false;
    out.CopyFrom(RunAt(1)->GetStyle());
    return true;
}

FixedNumber T2DText::GetFirstRunCspv() const {
    // With 0 for an empty text, RebuildWithVerticalSpacing(0) returns nothing for it.
    return CountChildren() > 0 ? RunAt(1)->GetStyle().characterSpacingV : FixedNumber{0};
}

void T2DText::GetCommonAttributes(TTextBox& box, TTextStyle& style, TextChanges& changes) const {
    GetBox(box);
    changes = TextChanges();
    // These belong to the text as a whole, so its runs cannot disagree on them.
    changes.alignment = changes.scale = changes.indent = 1;
    FontList& fonts = GetFontList();
    // Gives an empty text the current font's style; without a current font the caller's style is
    // left as it was.
    if (TTextStyle* current = fonts.GetCurrentFont()) style.CopyFrom(*current);
    if (CountChildren() == 0) return;
    // Every part counts as shared until a later run differs, so a text of one run shares them all.
    changes.font = changes.styleFlags = changes.size = 1;
    changes.characterSpacingH = changes.characterSpacingV = 1;
    changes.wordSpacingH = changes.wordSpacingV = 1;
    changes.baselineShift = changes.kerning = changes.leading = 1;
    const TTextStyle& first = RunAt(1)->GetStyle();
    for (int32_t i = 2; i <= CountChildren(); ++i)
        NoteDifferences(first, RunAt(i)->GetStyle(), changes);
    if (TTextStyle* entry = fonts.FindFontByNumber(first.GetFontNumber()))
        style.CopyFrom(*entry);
    else
        style.CopyFrom(first);
    // The list entry brings its own size, flags and spacings, so the first run's values go over
    // it.
    style.size = first.size;
    style.SetStyleFlags(first.GetStyleFlags());
    style.characterSpacingH = first.characterSpacingH;
    style.characterSpacingV = first.characterSpacingV;
    style.wordSpacingH = first.wordSpacingH;
    style.wordSpacingV = first.wordSpacingV;
    style.baselineShift = first.baselineShift;
    style.kerning = first.kerning;
    style.leading = first.leading;
}
