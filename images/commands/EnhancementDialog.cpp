/*
 * Runs the enhancement dialog of an open image: it shows the source's size, depth and resolution
 * beside those of the result and keeps the dependent controls in step. FinishCreate reads the
 * document and fills in the suggested settings; DoEvent then takes each change into the members
 * and calls the rule for it. The flag rule recomputes sizes and depth and ends in the palette
 * rule, which refreshes the size and help texts. Sides are held in pixels whatever unit is shown,
 * and resolutions as 16.16 fixed point, so a change of unit converts the display alone.
 */
#include "images/commands/EnhancementDialog.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "foundation/failure/Failure.h"
#include "foundation/objects/ClassRegistry.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceHandle.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/strings/TextSettings.h"
#include "foundation/utilities/ValueRecords.h"
#include "framework/controls/RPlatformControl.h"
#include "framework/dialogitems/RPopupView.h"
#include "framework/dialogitems/RStaticText.h"
#include "framework/numberfields/TFixedNumberText.h"
#include "images/documents/CommonDocument.h"
#include "images/enhance/EasyEnhance.h"
#include "images/enhance/EnhanceSettings.h"

REGISTER_CLASS(TAADialog)

namespace {

constexpr int32_t kValueEntered = 1500;
constexpr int16_t kSizeTexts = 6503;
constexpr int16_t kHelpTexts = 6006;
constexpr int16_t kSmallerText = 6007;
constexpr int16_t kHelpTable = 6200;
constexpr uint32_t kHelpType = FourCharCode("HELP");
constexpr int16_t kUnitResource = 1000;
constexpr uint32_t kUnitType = FourCharCode("UNIT");
constexpr int16_t kDepthCount = 6;
// Four combinations of the two flags, times six source depths, times six result depths.
constexpr int16_t kHelpEntries = 144;
constexpr double kCentimetresPerInch = 2.54;
constexpr int16_t kLargestSide = 32767;

// These are the identifiers of views. 'UNIT' and 'HELP' also serve above as resource types, where
// they are looked up separately.
constexpr uint32_t kProcessedWidth = FourCharCode("PRWI");
constexpr uint32_t kProcessedHeight = FourCharCode("PRHE");
constexpr uint32_t kProcessedResolution = FourCharCode("PRDP");
constexpr uint32_t kProcessedDepth = FourCharCode("PRDE");
constexpr uint32_t kUnitPopup = FourCharCode("UNIT");
constexpr uint32_t kResample = FourCharCode("IDPI");
constexpr uint32_t kAddColors = FourCharCode("ADDC");
constexpr uint32_t kRmlp = FourCharCode("RMLP");
constexpr uint32_t kNtsc = FourCharCode("NTSC");
constexpr uint32_t kDither = FourCharCode("DITH");
constexpr uint32_t kSystemPalette = FourCharCode("SYPL");
constexpr uint32_t kAdaptivePalette = FourCharCode("ADPL");
constexpr uint32_t kThreshold = FourCharCode("TRSH");
constexpr uint32_t kThresholdLabel = FourCharCode("TRST");
constexpr uint32_t kSourceWidth = FourCharCode("ORWI");
constexpr uint32_t kSourceHeight = FourCharCode("ORHE");
constexpr uint32_t kSourceDepth = FourCharCode("ORDE");
constexpr uint32_t kSourceResolution = FourCharCode("ORDP");
constexpr uint32_t kSourceSize = FourCharCode("ORSZ");
constexpr uint32_t kProcessedSize = FourCharCode("PRSZ");
constexpr uint32_t kHelp = FourCharCode("HELP");

// 0 for 1 bit up to 5 for 32 bits; depths between count as the next lower one.
int16_t DepthStep(int16_t depth) {
    // Counts up while the next power of two still fits: 8 gives 3, 24 stops at 4 because 32 is
    // larger, and anything above 32 stays at 5.
    int16_t step = 0;
    while (step + 1 < kDepthCount && (1 << (step + 1)) <= depth) ++step;
    return step;
}

// The view shows the state it is given; its dimming changes only when it differs.
void SetUsable(RView& view, bool usable) {
    // Dimmed and usable are opposites, so when the two values differ the view is already right. A
    // dimmed view that is to be unusable compares true with false and is left alone, which saves a
    // redraw.
    if (view.IsDimmed() != usable) return;
    view.SetEnabled(usable, false);
    view.SetDimmed(!usable, true, true);
}

int16_t ClampSide(double pixels) {
    const double rounded = std::floor(pixels + 0.5);
    // Written as a negated comparison so that a value that is not a number also ends as 1. Thus
    // 0.4 gives 1, 99.5 gives 100 and 40000 gives 32767.
    if (!(rounded >= 1)) return 1;
    return rounded > kLargestSide ? kLargestSide : static_cast<int16_t>(rounded);
}

int32_t ToFixed(double value) {
    // Gives 16.16 fixed point, rounded to the nearest step: 2.54 becomes 166461. The value has to
    // stay below 32768 to fit.
    return static_cast<int32_t>(std::lround(value * 65536.0));
}

// Writes two decimals, 8.5 as 8.50, with the separator from the text settings in place of the
// point.
void SetDecimalText(RString& text, double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    for (char& c : buffer)
        if (c == '.') c = GetDecimalSeparator();
    text.AssignNulTerminated(buffer);
}

// The big-endian 16-bit value at the index of a resource; 0 when it is not there.
int16_t ReadResourceWord(uint32_t type, int16_t id, int32_t index) {
    std::unique_ptr<RResourceHandle> resource(GetResource(type, id));
    // The index counts words, not bytes: index 3 needs a resource of at least 8 bytes.
    if (resource == nullptr || resource->data == nullptr || index < 0 ||
        (index + 1) * 2 > resource->size)
        return 0;
    const uint8_t* word = resource->data + index * 2;
    return static_cast<int16_t>(word[0] << 8 | word[1]);
}

}  // namespace

