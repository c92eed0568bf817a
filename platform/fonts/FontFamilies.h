#pragma once
#include <cstdint>

#include "winsys/api/WinGDI.h"

class FontList;
class RString;
class TTextStyle;

// The installed families as the font list holds them: TrueType families by name, their
// variants learnt on first use, and the Type Manager's Type 1 families with their variants
// at once when it is usable.

// Noted when the font list starts: TrueType is always usable; the Type Manager from
// Windows 4.00 on, when it starts.
bool IsTrueTypeUsable();
bool IsTypeManagerUsable();
void NoteFontTechnologies();

// Adds every family of the screen to the list, counting them.
void EnumerateFontFamilies(FontList& list);
// The enumeration's callback; data is the list being filled. Always 1 (go on).
int AddFontFamily(const LOGFONTA* family, const TEXTMETRICA* metrics, DWORD fontType, LPARAM data);
// Inserts before the first entry whose name sorts after the style's ignoring case, and
// a TrueType style also before an entry of exactly its name. The list takes the style.
void InsertFontFamily(FontList& list, TTextStyle* style);
// A new Type Manager style of the name, numbered after the list's last entry.
TTextStyle* NewFontFamilyStyle(const FontList& list, const char* faceName);

// Records the faces of a TrueType family as its variants (600 and heavier is bold); the
// Type Manager's were recorded when the family was added.
void EnumerateFamilyVariants(TTextStyle& style);
// The variant enumeration's callback; data is the style. Always 1.
int AddFamilyVariant(const LOGFONTA* face, const TEXTMETRICA* metrics, DWORD fontType, LPARAM data);

// A PostScript name (family, '-', style): the family of its part before the first '-',
// else the list's current font.
TTextStyle* FindFamilyOfPostScriptName(FontList& list, const RString& name);
