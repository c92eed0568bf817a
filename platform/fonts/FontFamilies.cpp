/*
 * Fills the font list from the system's font enumeration and records which bold and italic
 * variants a family has. NoteFontTechnologies must run before the enumeration, since its result
 * decides whether Type Manager families are added. Those get their variants at once, whereas a
 * TrueType family gets them from a second enumeration by its name. The list or style being filled
 * travels through the callbacks' data argument.
 */
#include "platform/fonts/FontFamilies.h"

#include "drawing2d/text/FontList.h"
#include "drawing2d/text/TextStyle.h"
#include "foundation/strings/FixedStrings.h"
#include "platform/fonts/TypeManager.h"
#include "platform/palette/ScreenPalette.h"
#include "platform/toolbox/Ctl3D.h"

namespace {

bool gTypeManagerUsable = false;

constexpr LONG kBoldWeight = 600;
constexpr int16_t kBold = 1;
constexpr int16_t kItalic = 2;

// Asks the Type Manager for the four styles in variant order; the style is made with the
// first one it serves as an outline font. Null when it serves none.
TTextStyle* TypeManagerFamily(const FontList& list, const char* faceName) {
    TTextStyle* style = nullptr;
    // Variants are the sum of the style bits: 0 plain, 1 bold, 2 italic, 3 both.
    for (int16_t variant = 0; variant < 4; ++variant) {
        int32_t isATM = 0;
        int32_t weight = (variant & kBold) ? 700 : 0;
        bool italic = variant & kItalic;
        if (!ATMFontIsAvailable(faceName, weight, italic, false, false, &isATM) || !isATM) continue;
        if (style == nullptr) {
            style = NewFontFamilyStyle(list, faceName);
            style->SetStyleFlagsExact(variant);
        }
        style->AddVariant(variant);
    }
    return style;
}

}  // namespace

bool IsTrueTypeUsable() {
    return true;
}

bool IsTypeManagerUsable() {
    return gTypeManagerUsable;
}

void NoteFontTechnologies() {
    // The version is tested first, so on an older system InitializeATM is not called at all.
    gTypeManagerUsable = IsWindowsVersion4OrLater() && InitializeATM();
}

void EnumerateFontFamilies(FontList& list) {
    EnumFontFamiliesA(ScreenPaletteDC(), nullptr, AddFontFamily, reinterpret_cast<LPARAM>(&list));
}

int AddFontFamily(const LOGFONTA* family, const TEXTMETRICA*, DWORD fontType, LPARAM data) {
    FontList& list = *reinterpret_cast<FontList*>(data);
    // With the raster bit cleared, a device font that also has it still counts as a device font,
    // while a purely raster font gives 0 and is passed over.
    DWORD kind = fontType & ~RASTER_FONTTYPE;
    if (kind == DEVICE_FONTTYPE && IsTypeManagerUsable()) {
        if (TTextStyle* style = TypeManagerFamily(list, family->lfFaceName)) {
            InsertFontFamily(list, style);
            list.CountTypeManagerFamily();
        }
        // Counted even when the Type Manager served none of the styles and nothing was inserted.
        list.CountFamilySeen();
    } else if (kind == TRUETYPE_FONTTYPE && IsTrueTypeUsable()) {
        TTextStyle* style = NewFontFamilyStyle(list, family->lfFaceName);
        // Has to come before the insertion, which reads the technology to choose the place.
        style->SetTechnology(TTextStyle::kTrueType);
        InsertFontFamily(list, style);
        list.CountTrueTypeFamily();
        list.CountFamilySeen();
    }
    return 1;
}

void InsertFontFamily(FontList& list, TTextStyle* style) {
    const RString& name = style->GetFontName();
    bool trueType = style->GetTechnology() == TTextStyle::kTrueType;
    // Positions start at 1. With "Arial" and "Courier" listed, a TrueType "Courier" goes in at 2,
    // before its namesake, and a Type Manager one at 3, after it.
    int32_t position = 1;
    for (; position <= list.Count(); ++position) {
        const RString& here = list.GetFont(position)->GetFontName();
        if (GreaterIgnoringCase(here, name)) break;
        if (trueType && StringsEqual(here, name)) break;
    }
    list.InsertFont(position, style);
}

TTextStyle* NewFontFamilyStyle(const FontList& list, const char* faceName) {
    TTextStyle* style = new TTextStyle;
    style->SetFontName(RString63(faceName));
    // Taken from the count before the insertion, so it need not match the position the style is
    // given.
    style->SetFontNumber(static_cast<int16_t>(list.Count() + 1));
    style->SetTechnology(TTextStyle::kTypeManager);
    return style;
}

void EnumerateFamilyVariants(TTextStyle& style) {
    if (style.GetTechnology() != TTextStyle::kTrueType) return;
    char faceName[64];
    style.GetFontName().CopyToNulTerminated(faceName);
    EnumFontFamiliesA(ScreenPaletteDC(), faceName, AddFamilyVariant,
                      reinterpret_cast<LPARAM>(&style));
}

int AddFamilyVariant(const LOGFONTA* face, const TEXTMETRICA*, DWORD, LPARAM data) {
    TTextStyle& style = *reinterpret_cast<TTextStyle*>(data);
    // A face of weight 700 that is italic gives 1 | 2 = 3.
    int16_t variant = static_cast<int16_t>((face->lfWeight >= kBoldWeight ? kBold : 0) |
                                           (face->lfItalic ? kItalic : 0));
    style.AddVariant(variant);
    style.SetStyleFlags(variant);
    return 1;
}

TTextStyle* FindFamilyOfPostScriptName(FontList& list, const RString& name) {
    int32_t dash = name.FindChar('-', 1);
    if (dash == 0) return list.GetCurrentFont();
    RString63 family(name);
    // For "Times-Bold" the dash is at 6 of 10 characters, so 5 are deleted from there and "Times"
    // remains.
    family.Delete(dash, family.GetCharCount() - dash + 1);
    TTextStyle* found = list.FindOrAddFont(family);
    return found != nullptr ? found : list.GetCurrentFont();
}
