#pragma once
#include <cstdint>

#include "foundation/geometry/FixedMath.h"
#include "foundation/objects/RObject.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/text/RStreamable.h"

// The font object the platform makes when a style is drawn; the style owns it.
class TRealizedFont {
public:
    virtual ~TRealizedFont() = default;
};

// The font and spacing of a run of text: a family of the font list, one of its four
// variants (0 regular, 1 bold, 2 italic, 3 bold italic: the style flags' bold bit 0 and
// italic bit 1), the size and the spacings. Stored only through the drawing tokens, so
// its own tagged reading and writing do nothing.
//
// The family's available variants are learnt on first need from the platform's font
// services, unless the enumeration that added the family recorded them.
class TTextStyle : public RObject, public RStreamable {
public:
    static constexpr int16_t kTrueType = 0;
    static constexpr int16_t kTypeManager = 1;
    static constexpr int16_t kNoTechnology = -1;
    static constexpr int32_t kVariantsUnknown = static_cast<int32_t>(0xFFFF8000u);
    static constexpr int16_t kNoStyleChosen = static_cast<int16_t>(0x8000);

    TTextStyle();
    ~TTextStyle() override;
    TTextStyle(const TTextStyle&) = delete;
    TTextStyle& operator=(const TTextStyle&) = delete;

    // Everything but the realised font.
    void CopyFrom(const TTextStyle& other);
    // Gives the other style this family (name, number, technology, variants) and the
    // nearest of its variants to this style's flags; its size and spacings stay.
    void CopyFontTo(TTextStyle& other) const;

    bool HasVariant(int16_t variant);
    // The first variant recorded replaces the "not known yet" value.
    void AddVariant(int16_t variant);
    // Asks the platform for the faces of a TrueType family whose variants are not known.
    void EnsureVariants();
    // The wanted flags when that variant exists, else without italic, else without
    // bold, else regular, else the current flags.
    int16_t FindStyleVariant(int16_t flags);
    void SetStyleFlags(int16_t flags) { SetStyleFlagsExact(FindStyleVariant(flags)); }
    // Drops the realised font, which no longer matches.
    void SetStyleFlagsExact(int16_t flags);

    const RString63& GetFontName() const { return fontName_; }
    // Raises -7 for a name longer than 63 bytes.
    void SetFontName(const RString& name) { fontName_.Assign(name); }
    int16_t GetFontNumber() const { return fontNumber_; }
    void SetFontNumber(int16_t number) { fontNumber_ = number; }
    int16_t GetTechnology() const { return technology_; }
    void SetTechnology(int16_t technology) { technology_ = technology; }
    int32_t GetAvailableVariants() const { return availableVariants_; }
    int16_t GetStyleFlags() const { return styleFlags_; }
    TRealizedFont* GetRealizedFont() const { return realizedFont_; }
    void SetRealizedFont(TRealizedFont* font);

    using RObject::ReadFrom;
    void ReadFrom(RStream&) override {}
    void WriteTo(RStream&) override {}

    FixedNumber size{0x480000};
    FixedNumber characterSpacingH;
    FixedNumber characterSpacingV;
    FixedNumber wordSpacingH;
    FixedNumber wordSpacingV;
    FixedNumber baselineShift;
    FixedNumber kerning;
    FixedNumber leading{0x13333};
    // Set by the text shape when a run starts; not stored.
    FixedNumber layout[4];
    FixedNumber layoutScale{kFixedOne};

private:
    RString63 fontName_;
    int16_t fontNumber_ = 0;
    int16_t technology_ = kNoTechnology;
    int32_t availableVariants_ = kVariantsUnknown;
    int16_t styleFlags_ = kNoStyleChosen;
    TRealizedFont* realizedFont_ = nullptr;
};

// The frame of a text shape.
class TTextBox : public RObject, public RStreamable {
public:
    using RObject::ReadFrom;
    void ReadFrom(RStream&) override {}
    void WriteTo(RStream&) override {}

    int32_t alignment = 0;
    FixedNumber top;
    FixedNumber bottom;
    FixedNumber left;
    FixedNumber right;
    FixedNumber scale{kFixedOne};
    FixedNumber indent;
};
