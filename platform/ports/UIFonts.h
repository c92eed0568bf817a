#pragma once
#include <cstdint>

#include "foundation/utilities/UITextStyle.h"
#include "winsys/api/WinGDI.h"

// The four fonts of the user interface, made at start-up from the system's GUI font, and
// the fonts made for text styles. Until CreateUIFonts runs the UI fonts are null.

// Makes the normal, emphasis, italic and small UI fonts and the empty pen cache; text
// styles measure their line height from then on.
void CreateUIFonts();
// Deletes the four fonts.
void FreeUIFonts();
HFONT GetUIFont();
HFONT GetUIEmphasisFont();
HFONT GetUIItalicFont();
HFONT GetUISmallFont();

// A UI font after the GUI font of the system. On Windows 4.00 and later every one has
// normal weight and the small font equals the normal one. Null when the GUI font cannot
// be read.
HFONT CreateUIFont(bool normal, bool emphasis, bool italic);
// The stock GUI font on Windows 4.00 and later (except on Windows NT), else the stock
// variable-pitch font.
HFONT GetBaseGUIFont();
// The placeholder and system styles map to the UI fonts (answer false: shared); any other
// style gets a new font, which the caller owns and deletes (answer true).
bool GetFontForTextStyle(const UITextStyle& style, HFONT* font);
// Ascent + descent + external leading of the style's font, measured on the screen.
int16_t MeasureLineHeight(const UITextStyle& style);