void AppendImageSizeText(RString& text, int16_t width, int16_t height, int16_t depth) {
    // The product needs 64 bits: the largest sides at 32 bits per pixel come to about 34 thousand
    // million bits.
    const int64_t bits = static_cast<int64_t>(width) * height * depth;
    RString255 part;
    ReadResourceString(part, kSizeTexts, 1);
    text.Append(part);
    RString255 number;
    // 8192 bits are one kilobyte, and a part of one counts as a whole: 100 by 100 pixels at 8 bits
    // are 80000 bits, shown as 10.
    number.SetLong(static_cast<int32_t>((bits + 8191) / 8192));
    text.Append(number);
    ReadResourceString(part, kSizeTexts, 2);
    text.Append(part);
}

template <typename View>
View& TAADialog::Require(uint32_t identifier) {
    // A view of another class counts as missing, so callers get a reference they can use without
    // testing it.
    auto* view = dynamic_cast<View*>(FindSubview(identifier));
    if (view == nullptr) RaiseFailure(kFailNullObject, 0);
    return *view;
}

void TAADialog::FinishCreate(RDocument* document) {
    RWindow::FinishCreate(document);
    auto* image = dynamic_cast<TCommonDocument*>(document);
    if (image == nullptr) RaiseFailure(kFailNullObject, 0);
    // The views are looked up here before any value is set, so an incomplete template fails at the
    // start and not later in the middle of an event.
    for (uint32_t identifier :
         {kResample, kAddColors, kRmlp, kNtsc, kDither, kSystemPalette, kAdaptivePalette})
        Require<RPlatformControl>(identifier);
    for (uint32_t identifier : {kSourceWidth, kSourceHeight, kSourceDepth, kSourceResolution,
                                kSourceSize, kProcessedSize, kHelp, kThresholdLabel})
        Require<RStaticText>(identifier);
    Require<RPopupView>(kProcessedDepth);
    Require<RPopupView>(kUnitPopup);
    Require<TFixedNumberText>(kThreshold);
    Require<TFixedNumberText>(kProcessedWidth);
    Require<TFixedNumberText>(kProcessedHeight);
    Require<TFixedNumberText>(kProcessedResolution).SetDecimals(0);

    sourceWidth_ = image->GetImageWidth();
    sourceHeight_ = image->GetImageHeight();
    sourceDepth_ = image->GetImageDepth();
    sourceResolution_ = image->GetImageResolution();

    RString255 text;
    text.SetLong(sourceWidth_);
    Require<RStaticText>(kSourceWidth).SetText(text, false);
    text.SetLong(sourceHeight_);
    Require<RStaticText>(kSourceHeight).SetText(text, false);
    text.AssignNulTerminated("");
    AppendImageSizeText(text, sourceWidth_, sourceHeight_, sourceDepth_);
    Require<RStaticText>(kSourceSize).SetText(text, false);
    // The name of the source depth is borrowed from the depth popup, whose items must therefore
    // run from 1 to 32 bits in the order of DepthStep.
    Require<RPopupView>(kProcessedDepth)
        .GetItemText(static_cast<int16_t>(DepthStep(sourceDepth_) + 1), &text);
    Require<RStaticText>(kSourceDepth).SetText(text, false);
    // Adding half a unit rounds to whole dots per inch: 72.5 is shown as 73.
    text.SetLong((sourceResolution_ + 0x8000) >> 16);
    Require<RStaticText>(kSourceResolution).SetText(text, false);

    EnhanceSettings defaults;
    EasyEnhanceSettings(sourceWidth_, sourceHeight_, sourceDepth_, sourceResolution_, defaults);
    auto& threshold = Require<TFixedNumberText>(kThreshold);
    threshold.SetDecimals(0);
    // The number field holds fixed point too, so the whole threshold is shifted up here and down
    // again in GetThreshold.
    threshold.SetValue(defaults.threshold << 16, false);
    Require<RPlatformControl>(kRmlp).SetValue(defaults.rmlp, false);
    Require<RPlatformControl>(kNtsc).SetValue(defaults.ntsc, false);
    Require<RPlatformControl>(kSystemPalette).SetValue(defaults.systemPalette, false);
    Require<RPlatformControl>(kAdaptivePalette).SetValue(defaults.systemPalette == 0, false);
    Require<RPlatformControl>(kDither).SetValue(defaults.dither, false);
    Require<RPlatformControl>(kResample).SetValue(defaults.resample, false);
    Require<RPlatformControl>(kAddColors).SetValue(defaults.addColors, false);
    resample_ = defaults.resample;
    addColors_ = defaults.addColors;
    processedWidth_ = defaults.newWidth;
    processedHeight_ = defaults.newHeight;
    processedResolution_ = defaults.targetResolution;
    processedDepth_ = defaults.targetDepth;
    Require<RPopupView>(kProcessedDepth)
        .SetShortValue(static_cast<int16_t>(DepthStep(processedDepth_) + 1), false);

    // The first word of the resource gives the starting unit. A missing resource reads as 0, and a
    // value outside the known units becomes pixels.
    const int16_t unit = ReadResourceWord(kUnitType, kUnitResource, 0);
    unit_ = unit >= kPixels && unit <= kCentimetres ? unit : int16_t{kPixels};
    Require<RPopupView>(kUnitPopup).SetShortValue(unit_, false);
    ShowSizes();
    // Applied after the flags and source values are set, since it derives the result's resolution,
    // sides and depth from them and replaces the ones copied above.
    ApplyFlagRule();
    ApplyPaletteRule();
}

