/*
 * Shows a document's image scaled by a power of two. Setting the zoom resizes the view to the
 * zoomed image, and drawing stretches the whole image over the view's extent, so the scale on
 * screen comes from the view's size and not from the zoom directly.
 */
#include "images/documents/TarnoView.h"

#include "foundation/failure/Failure.h"
#include "foundation/objects/ClassRegistry.h"
#include "images/Image.h"
#include "images/ImageDrawing.h"
#include "images/documents/ImageDocument.h"

REGISTER_CLASS(TTarnoView)

namespace {

int32_t Zoomed(int32_t length, int16_t zoom) {
    // Length 100 becomes 400 at zoom 2 and 25 at zoom -2; shrinking rounds down, so 3 at zoom -2
    // gives 0.
    return zoom >= 0 ? length << zoom : length >> -zoom;
}

}  // namespace

TImageDocument* TTarnoView::GetImageDocument() const {
    return dynamic_cast<TImageDocument*>(GetDocument());
}

void TTarnoView::SetZoom(int16_t zoom) {
    zoom_ = zoom;
    FitToImage();
    Invalidate();
}

void TTarnoView::FitToImage() {
    SetSize(GetZoomedImageSize(), true);
}

LongPoint TTarnoView::GetZoomedImageSize() {
    TImageDocument* document = GetImageDocument();
    if (document == nullptr) return {};
    const auto height = static_cast<uint16_t>(document->GetImageHeight());
    const auto width = static_cast<uint16_t>(document->GetImageWidth());
    return {Zoomed(height, zoom_), Zoomed(width, zoom_)};
}

void TTarnoView::Draw(const LongRect&) {
    TImageDocument* document = GetImageDocument();
    // Nothing is drawn until the document has a valid image.
    if (document == nullptr || !document->IsImageValid() || document->GetImage() == nullptr) return;
    TImage& image = *document->GetImage();
    ShortRect destination;
    GetExtentInWindow(&destination);
    const ShortRect source{0, 0, static_cast<int16_t>(image.GetHeight()),
                           static_cast<int16_t>(image.GetWidth())};
    if (RGDPort* port = GetPort()) CopyImageRect(image, port, source, destination, 0, false);
}
