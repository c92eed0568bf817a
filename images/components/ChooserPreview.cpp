/*
 * Keeps a rendered image of a component's effect and copies it into the view at each draw. The
 * rendered flag decides whether Draw must render first. Events in the chooser and a change of
 * component both clear that flag and invalidate the preview, so the next draw shows the new state.
 */
#include "images/components/ChooserPreview.h"

#include "foundation/failure/Failure.h"
#include "framework/drawers/RDrawer.h"
#include "images/ImageDrawing.h"
#include "images/PersistentImage.h"
#include "images/components/BGAdorner.h"
#include "platform/ports/RGDPort.h"

TCoChPreview::TCoChPreview() = default;
TCoChPreview::~TCoChPreview() = default;

void TCoChPreview::Draw(const LongRect&) {
    RGDPort* port = GetPort();
    if (port == nullptr) return;
    ShortRect destination;
    // Rectangles here run top, left, bottom, right, hence the height before the width.
    LocalToWindowRect({0, 0, GetSize().v, GetSize().h}, &destination);
    if (!previewShown_) {
        port->FillRectWithColor(destination, 0xFFFF, 0xFFFF, 0xFFFF);
        return;
    }
    if (!rendered_) {
        RenderPreview();
        // Set after rendering, so a RenderPreview that raises a failure is tried again at the next
        // draw.
        rendered_ = true;
    }
    if (image_ == nullptr || !image_->HasTiles()) return;
    const ShortRect source{0, 0, static_cast<int16_t>(image_->GetHeight()),
                           static_cast<int16_t>(image_->GetWidth())};
    CopyImageRect(*image_, port, source, destination, kTransferMode, false);
}

void TCoChPreview::SetComponent(TComponentInstance*) {
    RaiseFailure(kFailNoPreview, 0);
}

void TCoChPreview::RenderPreview() {
    RaiseFailure(kFailNoPreview, 0);
}

void TCoChPreview::AllocateImage(int16_t depth) {
    // The new image replaces the old one after its allocation has succeeded; a failure leaves the
    // old one in place.
    auto image = std::make_unique<TPersistentImage>();
    image->Allocate(GetSize().h, GetSize().v, depth);
    image_ = std::move(image);
}

void TCoChPreview::SetShown(bool shown) {
    previewShown_ = shown;
    rendered_ = false;
}

void TCoChPreview::StopBackgroundDrawing() {
    if (auto* adorner = dynamic_cast<BGAdorner*>(FindDrawer(BGAdorner::kIdentifier));
        adorner != nullptr && adorner->IsDrawing())
        adorner->StopDrawing();
    rendered_ = false;
}

void TCoChPreview::ReleaseImageTiles() {
    if (image_ != nullptr) image_->DiscardTiles();
    rendered_ = false;
}

void* TCoChViewWithPrvw::DoEvent(int32_t number, RObject* source, void* data) {
    switch (number) {
        case 4:
        case 11:
        case 12:
        case 1600:
        case 1601:
            if (preview_ != nullptr) {
                preview_->StopBackgroundDrawing();
                preview_->Invalidate();
            }
            break;
        default:
            break;
    }
    return TComponentChooserView::DoEvent(number, source, data);
}

void TCoChViewWithPrvw::ShowComponentView(int16_t viewID) {
    // The base call deletes the old hosted view and its subviews, so the preview is looked up
    // afresh afterwards.
    TComponentChooserView::ShowComponentView(viewID);
    preview_ = dynamic_cast<TCoChPreview*>(FindSubview(kPreviewIdentifier));
    if (preview_ == nullptr) return;
    TComponentInstance* instance = GetInstance();
    if (instance != nullptr) preview_->SetComponent(instance);
    // Without an instance the area turns white instead of keeping the last component's picture.
    preview_->SetShown(instance != nullptr);
    preview_->ReleaseImageTiles();
    preview_->Invalidate();
}