double TAADialog::ToPixels(double shown) const {
    // Converts with the result's resolution, as ShowDimension does: 8 inches at 150 dots per inch
    // are 1200 pixels, and 2.54 centimetres at 72 are 72.
    const double resolution = processedResolution_ / 65536.0;
    if (unit_ == kInches) return shown * resolution;
    if (unit_ == kCentimetres) return shown * resolution / kCentimetresPerInch;
    return shown;
}

void TAADialog::ShowDimension(TFixedNumberText& field, int16_t pixels, int32_t resolution) {
    // Without a positive resolution there is nothing to divide by, so the side is shown in pixels
    // whatever the unit.
    if (unit_ == kPixels || resolution <= 0) {
        field.SetDecimals(0);
        field.SetValue(pixels << 16, true);
        return;
    }
    // At 72 dots per inch 600 pixels are 8.33 inches, or 21.17 centimetres after the factor of
    // 2.54.
    double value = pixels / (resolution / 65536.0);
    if (unit_ == kCentimetres) value *= kCentimetresPerInch;
    field.SetDecimals(2);
    field.SetValue(ToFixed(value), true);
}

void TAADialog::ShowSourceDimension(RStaticText& text, int16_t pixels) {
    RString255 shown;
    // The source is measured by its own resolution, so the same number of pixels can show another
    // length here than in the result's fields.
    if (unit_ == kPixels || sourceResolution_ <= 0) {
        shown.SetLong(pixels);
    } else {
        double value = pixels / (sourceResolution_ / 65536.0);
        if (unit_ == kCentimetres) value *= kCentimetresPerInch;
        SetDecimalText(shown, value);
    }
    text.SetText(shown, true);
}

