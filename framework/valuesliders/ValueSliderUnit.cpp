/*
 * Registers the slider classes and keeps the cache keys of the knob icons.
 * RegisterValueSliderIcons fills gKeys once a cache exists, and drawing code then asks
 * ValueSliderIconKey for the key of an icon ID.
 */
#include "framework/valuesliders/ValueSliderUnit.h"

#include "foundation/objects/ClassRegistry.h"
#include "framework/sliders/SliderUnit.h"
#include "framework/valuesliders/KVMinMaxSliders.h"
#include "framework/valuesliders/KVPercentSliders.h"
#include "platform/icons/IconEntry.h"
#include "platform/icons/RIconCache.h"

REGISTER_CLASS(KVMinMaxValueSlider)
REGISTER_CLASS(KVMinMaxValueAngle)
REGISTER_CLASS(KVPercentSlider)
REGISTER_CLASS(KVNoOverlapSlider)

namespace {

constexpr int32_t kThumbIcon = 1700;
constexpr int32_t kFirstKnobIcon = 1702;
constexpr int32_t kKnobIconCount = 3;
constexpr uint32_t kOnButtonFace = 8;
constexpr uint32_t kDarkenedOnButtonFace = 16;

// Zero marks an icon that has not been registered.
int32_t gKeys[kKnobIconCount] = {};

}  // namespace

void InitValueSliderUnit() {
    // The creators register themselves as the program starts; nothing is left to run.
}

void RegisterValueSliderIcons() {
    RIconCache* cache = GetIconCache();
    if (cache == nullptr) return;
    for (int32_t i = 0; i < kKnobIconCount; ++i)
        gKeys[i] = cache->AddIcon(kFirstKnobIcon + i, kOnButtonFace | kDarkenedOnButtonFace);
}

int32_t ValueSliderIconKey(int32_t iconID) {
    if (iconID == kThumbIcon) return GetSliderThumbKey();
    const int32_t index = iconID - kFirstKnobIcon;
    // ID 1703 gives index 1 and so gKeys[1]. IDs outside 1702 to 1704, and icons not yet
    // registered, get a key made from the ID instead.
    if (index >= 0 && index < kKnobIconCount && gKeys[index] != 0) return gKeys[index];
    return MakeIconKey(iconID);
}
