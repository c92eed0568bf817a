/*
 * Gives the bitmap interface its defaults, in two groups. Operations whose results callers depend
 * on, such as allocation, pixel access, size and copying, end in FailAbstractCall, while setup
 * hooks and flags quietly do nothing. An implementation may leave out the quiet ones but has to
 * override the others it is used for: RGDPort::DrawBitmapAt, for one, asks for the size before it
 * draws.
 */
#include "platform/ports/ROffscreenBitmap.h"

#include "platform/toolbox/ToolboxMessages.h"

void ROffscreenBitmap::Allocate(int16_t, int16_t, int16_t, bool) {
    FailAbstractCall();
}

void ROffscreenBitmap::SetupForDevice(const PixelMapDesc&, RGDPort*) {}

void ROffscreenBitmap::SetPixMap(const PixelMapDesc&) {}

bool ROffscreenBitmap::TakeChangedFlag(int32_t, int32_t, int32_t) {
    return false;
}

void ROffscreenBitmap::SetColorTable(const RGB16*, int32_t) {
    FailAbstractCall();
}

void ROffscreenBitmap::GetColorTable(RGB16**, int32_t*) {
    FailAbstractCall();
}

RGB16 ROffscreenBitmap::GetColorEntry(int32_t) {
    FailAbstractCall();
    return {};
}

void ROffscreenBitmap::SetColorEntry(int32_t, const RGB16&) {
    FailAbstractCall();
}

void* ROffscreenBitmap::GetBaseAddress(int32_t*) {
    FailAbstractCall();
    return nullptr;
}

void ROffscreenBitmap::UnlockPixels() {
    FailAbstractCall();
}

void ROffscreenBitmap::GetSize(int16_t*, int16_t*, int16_t*) {
    FailAbstractCall();
}

void ROffscreenBitmap::GetChannelOrder(int16_t*, int16_t*, int16_t*, int16_t*) {
    FailAbstractCall();
}

// The argument is dropped, so the answer stays false even after a call with true.
bool ROffscreenBitmap::SetTransparent(bool) {
    return false;
}

void ROffscreenBitmap::SetFlags(uint16_t) {}

void ROffscreenBitmap::PrepareForScreen() {}

void ROffscreenBitmap::ReservedSlot(int32_t) {}

void ROffscreenBitmap::CopyToPort(RGDPort*, const ShortRect&, const ShortRect&, int32_t) {
    FailAbstractCall();
}
