#pragma once
#include <cstdint>

#include "framework/views/RView.h"

class TImageDocument;

// The image view of an image document's window: it shows the document's image scaled
// by 2 to the power of its zoom (-4 to 4) and takes the size of the zoomed image.
class TTarnoView : public RView {
public:
    int16_t GetZoom() const { return zoom_; }
    // Takes the zoom and the zoomed image's size, and is drawn again.
    void SetZoom(int16_t zoom);
    void FitToImage();
    // Height and width of the document's image at the zoom.
    LongPoint GetZoomedImageSize();
    void Draw(const LongRect& rect) override;

private:
    TImageDocument* GetImageDocument() const;

    int16_t zoom_ = 0;
};
