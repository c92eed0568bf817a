/*
 * Folds and unfolds a dialog's root view when its icon is clicked. The icon's own hit event
 * reaches DoEvent, which resizes the root before it passes the event on; the expert flag then
 * picks the icon shown at rest.
 */
#include "framework/widgets/TEasyExpertSwitch.h"

#include "foundation/objects/ClassRegistry.h"
#include "framework/drawing/PortSaver.h"

REGISTER_CLASS(TEasyExpertSwitch)

namespace {

constexpr int32_t kCornerMargin = 2;
constexpr int32_t kFollowsWidth = 4;

}  // namespace

void TEasyExpertSwitch::ReadFields(RObjectStream& stream) {
    RIcon::ReadFields(stream);
    keys_[0] = GetIconKey();
    // Without a base icon the other keys stay 0, and RedrawHilite then swaps in no pressed icon.
    if (GetIconID() == 0) return;
    keys_[1] = AddIconVariants(static_cast<int16_t>(GetIconID() + 1));
    keys_[2] = AddIconVariants(static_cast<int16_t>(GetIconID() + 2));
}

void* TEasyExpertSwitch::DoEvent(int32_t number, RObject* source, void* data) {
    if (number == GetHitEventNumber() && source == this) {
        if (RView* root = GetRootView(); root != nullptr && root != this) Toggle(root);
    }
    return RIcon::DoEvent(number, source, data);
}

void TEasyExpertSwitch::Toggle(RView* root) {
    LongPoint size = rememberedSize_;
    if (expert_) {
        rememberedSize_ = root->GetSize();
        LongPoint corner = GetSize();
        // The far corner in root coordinates is the cut: a bottom edge at 120 gives a height of
        // 122.
        LocalToRoot(&corner);
        size = rememberedSize_;
        if (GetHorizontalDeterminer() == kFollowsWidth)
            size.h = corner.h + kCornerMargin;
        else
            size.v = corner.v + kCornerMargin;
    }
    root->SetSize(size, true);
    expert_ = !expert_;
    SetIconKey(ShownKey());
    PortSaver saver;
    if (Focus(true)) Redraw();
}

void TEasyExpertSwitch::RedrawHilite() {
    if (GetHilite() != 0 && keys_[2] != 0) SetIconKey(keys_[2]);
    RIcon::RedrawHilite();
    // The pressed icon is set only while the base class draws.
    SetIconKey(ShownKey());
}
