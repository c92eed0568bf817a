/*
 * Registers the slider classes, adds the thumb icon to the icon cache and scales slider widths
 * from dialog units. The thumb's key is shared through one variable, which
 * RegisterColorAndSliderClasses fills and GetSliderThumbKey reads.
 */
#include "framework/sliders/SliderUnit.h"

#include "foundation/objects/ClassRegistry.h"
#include "framework/sliders/SliderScales.h"
#include "framework/sliders/TSlider.h"
#include "platform/icons/IconEntry.h"
#include "platform/icons/RIconCache.h"
#include "platform/toolbox/DialogUnits.h"

REGISTER_CLASS(TSlider)
REGISTER_CLASS(TLogSlider)
REGISTER_CLASS(TOldLogSlider)
REGISTER_CLASS(TDifferedSlider)

namespace {

constexpr int32_t kThumbIcon = 1700;
constexpr uint32_t kOnButtonFace = 8;
constexpr uint32_t kDarkenedOnButtonFace = 16;
constexpr uint32_t kDimmedOnButtonFace = 32;

int32_t gThumbKey = 0;

}  // namespace

void InitSliderUnit() {
    // The creators register themselves as the program starts; nothing is left to run.
}

void RegisterColorAndSliderClasses() {
    RIconCache* cache = GetIconCache();
    // Without a cache the key stays 0 and GetSliderThumbKey falls back to a key made from the icon
    // number.
    if (cache == nullptr) return;
    gThumbKey =
        cache->AddIcon(kThumbIcon, kOnButtonFace | kDarkenedOnButtonFace | kDimmedOnButtonFace);
}

int32_t GetSliderThumbKey() {
    return gThumbKey != 0 ? gThumbKey : MakeIconKey(kThumbIcon);
}

int16_t ScaleSliderWidth(int16_t width) {
    if (!UsesDialogUnits()) return width;
    // The scaling call takes both axes; the vertical 0 only fills its place.
    int32_t h = width, v = 0;
    ScaleFromDialogUnits(&h, &v);
    return static_cast<int16_t>(h);
}
