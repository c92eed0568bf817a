#pragma once
#include "foundation/utilities/UITextStyle.h"
#include "winsys/WinDef.h"

// The font handle of the graphics interface.
struct FontHandleTag;
using HFONT = FontHandleTag*;

// What the tool tip needs of the graphics interface: its font, the extent of its text and
// the painting of its face. A null font stands for the base GUI font. The platform's
// graphics install their implementation; until then the default measures every character
// as one cell of the base GUI font's average size and paints nothing.
class RToolTipDrawing {
public:
    virtual ~RToolTipDrawing() = default;

    // The font of a text style, and whether it was made for the caller (who deletes it
    // with DeleteFont) rather than shared.
    virtual HFONT GetFontForTextStyle(const UITextStyle& style, bool* madeForCaller);
    virtual void DeleteFont(HFONT) {}
    // The extent of the text in the font on a context of the whole screen.
    virtual SIZE GetTextExtent(HFONT font, const char* text, int length);
    // Fills the client area with the background, then draws the text transparently at the
    // point, in the text colour.
    virtual void PaintToolTipFace(HDC dc, const RECT& client, HFONT font, COLORREF background,
                                  COLORREF textColour, POINT origin, const char* text, int length);
};

RToolTipDrawing& GetToolTipDrawing();
// Null restores the default.
void SetToolTipDrawing(RToolTipDrawing* drawing);
