/*
 * Holds a text, from a list or set in code, and draws it with the alert parameters filled in. The
 * stored text keeps its markers, since Draw fills in a copy. Both ways of changing the text call
 * TextWillChange first, so a derived class can act while the old text is still there. SetText
 * draws at once, whereas the other setters invalidate and leave the drawing to a later update.
 */
#include "framework/dialogitems/RStaticText.h"

#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureCodes.h"
#include "foundation/objects/RObjectStream.h"
#include "foundation/utilities/UISettings.h"
#include "framework/dialogitems/ItemTexts.h"
#include "framework/dialogitems/ParameterTexts.h"
#include "platform/ports/RGDPort.h"

namespace {

constexpr int16_t kShortenAtEnd = 8;
constexpr int32_t kEraseFirst = 1;
constexpr int32_t kSingleCentredLine = 2 | 4;
constexpr int32_t kMnemonicsShown = 8;
constexpr int kButtonShadowColor = 3;
constexpr int kButtonTextColor = 10;

int16_t JustificationOfCode(int16_t code) {
    switch (code) {
        case 0:
        case -2:
            return 0;
        case 1:
            return 1;
        case -1:
            return 2;
        default:
            RaiseFailure(kFailGeneral);
            return 0;
    }
}

}  // namespace

RStaticText::RStaticText() {
    SetHitEvent(kHitEvent);
}

void RStaticText::InitStaticText(RStaticText* text, RView* superview, const LongPoint& location,
                                 const LongPoint& size, int32_t horizontalDeterminer,
                                 int32_t verticalDeterminer, int16_t listID, int16_t index) {
    InitControl(text, superview, location, size, horizontalDeterminer, verticalDeterminer);
    text->SetTextFromList(listID, index, false);
    text->SetEnabled(false, false);
}

void RStaticText::ReadFields(RObjectStream& stream) {
    RControl::ReadFields(stream);
    wordWrap_ = stream.ReadByte() != 0;
    opaque_ = stream.ReadByte() != 0;
    justification_ = JustificationOfCode(stream.ReadShort());
    // The shortening flag is added to the side: code -1 becomes 2, and with template value 1 the
    // result is 10.
    if (GetTemplateValue() == 1)
        justification_ = static_cast<int16_t>(justification_ + kShortenAtEnd);
    RHeapString text;
    ReadTextFromList(stream, &text);
    SetText(text, false);
}

void RStaticText::SetText(const RString& text, bool redraw) {
    // An equal text returns before TextWillChange, so derived classes hear nothing and nothing is
    // redrawn.
    if (SameText(text, text_)) return;
    TextWillChange();
    text_.Assign(text);
    // The text is already stored, so a control that cannot draw now shows it at its next Draw.
    if (!redraw || !CanDrawNow()) return;
    LongRect control;
    GetControlRect(&control);
    ShortRect area;
    LocalToWindowRect(control, &area);
    // Needed because a text that is not opaque does not erase, and the old letters would show
    // through.
    DrawBackground(area);
    DrawAll(control);
}

void RStaticText::SetTextFromList(int16_t listID, int16_t index, bool redraw) {
    TextWillChange();
    listID_ = listID;
    index_ = index;
    // List -1 loads nothing and leaves the text as it was.
    if (listID != -1) LoadListText(listID, index, &text_);
    if (redraw) Invalidate();
}

void RStaticText::SetJustification(int16_t justification, bool redraw) {
    justification_ = justification;
    if (redraw) Invalidate();
}

void RStaticText::SetWordWrap(bool wrap, bool redraw) {
    wordWrap_ = wrap;
    if (redraw) Invalidate();
}

void RStaticText::Draw(const LongRect& rect) {
    if (RGDPort* port = GetPort(); port != nullptr) {
        // Substituting in a copy lets each drawing use the parameters current at that time.
        RHeapString shown(text_);
        SubstituteAlertParameters(&shown);
        LongRect control;
        GetControlRect(&control);
        ShortRect area;
        LocalToWindowRect(control, &area);
        int32_t flags = 0;
        if (opaque_) flags |= kEraseFirst;
        // An opaque, unwrapped text with mnemonics gets 1 + 6 + 8 = 15.
        if (!wordWrap_) flags |= kSingleCentredLine;
        if (mnemonicsShown_) flags |= kMnemonicsShown;
        port->SetTextStyle(GetTextStyle());
        const UISettings& settings = GetUISettings();
        port->SetForeColor(settings.colors[IsDimmed() ? kButtonShadowColor : kButtonTextColor]);
        port->DrawTextInRect(area, shown, justification_, flags);
    }
    RControl::Draw(rect);
}

bool RStaticText::DistributeKey(uint16_t character) {
    // Shortcut 0 means none; without that test a character of 0 would match it.
    if (character != GetShortcut() || GetShortcut() == 0 || CountSubviews() == 0) return false;
    RView* first = GetSubviewAt(1);
    // A disabled first subview leaves the key unhandled, so the caller can offer it elsewhere.
    if (!first->IsEnabled()) return false;
    // The subview is named as the source, as if it had been hit itself.
    first->DoEvent(first->GetHitEventNumber(), first, nullptr);
    first->MakeTarget();
    return true;
}
