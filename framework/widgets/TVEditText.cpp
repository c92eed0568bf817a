/*
 * Sends the change event after the base class has taken the text.
 */
#include "framework/widgets/TVEditText.h"

void TVEditText::SetText(const RString& text, bool redraw) {
    REditText::SetText(text, redraw);
    DoEvent(kTextChangedEvent, this, nullptr);
}
