/*
 * Supplies the fallback behaviour of a drawing port: operations without a base implementation
 * raise kFailPortNotImplemented, while pen fields, the fore colour and the COM face are handled
 * here. The placement helpers work out rectangles and end in the virtual DrawBitmap, so a port
 * that overrides DrawBitmap gets both helpers with it. The COM maker and release functions are
 * shared by the whole program and are looked up at the moment of use, so they may be installed
 * after ports exist.
 */
#include "platform/ports/RGDPort.h"

#include "foundation/failure/Failure.h"
#include "platform/ports/ROffscreenBitmap.h"

namespace {

PortCOMInterfaceMaker gCOMInterfaceMaker = nullptr;
PortCOMInterfaceRelease gCOMInterfaceRelease = nullptr;

void FailNotImplemented() {
    RaiseFailure(kFailPortNotImplemented, 0);
}

}  // namespace

// Faces that were already made are left alone. They are dropped later through the release function
// installed when their port dies, so a replacement pair has to cope with faces from the earlier
// maker.
void InstallPortCOMInterface(PortCOMInterfaceMaker maker, PortCOMInterfaceRelease release) {
    gCOMInterfaceMaker = maker;
    gCOMInterfaceRelease = release;
}

// The derived part of the port is already destroyed here, so a release function that called back
// into the port would reach only the base's operations.
RGDPort::~RGDPort() {
    if (comInterface_ != nullptr && gCOMInterfaceRelease != nullptr)
        gCOMInterfaceRelease(comInterface_);
}

bool RGDPort::GetPixel(RGB16*, int16_t, int16_t) {
    FailNotImplemented();
    return false;
}

void RGDPort::SetPen(int32_t, int32_t, int16_t, uint16_t, uint16_t, uint16_t) {
    FailNotImplemented();
}

// The call is virtual, so an override that also passes the colour to a device takes effect here.
// The pen fields keep their values.
void RGDPort::ResetPen() {
    SetForeColor(kBlackRGB16);
}

void RGDPort::SetFill(int32_t, uint16_t, uint16_t, uint16_t) {
    FailNotImplemented();
}

void RGDPort::ResetFill() {
    FailNotImplemented();
}

void RGDPort::DrawLine(int16_t, int16_t, int16_t, int16_t) {
    FailNotImplemented();
}

void RGDPort::MoveTo(int16_t, int16_t) {
    FailNotImplemented();
}

void RGDPort::LineTo(int16_t, int16_t) {
    FailNotImplemented();
}

void RGDPort::EraseRect(const ShortRect&) {
    FailNotImplemented();
}

void RGDPort::InvertRect(const ShortRect&) {
    FailNotImplemented();
}

void RGDPort::FrameRect(const ShortRect&) {
    FailNotImplemented();
}

void RGDPort::FillRectWithColor(const ShortRect&, uint16_t, uint16_t, uint16_t) {
    FailNotImplemented();
}

void RGDPort::PaintRect(const ShortRect&) {
    FailNotImplemented();
}

void RGDPort::DimRect(const ShortRect&) {
    FailNotImplemented();
}

void RGDPort::FrameRoundRect(const ShortRect&, int16_t) {
    FailNotImplemented();
}

void RGDPort::FillRoundRectWithColor(const ShortRect&, uint16_t, uint16_t, uint16_t, int16_t) {
    FailNotImplemented();
}

void RGDPort::PaintRoundRect(const ShortRect&, int16_t) {
    FailNotImplemented();
}

void RGDPort::FrameOval(const ShortRect&) {
    FailNotImplemented();
}

void RGDPort::FillOvalWithColor(const ShortRect&, uint16_t, uint16_t, uint16_t) {
    FailNotImplemented();
}

void RGDPort::DrawOval(const ShortRect&) {
    FailNotImplemented();
}

void RGDPort::FrameArc(const ShortRect&, FixedNumber, FixedNumber) {
    FailNotImplemented();
}

void RGDPort::FramePolygon(const PolygonBuffer&) {
    FailNotImplemented();
}

void RGDPort::FillPolygonWithColor(const PolygonBuffer&, uint16_t, uint16_t, uint16_t) {
    FailNotImplemented();
}

