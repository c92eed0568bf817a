#pragma once
#include <cstdint>

#include "foundation/utilities/RGB16.h"

class ROffscreenBitmap;

// The 256-colour palettes that resource icons are loaded into and recoloured with. Index
// 0 (white) is the background of resource icons; index 148 stands for the button face.
inline constexpr int32_t kStandardColorCount = 256;
inline constexpr uint8_t kIconBackgroundIndex = 0;
inline constexpr uint8_t kButtonFaceIndex = 148;
inline constexpr uint8_t kSecondFaceIndex = 247;

// The default 8-bit table of offscreen bitmaps with entries 148 and 247 in the button face.
void MakeWorkPalette(RGB16 colors[kStandardColorCount]);
// Every component c of entries 1 to 255 becomes c - trunc(c x 0.3).
void DarkenPalette(RGB16 colors[kStandardColorCount]);
// Entries 1 to 255 become the button face when a component exceeds 0xC1FF, else the
// button shadow.
void MakeDimmedPalette(RGB16 colors[kStandardColorCount]);
// The work palette as the pressed and the disabled look show it.
void MakeDarkenedWorkPalette(RGB16 colors[kStandardColorCount]);
void MakeDimmedWorkPalette(RGB16 colors[kStandardColorCount]);

// Sets the 256 colours on an 8-bit bitmap (-1 for any other depth) and its flags to 2.
void SetStandardColorTable(ROffscreenBitmap* bitmap, const RGB16 colors[kStandardColorCount]);
// Every pixel of index 0 of an 8-bit bitmap becomes index 148.
void ReplaceBackgroundIndex(ROffscreenBitmap* bitmap);

// The colours of the UI settings the variants are made with.
RGB16 ButtonFaceColor();
RGB16 ButtonShadowColor();
// The selection and selected-text colours in the Windows look, else black and white.
void GetSelectionColors(RGB16* background, RGB16* foreground);

// c - trunc(c x 0.3) and c + trunc((0xFFFF - c) x 0.6), in exact integers.
uint16_t DarkenComponent(uint16_t c);
uint16_t DimComponent(uint16_t c);