void TAADialog::ShowSizes() {
    ShowDimension(Require<TFixedNumberText>(kProcessedWidth), processedWidth_,
                  processedResolution_);
    ShowDimension(Require<TFixedNumberText>(kProcessedHeight), processedHeight_,
                  processedResolution_);
    ShowSourceDimension(Require<RStaticText>(kSourceWidth), sourceWidth_);
    ShowSourceDimension(Require<RStaticText>(kSourceHeight), sourceHeight_);
    ShowSizeTexts();
}

void TAADialog::ShowSizeTexts() {
    RString255 text;
    // Without resampling the image keeps its sides, so the source's are used; the depth is the
    // result's in both cases.
    AppendImageSizeText(text, resample_ != 0 ? processedWidth_ : sourceWidth_,
                        resample_ != 0 ? processedHeight_ : sourceHeight_, processedDepth_);
    Require<RStaticText>(kProcessedSize).SetText(text, true);
    ShowHelpText();
}

void TAADialog::ShowHelpText() {
    // The table is ordered by flags, then source depth, then result depth. Adding colours without
    // resampling from 8 to 32 bits gives 72 + 18 + 5 = 95; the highest index is 143. The flags
    // have to be exactly 0 or 1 for this to hold.
    const int32_t index = 36 * (2 * addColors_ + resample_) + 6 * DepthStep(sourceDepth_) +
                          DepthStep(processedDepth_);
    RString255 text;
    if (index < kHelpEntries)
        ReadResourceString(text, kHelpTexts, ReadResourceWord(kHelpType, kHelpTable, index));
    // One shorter side is enough to add the extra sentence about a smaller result.
    if (processedWidth_ < sourceWidth_ || processedHeight_ < sourceHeight_) {
        RString255 smaller;
        ReadResourceString(smaller, kSmallerText, 1);
        text.Append(smaller);
    }
    Require<RStaticText>(kHelp).SetText(text, true);
}

void TAADialog::ApplyFlagRule() {
    if (resample_ != 0) {
        // The sides start again from the source whenever either flag changes, so sizes typed
        // before are replaced.
        processedResolution_ = EasyEnhanceResolution(sourceResolution_);
        processedWidth_ = ScaleToResolution(sourceWidth_, sourceResolution_, processedResolution_);
        processedHeight_ =
            ScaleToResolution(sourceHeight_, sourceResolution_, processedResolution_);
    } else {
        processedWidth_ = sourceWidth_;
        processedHeight_ = sourceHeight_;
        processedResolution_ = sourceResolution_;
    }
    Require<TFixedNumberText>(kProcessedResolution).SetValue(processedResolution_, true);
    ShowSizes();
    for (uint32_t identifier : {kProcessedWidth, kProcessedHeight, kProcessedResolution})
        SetUsable(Require<RView>(identifier), resample_ != 0);
    for (uint32_t identifier : {kRmlp, kThresholdLabel, kThreshold})
        SetUsable(Require<RView>(identifier), resample_ != 0 || addColors_ != 0);
    if (addColors_ != 0)
        processedDepth_ = sourceDepth_ == 1 ? 8 : sourceDepth_ == 16 ? 16 : 32;
    else
        processedDepth_ = sourceDepth_;
    Require<RPopupView>(kProcessedDepth)
        .SetShortValue(static_cast<int16_t>(DepthStep(processedDepth_) + 1), true);
    ApplyPaletteRule();
}

