#pragma once
#include <cstdint>

#include "framework/windows/RWindow.h"

class RPlatformControl;
class RPopupView;
class RStaticText;
class TFixedNumberText;

// The dialog of the enhance command for one image document: the source size, depth and
// resolution beside the processed ones, the options of the enhancement, sizes in pixels,
// inches or centimetres, and a help text that explains the chosen combination.
//
// Resampling fixes the processed size and resolution by the easy-enhancing rule; adding
// colours fixes the processed depth. Editing the processed width or height keeps the
// aspect ratio. Every control of the template must be there (-5 otherwise).
class TAADialog : public RWindow {
public:
    static constexpr uint32_t kClassSignature = 0x54414144;  // 'TAAD'
    static constexpr int16_t kViewID = 6003;
    enum Unit : int16_t { kPixels = 1, kInches = 2, kCentimetres = 3 };

    uint32_t GetClassSignature() override { return kClassSignature; }
    void FinishCreate(RDocument* document) override;
    void* DoEvent(int32_t number, RObject* source, void* data) override;

    int16_t GetProcessedWidth() const { return processedWidth_; }
    int16_t GetProcessedHeight() const { return processedHeight_; }
    int16_t GetProcessedDepth() const { return processedDepth_; }
    int32_t GetProcessedResolution() const { return processedResolution_; }
    int16_t GetUnit() const { return unit_; }
    bool IsResampling() const { return resample_ != 0; }
    bool IsAddingColors() const { return addColors_ != 0; }
    // What the command reads besides the processed values.
    int32_t GetResolutionFieldValue();
    int16_t GetThreshold();
    bool IsChecked(uint32_t identifier);

private:
    template <typename View>
    View& Require(uint32_t identifier);
    void ShowSizes();
    void ApplyFlagRule();
    void ApplyPaletteRule();
    void ShowSizeTexts();
    void ShowHelpText();
    void ShowDimension(TFixedNumberText& field, int16_t pixels, int32_t resolution);
    void ShowSourceDimension(RStaticText& text, int16_t pixels);
    // A typed width or height: the other follows at the same aspect ratio.
    void ResizeFromField(bool width);
    // Pixels of a value shown in the unit at the processed resolution.
    double ToPixels(double shown) const;

    int16_t sourceDepth_ = 32;
    int16_t sourceWidth_ = 0;
    int16_t sourceHeight_ = 0;
    int32_t sourceResolution_ = 72 << 16;
    int16_t processedWidth_ = 0;
    int16_t processedHeight_ = 0;
    int16_t processedDepth_ = 32;
    int16_t unit_ = kPixels;
    int32_t processedResolution_ = 72 << 16;
    uint8_t resample_ = 0;
    uint8_t addColors_ = 0;
};

// The size text of an image: string list 6503 item 1, kilobytes, item 2.
void AppendImageSizeText(RString& text, int16_t width, int16_t height, int16_t depth);
