/*
 * Draws either a bitmap loaded from a resource or an icon from a cache, centred in the control's
 * rectangle. The bitmap belongs to the control and is replaced by SetPicture, while the icon cache
 * is only pointed to. Draw converts the control and update rectangles to window coordinates, and
 * PlacePicture then cuts the bitmap to what they share. A loaded bitmap comes before an icon, so
 * an icon set by SetCachedIcon shows only while there is no bitmap.
 */
#include "framework/dialogitems/RPicture.h"

#include <algorithm>
#include <memory>

#include "foundation/objects/RObjectStream.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/utilities/ValueRecords.h"
#include "platform/bitmaps/RWinOffscreenBitmap.h"
#include "platform/icons/RIconCache.h"
#include "platform/ports/RGDPort.h"

namespace {

constexpr uint32_t kPictureType = FourCharCode("PICT");
constexpr int32_t kErasedBackgroundValue = 1;
constexpr RGB16 kNoBackColor = {0xFFFF, 0xFFFF, 0xFFFF};

// Along one axis: where a picture of the length starts in the area (centred), and the
// first and last picture offsets that fall inside both the area and the update span.
bool PlaceAxis(int32_t length, int32_t areaStart, int32_t areaEnd, int32_t updateStart,
               int32_t updateEnd, int32_t* sourceStart, int32_t* sourceEnd, int32_t* at) {
    // The start may lie before the area. A length of 100 in an area from 0 to 60 starts at -20, so
    // with the whole area to update, offsets 20 to 80 show at 0. A length of 40 starts at 10 and
    // shows whole.
    const int32_t start = areaStart + (areaEnd - areaStart - length) / 2;
    const int32_t first = std::max({start, areaStart, updateStart});
    const int32_t last = std::min({start + length, areaEnd, updateEnd});
    // An empty overlap leaves the three results unset, so they may be used only after true.
    if (last <= first) return false;
    *sourceStart = first - start;
    *sourceEnd = last - start;
    *at = first;
    return true;
}

}  // namespace

bool PlacePicture(int16_t width, int16_t height, const ShortRect& area, const ShortRect& update,
                  ShortRect* source, ShortRect* destination) {
    int32_t left = 0, right = 0, h = 0, top = 0, bottom = 0, v = 0;
    if (width <= 0 || height <= 0 ||
        !PlaceAxis(width, area.left, area.right, update.left, update.right, &left, &right, &h) ||
        !PlaceAxis(height, area.top, area.bottom, update.top, update.bottom, &top, &bottom, &v))
        return false;
    // The narrowing loses nothing: source offsets lie between 0 and the picture's size, and
    // destinations lie inside the area, which is itself in shorts. Both rectangles have the same
    // size, so the picture is not scaled.
    const auto s = [](int32_t value) { return static_cast<int16_t>(value); };
    *source = {s(top), s(left), s(bottom), s(right)};
    *destination = {s(v), s(h), s(v + bottom - top), s(h + right - left)};
    return true;
}

RPicture::RPicture() {
    SetHitEvent(kHitEvent);
}

RPicture::~RPicture() {
    delete picture_;
}

void RPicture::ReadFields(RObjectStream& stream) {
    RControl::ReadFields(stream);
    SetPictureFromCurrentFile(stream.ReadShort(), false);
}

void RPicture::SetPicture(RResourceFile* file, int16_t pictureID, bool redraw) {
    delete picture_;
    // Cleared before the load, so that if loading throws, the destructor does not delete the old
    // bitmap a second time. The new bitmap stays with the unique_ptr until it is complete.
    picture_ = nullptr;
    pictureID_ = pictureID;
    if (pictureID != kNoPicture) {
        std::unique_ptr<ROffscreenBitmap> picture(NewOffscreenBitmap());
        ROffscreenBitmap::LoadImageResource(picture.get(), file, kPictureType, pictureID);
        picture->SetTransparent(true);
        picture_ = picture.release();
    }
    if (redraw) Invalidate();
}

void RPicture::SetPictureFromCurrentFile(int16_t pictureID, bool redraw) {
    SetPicture(GetCurrentResourceFile(), pictureID, redraw);
}

void RPicture::SetCachedIcon(RIconCache* cache, int32_t key) {
    iconCache_ = cache;
    iconKey_ = key;
}

void RPicture::GetPictureSize(int16_t* width, int16_t* height) {
    *width = *height = 0;
    // The size 0 by 0 makes PlacePicture return false, which keeps DrawPicture from using a null
    // bitmap.
    if (picture_ == nullptr) return;
    int16_t depth = 0;
    picture_->GetSize(width, height, &depth);
}

void RPicture::DrawPicture(RGDPort* port, const ShortRect& area, const ShortRect& update) {
    int16_t width = 0;
    int16_t height = 0;
    GetPictureSize(&width, &height);
    ShortRect source;
    ShortRect destination;
    if (!PlacePicture(width, height, area, update, &source, &destination)) return;
    if (GetTemplateValue() != kErasedBackgroundValue) {
        port->DrawBitmap(picture_, source, destination, 0);
        return;
    }
    RGB16 erase;
    GetEraseColor(&erase);
    port->SetBackColor(erase);
    port->DrawBitmap(picture_, source, destination, 0);
    // The back colour is state of the port, so it is set back to white for whatever draws there
    // next.
    port->SetBackColor(kNoBackColor);
}

void RPicture::Draw(const LongRect& rect) {
    RGDPort* port = GetPort();
    // Without a port the control draws nothing itself, but the view's own Draw still runs.
    if (port != nullptr) {
        LongRect control;
        GetControlRect(&control);
        ShortRect area;
        LocalToWindowRect(control, &area);
        ShortRect update;
        LocalToWindowRect(rect, &update);
        if (picture_ != nullptr)
            DrawPicture(port, area, update);
        else if (iconCache_ != nullptr && iconKey_ != 0 && GetTemplateValue() == 1)
            iconCache_->DrawIconOnButtonFace(port, area, iconKey_);
        else if (iconCache_ != nullptr && iconKey_ != 0)
            iconCache_->DrawIcon(port, area, iconKey_, true);
    }
    RView::Draw(rect);
}
