#pragma once
#include "foundation/utilities/UITextStyle.h"
#include "winsys/WinGDI.h"

// Where the tool tip finds the font of a text style: the graphics port owns that lookup.
// Until the port installs its implementation, the default answers none, and the tip draws
// with the base GUI font.
class RToolTipFonts {
public:
    virtual ~RToolTipFonts() = default;

    // The font of a text style, and whether it was made for the caller (who deletes it
    // with DeleteObject) rather than shared. Null for the base GUI font.
    virtual HFONT GetFontForTextStyle(const UITextStyle& style, bool* madeForCaller);
};

RToolTipFonts& GetToolTipFonts();
// Null restores the default.
void SetToolTipFonts(RToolTipFonts* fonts);
