/*
 * Keeps a text style's flags in step with the variants its family offers, and manages the realised
 * font it owns. Variants are a bit set, asked of the platform when a lookup first needs them.
 * Setting flags picks the nearest variant from that set and drops the realised font.
 */
#include "drawing2d/text/TextStyle.h"

#include "drawing2d/text/FontServices.h"

namespace {

constexpr int16_t kBold = 1;
constexpr int16_t kItalic = 2;

}  // namespace

TTextStyle::TTextStyle() = default;

TTextStyle::~TTextStyle() {
    delete realizedFont_;
}

void TTextStyle::CopyFrom(const TTextStyle& other) {
    fontName_.Assign(other.fontName_);
    fontNumber_ = other.fontNumber_;
    technology_ = other.technology_;
    size = other.size;
    characterSpacingH = other.characterSpacingH;
    characterSpacingV = other.characterSpacingV;
    wordSpacingH = other.wordSpacingH;
    wordSpacingV = other.wordSpacingV;
    baselineShift = other.baselineShift;
    kerning = other.kerning;
    leading = other.leading;
    for (int i = 0; i < 4; ++i) layout[i] = other.layout[i];
    layoutScale = other.layoutScale;
    availableVariants_ = other.availableVariants_;
    // The flags are taken unsearched, since the variants came from the same style. The realised
    // font is not shared, as both styles would delete it.
    SetStyleFlagsExact(other.styleFlags_);
}

void TTextStyle::CopyFontTo(TTextStyle& other) const {
    other.fontName_.Assign(fontName_);
    other.fontNumber_ = fontNumber_;
    other.technology_ = technology_;
    other.availableVariants_ = availableVariants_;
    // Must follow the assignments above, because the search for the nearest variant reads the
    // other style's new family data.
    other.SetStyleFlags(styleFlags_);
}

bool TTextStyle::HasVariant(int16_t variant) {
    EnsureVariants();
    if (variant < 0 || variant > 31) return false;
    // While the variants are unknown, bits 0 to 14 of the value are clear, so all four variants
    // read as absent.
    return (static_cast<uint32_t>(availableVariants_) >> variant) & 1;
}

void TTextStyle::AddVariant(int16_t variant) {
    // Without this reset the high bits of the unknown value would stay in the set. Recording 0 and
    // then 3 gives 1, then 9.
    if (availableVariants_ == kVariantsUnknown) availableVariants_ = 0;
    if (variant < 0 || variant > 31) return;
    availableVariants_ =
        static_cast<int32_t>(static_cast<uint32_t>(availableVariants_) | (uint32_t{1} << variant));
}

void TTextStyle::EnsureVariants() {
    if (availableVariants_ != kVariantsUnknown || technology_ != kTrueType) return;
    if (TFontServices* services = GetFontServices()) services->EnumerateFontVariants(*this);
}

int16_t TTextStyle::FindStyleVariant(int16_t flags) {
    if (HasVariant(flags)) return flags;
    // For flags 3 with only 0 and 1 available, this gives 1. With only 0 and 2, it fails and the
    // next test gives 2.
    if ((flags & kItalic) && HasVariant(static_cast<int16_t>(flags - kItalic)))
        return static_cast<int16_t>(flags - kItalic);
    if ((flags & kBold) && HasVariant(static_cast<int16_t>(flags - kBold)))
        return static_cast<int16_t>(flags - kBold);
    if (HasVariant(0)) return 0;
    return styleFlags_;
}

void TTextStyle::SetStyleFlagsExact(int16_t flags) {
    styleFlags_ = flags;
    SetRealizedFont(nullptr);
}

void TTextStyle::SetRealizedFont(TRealizedFont* font) {
    // Setting the same font again must not delete it.
    if (font == realizedFont_) return;
    delete realizedFont_;
    realizedFont_ = font;
}