void RGDPort::PaintPolygon(const PolygonBuffer&) {
    FailNotImplemented();
}

void RGDPort::DrawTextInRect(const ShortRect&, const RString&, int32_t, int32_t) {
    FailNotImplemented();
}

int16_t RGDPort::TextWidth(const RString&) {
    FailNotImplemented();
    return 0;
}

void RGDPort::SetTextStyle(const UITextStyle&) {
    FailNotImplemented();
}

void RGDPort::SetForeColor(const RGB16& color) {
    foreColor_ = color;
}

void RGDPort::SetBackColor(const RGB16&) {
    FailNotImplemented();
}

void RGDPort::DrawBitmap(ROffscreenBitmap*, const ShortRect&, const ShortRect&, int32_t) {
    FailNotImplemented();
}

void RGDPort::CopyBitsFrom(RGDPort*, const ShortRect&) {
    FailNotImplemented();
}

void RGDPort::GetNearestColor(const RGB16&, RGB16*) {
    FailNotImplemented();
}

ROffscreenBitmap* RGDPort::SetOffscreenTarget(ROffscreenBitmap*, int16_t, int16_t) {
    FailNotImplemented();
    return nullptr;
}

// Does not look at offscreenTarget_, so a port that redirects its drawing has to override this.
bool RGDPort::IsDrawingOffscreen() {
    return false;
}

void RGDPort::EnumerateLinePoints(int16_t, int16_t, int16_t, int16_t, const LinePointCallback&) {}

void RGDPort::SetPixel(int16_t, int16_t, const RGB16&) {
    FailNotImplemented();
}

bool RGDPort::FloodFill(int16_t, int16_t, const RGB16&, const RGB16&) {
    FailNotImplemented();
    return false;
}

// A null answer from the maker is not remembered as final: the next request asks again.
void* RGDPort::GetCOMInterface() {
    if (comInterface_ == nullptr && gCOMInterfaceMaker != nullptr)
        comInterface_ = gCOMInterfaceMaker(this);
    return comInterface_;
}

// Values are stored as given, without range checks, and no device is touched. A width of 0
// therefore reads back as 0 from GetPenWidth.
void RGDPort::SetPenState(int32_t mode, int32_t kind, int16_t width, uint16_t red, uint16_t green,
                          uint16_t blue) {
    penMode_ = mode;
    penKind_ = kind;
    penWidth_ = width;
    penColor_ = {red, green, blue};
}

void RGDPort::DrawBitmapAt(ROffscreenBitmap* bitmap, const ShortPoint& point, int32_t mode) {
    if (bitmap == nullptr) return RaiseFailure(kFailNullObject, 0);
    int16_t width = 0, height = 0, depth = 0;
    bitmap->GetSize(&width, &height, &depth);
    // Rectangles are ordered top, left, bottom, right. A bitmap 40 wide and 20 high placed at h
    // 100, v 50 gets the destination 50, 100, 70, 140, so it is copied without scaling.
    const ShortRect source{0, 0, height, width};
    const ShortRect destination{point.v, point.h, WrapShort(point.v + height),
                                WrapShort(point.h + width)};
    DrawBitmap(bitmap, source, destination, mode);
}

void RGDPort::DrawBitmapPlaced(ROffscreenBitmap* bitmap, const ShortRect& source,
                               const ShortRect& destination, int32_t placement, int32_t mode) {
    // Only the corner of the source is used here, as the target position; the destination is
    // ignored and the size comes from the bitmap.
    if (placement == 0) return DrawBitmapAt(bitmap, {source.left, source.top}, mode);
    if (placement != 1) return RaiseFailure(kFailGeneral, 0);
    // The source keeps its size. With a width of 40 and a destination from 100 to 200, left
    // becomes 100 + (60 >> 1) = 130. A source wider than the destination gives a negative
    // difference and sticks out on both sides.
    const int32_t width = source.right - source.left, height = source.bottom - source.top;
    const int16_t left =
        WrapShort(destination.left + ((destination.right - destination.left - width) >> 1));
    const int16_t top =
        WrapShort(destination.top + ((destination.bottom - destination.top - height) >> 1));
    const ShortRect centred{top, left, WrapShort(top + height), WrapShort(left + width)};
    DrawBitmap(bitmap, source, centred, mode);
}
