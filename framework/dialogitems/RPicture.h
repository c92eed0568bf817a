#pragma once
#include "framework/controls/RControl.h"

class RIconCache;
class ROffscreenBitmap;
class RResourceFile;

// A dialog's picture: a transparent offscreen bitmap of a 'PICT' resource, or an icon of
// an icon cache set in code, centred in the control rectangle. A picture larger than the
// rectangle shows its middle part. Template value 1 draws over the view's erase colour.
class RPicture : public RControl {
public:
    static constexpr uint32_t kClassSignature = 0x70696374;  // 'pict'
    static constexpr int32_t kHitEvent = 10;
    static constexpr int16_t kNoPicture = -1;

    RPicture();
    ~RPicture() override;

    uint32_t GetClassSignature() override { return kClassSignature; }
    void Draw(const LongRect& rect) override;
    void ReadFields(RObjectStream& stream) override;

    // Replaces the picture by the 'PICT' of the ID from the file (and those behind it);
    // kNoPicture leaves none.
    void SetPicture(RResourceFile* file, int16_t pictureID, bool redraw);
    void SetPictureFromCurrentFile(int16_t pictureID, bool redraw);
    void SetCachedIcon(RIconCache* cache, int32_t key);
    // 0 and 0 without a picture.
    void GetPictureSize(int16_t* width, int16_t* height);
    int16_t GetPictureID() const { return pictureID_; }

private:
    void DrawPicture(RGDPort* port, const ShortRect& area, const ShortRect& update);

    int16_t pictureID_ = kNoPicture;
    ROffscreenBitmap* picture_ = nullptr;
    RIconCache* iconCache_ = nullptr;
    int32_t iconKey_ = 0;
};

// The part of a picture of the size that shows centred in the area, and where it goes,
// both cut to the update rectangle (window coordinates). False when nothing shows.
bool PlacePicture(int16_t width, int16_t height, const ShortRect& area, const ShortRect& update,
                  ShortRect* source, ShortRect* destination);
