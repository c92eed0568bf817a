/*
 * Hands out the installed font lookup or, without one, a default that finds no font; the installed
 * object is borrowed, never deleted here.
 */
#include "platform/tooltips/ToolTipFonts.h"

namespace {

RToolTipFonts defaultFonts;
RToolTipFonts* installedFonts = nullptr;

}  // namespace

HFONT RToolTipFonts::GetFontForTextStyle(const UITextStyle&, bool* madeForCaller) {
    *madeForCaller = false;
    return nullptr;
}

RToolTipFonts& GetToolTipFonts() {
    return installedFonts != nullptr ? *installedFonts : defaultFonts;
}

void SetToolTipFonts(RToolTipFonts* fonts) {
    installedFonts = fonts;
}
