/*
 * Draws an image document's image scaled from its own resolution to that of the screen or printer.
 * Draw and ReservedHookA differ only in the port, resolution and origin they hand to DrawInto,
 * which gets the rectangle from ScalePrintRect and copies the whole image into it.
 */
#include "images/views/PrintView.h"

#include <algorithm>

#include "framework/printing/TPrintBehavior.h"
#include "images/Image.h"
#include "images/ImageDrawing.h"
#include "images/documents/ImageDocument.h"
#include "platform/printing/RPrinter.h"

namespace {

int16_t ToShort(int64_t value) {
    return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX));
}

}  // namespace

ShortRect ScalePrintRect(int32_t width, int32_t height, int16_t printResolution,
                         int32_t imageResolution) {
    // Guards the division below; DrawInto draws nothing for the empty rectangle.
    if (imageResolution <= 0 || printResolution <= 0) return {};
    // 16.16 scale, then each edge rounded to the nearest pixel.
    const int64_t scale = (int64_t{printResolution} << 32) / imageResolution;
    // The shift by 32 leaves 16 fraction bits after dividing by a 16.16 number. Printing at 300 an
    // image of 150.0 dpi gives a scale of 0x20000, so an edge at 101 lands on 202.
    auto scaled = [scale](int64_t edge) { return ToShort((edge * scale + 0x8000) >> 16); };
    ShortRect rect{0, 0, scaled(height), scaled(width)};
    // A product that wrapped past the far edge is split around the near one.
    if (rect.right < rect.left) {
        rect.left = ToShort(rect.left + (rect.left - rect.right) / 2);
        rect.right = ToShort(rect.right / 2);
    }
    if (rect.bottom < rect.top) {
        rect.top = ToShort(rect.top + (rect.top - rect.bottom) / 2);
        rect.bottom = ToShort(rect.bottom / 2);
    }
    return rect;
}

void TPrintView::DrawInto(RGDPort* port, int16_t resolution, const ShortPoint& origin) {
    auto* document = dynamic_cast<TImageDocument*>(GetDocument());
    // A document without an image is an ordinary case and simply draws nothing.
    if (port == nullptr || document == nullptr || document->GetImage() == nullptr) return;
    TImage& image = *document->GetImage();
    const ShortRect source{0, 0, static_cast<int16_t>(image.GetHeight()),
                           static_cast<int16_t>(image.GetWidth())};
    ShortRect destination = ScalePrintRect(image.GetWidth(), image.GetHeight(), resolution,
                                           document->GetImageResolution());
    if (destination.bottom <= destination.top || destination.right <= destination.left) return;
    // The scaled rectangle starts at 0, 0 and is moved to the view's place in the window; for a
    // print job the origin is 0, 0 and it stays put.
    destination.OffsetInPlace(nullptr, origin.h, origin.v);
    CopyImageRectExactly(image, port, source, destination, 0);
}

void TPrintView::Draw(const LongRect&) {
    ShortPoint origin;
    LocalToWindowPoint({0, 0}, &origin);
    // A print resolution of 0 means that none has been set.
    DrawInto(GetPort(), printResolution_ != 0 ? printResolution_ : kScreenResolution, origin);
}

void TPrintView::ReservedHookA(RBehavior* behavior) {
    auto* print = dynamic_cast<TPrintBehavior*>(behavior);
    RPrinter* printer = print != nullptr ? print->GetPrinter() : nullptr;
    // Another kind of behaviour, or a print behaviour without a printer, leaves the view
    // unchanged.
    if (printer == nullptr) return;
    printResolution_ = ToShort(printer->GetDeviceCapability());
    DrawInto(printer->GetJobPort(), printResolution_, {});
}
