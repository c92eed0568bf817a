/*
 * Shows an icon from a cache in a plain, dimmed or darkened variant. AddIcon requests the variants
 * for the current face setting and keeps the key, which DrawVariant later uses to draw. Draw shows
 * the resting look, and RedrawHilite switches between that and the darkened one.
 */
#include "framework/dialogitems/RIconControl.h"

#include "foundation/objects/RObjectStream.h"
#include "platform/icons/RIconCache.h"

namespace {

// Plain, darkened and dimmed variants, on the button face or not.
constexpr uint32_t kPlainVariants = 1 | 2 | 4;
constexpr uint32_t kFaceVariants = 8 | 16 | 32;

}  // namespace

// The flag tells ReadFields whether this class's template data holds a button-face byte.
RIconControl::RIconControl(bool readsFaceFlag) : readsFaceFlag_(readsFaceFlag) {
    SetHitEvent(kHitEvent);
}

void RIconControl::InitIconControl(RIconControl* control, RView* superview,
                                   const LongPoint& location, const LongPoint& size,
                                   int32_t horizontalDeterminer, int32_t verticalDeterminer,
                                   int16_t iconID) {
    InitControl(control, superview, location, size, horizontalDeterminer, verticalDeterminer);
    control->AddIcon(iconID);
    control->SetEnabled(false, false);
}

void RIconControl::AddIcon(int16_t iconID) {
    // Number 0 stands for no icon and leaves the present number and key untouched.
    if (iconID == 0) return;
    iconID_ = iconID;
    iconKey_ = AddIconVariants(iconID);
}

int32_t RIconControl::AddIconVariants(int16_t iconID) {
    // The variants are picked by onButtonFace_ at this moment, so the flag has to be set before
    // the icon is added.
    return GetIconCache()->AddIcon(iconID, onButtonFace_ ? kFaceVariants : kPlainVariants);
}

// A key has meaning in the cache that issued it, so both are replaced together. The pointer is
// used at each drawing, so the cache must live that long.
void RIconControl::SetIconCache(RIconCache* cache, int32_t key) {
    iconCache_ = cache;
    iconKey_ = key;
}

void RIconControl::ReadFields(RObjectStream& stream) {
    RControl::ReadFields(stream);
    // Read only where the template has the byte; otherwise the icon number after it would be read
    // from the wrong place.
    if (readsFaceFlag_) onButtonFace_ = stream.ReadByte() != 0;
    AddIcon(stream.ReadShort());
}

void RIconControl::DrawVariant(bool darkened) {
    RGDPort* port = GetPort();
    // Key 0 means there is nothing to draw.
    if (port == nullptr || iconKey_ == 0) return;
    LongRect control;
    GetControlRect(&control);
    ShortRect rect;
    LocalToWindowRect(control, &rect);
    RIconCache* cache = iconCache_ != nullptr ? iconCache_ : GetIconCache();
    // Darkened takes precedence over dimmed in both branches, so a pressed icon looks pressed even
    // on a dimmed control.
    if (onButtonFace_) {
        if (darkened)
            cache->DrawIconDarkenedOnButtonFace(port, rect, iconKey_);
        else if (IsDimmed())
            cache->DrawIconDimmedOnButtonFace(port, rect, iconKey_);
        else
            cache->DrawIconOnButtonFace(port, rect, iconKey_);
    } else if (darkened) {
        cache->DrawIconDarkened(port, rect, iconKey_);
    } else if (IsDimmed()) {
        cache->DrawIconDimmed(port, rect, iconKey_);
    } else {
        cache->DrawIcon(port, rect, iconKey_, false);
    }
}

void RIconControl::Draw(const LongRect& rect) {
    DrawVariant(false);
    RView::Draw(rect);
}

void RIconControl::RedrawHilite() {
    // Losing the hilite repeats the whole Draw, while gaining it just paints the darkened icon
    // over the same rectangle.
    if (GetHilite() == 0) {
        LongRect control;
        GetControlRect(&control);
        Draw(control);
        return;
    }
    DrawVariant(true);
}