void TAADialog::ApplyPaletteRule() {
    // A palette matters for a result of at most 8 bits that gains colours or loses depth: 32 to 8
    // bits qualifies, 8 to 8 without added colours does not.
    const bool reduces =
        processedDepth_ <= 8 && (addColors_ != 0 || processedDepth_ < sourceDepth_);
    for (uint32_t identifier : {kDither, kSystemPalette, kAdaptivePalette})
        SetUsable(Require<RView>(identifier), reduces);
    ShowSizeTexts();
}

void TAADialog::ResizeFromField(bool width) {
    auto& field = Require<TFixedNumberText>(width ? kProcessedWidth : kProcessedHeight);
    const double pixels = ToPixels(field.GetValue() / 65536.0);
    int16_t& edited = width ? processedWidth_ : processedHeight_;
    int16_t& other = width ? processedHeight_ : processedWidth_;
    // The old value must be kept before the next line, because edited is a reference to the
    // member. The other side follows in proportion: with 400 by 300, typing 800 as the width makes
    // the height 600.
    const int16_t before = edited;
    edited = ClampSide(pixels);
    if (before > 0) other = ClampSide(pixels * other / before);
    ShowSizes();
}

void* TAADialog::DoEvent(int32_t number, RObject* source, void* data) {
    auto* view = dynamic_cast<RView*>(source);
    const uint32_t identifier = view != nullptr ? view->GetViewIdentifier() : 0;
    switch (identifier) {
        case kAddColors:
        case kResample: {
            const uint8_t on = Require<RPlatformControl>(identifier).GetValue() != 0 ? 1 : 0;
            (identifier == kAddColors ? addColors_ : resample_) = on;
            ApplyFlagRule();
            return nullptr;
        }
        case kProcessedDepth: {
            const int16_t item = Require<RPopupView>(kProcessedDepth).GetCurrentItem();
            if (item < 1 || item > kDepthCount) return nullptr;
            // Item 1 is 1 bit, item 4 is 8 and item 6 is 32.
            processedDepth_ = static_cast<int16_t>(1 << (item - 1));
            ApplyPaletteRule();
            return nullptr;
        }
        case kProcessedResolution: {
            if (number != kValueEntered) break;
            const int32_t value = Require<TFixedNumberText>(kProcessedResolution).GetValue();
            // A resolution of nothing would make every size infinite.
            if (value > 0) processedResolution_ = value;
            // The width field still shows the old length, which is now converted at the new
            // resolution. 8 inches go from 576 pixels at 72 to 1200 at 150, and the height
            // follows; in pixels the sides stay as they are.
            ResizeFromField(true);
            return nullptr;
        }
        case kProcessedWidth:
        case kProcessedHeight:
            if (number != kValueEntered) break;
            ResizeFromField(identifier == kProcessedWidth);
            return nullptr;
        case kUnitPopup: {
            const int16_t item = Require<RPopupView>(kUnitPopup).GetCurrentItem();
            // Units share their numbers with the popup's items. The sides in pixels do not change,
            // so ShowSizes is enough.
            if (item >= kPixels && item <= kCentimetres) unit_ = item;
            ShowSizes();
            return nullptr;
        }
        default:
            break;
    }
    // What the fields report besides a new value (editing, targeting) is the window's.
    return RWindow::DoEvent(number, source, data);
}

int32_t TAADialog::GetResolutionFieldValue() {
    // Returns the field's own 16.16 value, not the member, which keeps its last positive value
    // when zero is entered.
    return Require<TFixedNumberText>(kProcessedResolution).GetValue();
}

int16_t TAADialog::GetThreshold() {
    // Drops the fraction of the fixed-point value; the field shows none.
    return static_cast<int16_t>(Require<TFixedNumberText>(kThreshold).GetValue() >> 16);
}

bool TAADialog::IsChecked(uint32_t identifier) {
    return Require<RPlatformControl>(identifier).GetValue() != 0;
}
