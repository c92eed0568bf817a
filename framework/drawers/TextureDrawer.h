#pragma once
#include "framework/drawers/BackgroundDrawers.h"

class ROffscreenBitmap;

// A background tiled with a picture, the tiles aligned to the root view's coordinates so
// that neighbouring views continue the same pattern. The identifier field is the 'PICT'
// resource ID of the picture. Without a picture, or with one of no width or height, it
// draws nothing.
class RTextureDrawer : public RGrayDrawer {
public:
    RTextureDrawer();
    ~RTextureDrawer() override;

    // The drawer's fields, then its picture from the current resource file when it has
    // none yet (45513 when the resource is missing).
    void ReadFrom(RObjectStream& stream) override;
    void Draw(RView* view, const LongRect& rect) override;

    // Takes the bitmap, freeing the previous one.
    void SetPicture(ROffscreenBitmap* picture);
    ROffscreenBitmap* GetPicture() const { return picture_; }

private:
    ROffscreenBitmap* picture_ = nullptr;
};
