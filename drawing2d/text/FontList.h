#pragma once
#include <cstdint>

#include "foundation/containers/PointerList.h"
#include "foundation/objects/RObject.h"

class RString;
class TTextStyle;

// The installed font families, one text style each, sorted by name ignoring case (the
// platform's enumeration inserts them in order) and numbered in the order they were added.
// Lookups never add an entry: a name the list does not hold comes to the family of the
// name's part before '-', else to the current font, or, when there is none, to the first
// family whose first four letters occur in the name. The entry a lookup answers is set to
// its regular variant, or the nearest one it has.
class FontList : public RObject {
public:
    FontList() = default;
    ~FontList() override;
    FontList(const FontList&) = delete;
    FontList& operator=(const FontList&) = delete;

    int32_t Count() const { return fonts_.Count(); }
    // 1-based; null outside the list.
    TTextStyle* GetFont(int32_t index) const;
    // Takes the style (deleted when it cannot be inserted); a position outside
    // 1 .. count + 1 appends it.
    void InsertFont(int32_t position, TTextStyle* style);

    // Null when the list is empty or no font is current.
    TTextStyle* GetCurrentFont();
    int16_t GetCurrentIndex() const { return currentFont_; }
    // A leading '_' is ignored; a name longer than 63 bytes raises -7. Null when nothing
    // matches and no font is current.
    TTextStyle* FindOrAddFont(const RString& name);
    TTextStyle* FindOrAddFontByText(const char* name);
    // The entry with that font number, else the current font.
    TTextStyle* FindFontByNumber(int16_t number);

    // Lets the platform's font services add the installed families.
    void Fill();
    // The first candidate of the default-font list that resolves, else the first entry.
    void ChooseDefaultFont();

    int16_t GetTypeManagerFamilies() const { return typeManagerFamilies_; }
    int16_t GetTrueTypeFamilies() const { return trueTypeFamilies_; }
    int32_t GetFamiliesSeen() const { return familiesSeen_; }
    void CountTypeManagerFamily() { ++typeManagerFamilies_; }
    void CountTrueTypeFamily() { ++trueTypeFamilies_; }
    void CountFamilySeen() { ++familiesSeen_; }

private:
    TTextStyle* FindByName(const RString& name) const;
    TTextStyle* FindByFirstLetters(const RString& name) const;

    int16_t typeManagerFamilies_ = 0;
    int16_t trueTypeFamilies_ = 0;
    int32_t familiesSeen_ = 0;
    PointerList fonts_;
    int16_t currentFont_ = 0;
};

// The program's one list, built by the first call.
FontList& GetFontList();
// Fills an empty list under the enumeration's progress and chooses its current font. A
// failure of the enumeration closes the progress and is raised again; the list keeps the
// families added before it.
void BuildFontList(FontList& list);

// Which font technologies the platform offers, noted when the list is built.
extern bool gTypeManagerFontsAvailable;
extern bool gTrueTypeFontsAvailable;
void ReadFontTechnologies();
