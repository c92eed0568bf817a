#include "platform/ports/ROffscreenBitmap.h"

#include "foundation/failure/Failure.h"

namespace {

void FailAbstract() {
    RaiseFailure(kFailNotImplemented, 0);
}

}  // namespace

void ROffscreenBitmap::Allocate(int16_t, int16_t, int16_t, bool) {
    FailAbstract();
}

void ROffscreenBitmap::SetupForDevice(const PixelMapDesc&, RGDPort*) {}

void ROffscreenBitmap::SetPixMap(const PixelMapDesc&) {}

bool ROffscreenBitmap::TakeChangedFlag(int32_t, int32_t, int32_t) {
    return false;
}

void ROffscreenBitmap::SetColorTable(const RGB16*, int32_t) {
    FailAbstract();
}

void ROffscreenBitmap::GetColorTable(RGB16**, int32_t*) {
    FailAbstract();
}

RGB16 ROffscreenBitmap::GetColorEntry(int32_t) {
    FailAbstract();
    return {};
}

void ROffscreenBitmap::SetColorEntry(int32_t, const RGB16&) {
    FailAbstract();
}

void* ROffscreenBitmap::GetBaseAddress(int32_t*) {
    FailAbstract();
    return nullptr;
}

void ROffscreenBitmap::UnlockPixels() {
    FailAbstract();
}

void ROffscreenBitmap::GetSize(int16_t*, int16_t*, int16_t*) {
    FailAbstract();
}

void ROffscreenBitmap::GetChannelOrder(int16_t*, int16_t*, int16_t*, int16_t*) {
    FailAbstract();
}

bool ROffscreenBitmap::SetTransparent(bool) {
    return false;
}

void ROffscreenBitmap::SetFlags(uint16_t) {}

void ROffscreenBitmap::PrepareForScreen() {}

void ROffscreenBitmap::ReservedSlot(int32_t) {}

void ROffscreenBitmap::CopyToPort(RGDPort*, const ShortRect&, const ShortRect&, int32_t) {
    FailAbstract();
}
