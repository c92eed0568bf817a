/*
 * Lends out a 32-bit bitmap and a port that draws into it, either the process-wide pair in gShared
 * or a private pair. Begin picks the pair, points the port at the bitmap and whitens the
 * rectangle; the caller draws through GetPort, copies with CopyToPort, and End gives the pair
 * back. The inUse flag decides who gets the shared pair, and released_ tells whether a buffer
 * holds a pair at all. Begin checks that it runs on the program thread, as gShared has no lock.
 */
#include "framework/drawing/OffscreenBuffer.h"

#include <algorithm>

#include "foundation/failure/Failure.h"
#include "framework/views/ProgramThread.h"
#include "platform/bitmaps/RWinOffscreenBitmap.h"
#include "platform/ports/RWinGDPort.h"

namespace {

constexpr int16_t kBufferDepth = 32;

struct SharedOffscreen {
    ROffscreenBitmap* bitmap = nullptr;
    RGDPort* port = nullptr;
    bool inUse = false;
    bool allocated = false;
    int16_t width = 0;
    int16_t height = 0;
};

SharedOffscreen gShared;

int16_t Extent(int16_t low, int16_t high) {
    return high > low ? static_cast<int16_t>(high - low) : 0;
}

// A bitmap that holds at least one pixel, so that an empty rectangle still has a target.
int16_t AtLeastOne(int16_t value) {
    return value > 0 ? value : 1;
}

}  // namespace

bool OffscreenBuffer::UsesSharedBitmap() const {
    return !released_ && bitmap_ == gShared.bitmap;
}

void OffscreenBuffer::Begin(const ShortRect& rect) {
    AssertOnProgramThread();
    // A buffer begun twice first gives back its pair, so it can take the shared one again instead
    // of finding it in use by itself.
    End();
    const int16_t width = Extent(rect.left, rect.right);
    const int16_t height = Extent(rect.top, rect.bottom);
    if (!gShared.inUse) {
        if (gShared.bitmap == nullptr) {
            gShared.bitmap = FailIfNull(NewOffscreenBitmap());
            gShared.port = FailIfNull(NewWinGDPort());
            if (gShared.bitmap == nullptr || gShared.port == nullptr) return;
        }
        // Width and height grow separately: 100 by 50 followed by 60 by 80 gives 100 by 80. The
        // allocated flag makes a first request of 0 by 0 still allocate, as one pixel.
        if (!gShared.allocated || width > gShared.width || height > gShared.height) {
            gShared.width = std::max(gShared.width, width);
            gShared.height = std::max(gShared.height, height);
            gShared.bitmap->Allocate(kBufferDepth, AtLeastOne(gShared.width),
                                     AtLeastOne(gShared.height), false);
            gShared.allocated = true;
        }
        gShared.inUse = true;
        bitmap_ = gShared.bitmap;
        port_ = gShared.port;
    } else {
        bitmap_ = FailIfNull(NewOffscreenBitmap());
        port_ = bitmap_ != nullptr ? FailIfNull(NewWinGDPort()) : nullptr;
        if (port_ == nullptr) {
            delete bitmap_;
            bitmap_ = nullptr;
            return;
        }
        bitmap_->Allocate(kBufferDepth, AtLeastOne(width), AtLeastOne(height), false);
    }
    released_ = false;
    // The target's origin is set before the fill, which uses the caller's coordinates. The fill is
    // needed because the shared bitmap may still hold an earlier drawing.
    port_->SetOffscreenTarget(bitmap_, rect.left, rect.top);
    port_->FillRectWithColor(rect, 0xFFFF, 0xFFFF, 0xFFFF);
}

void OffscreenBuffer::End() {
    if (released_) return;
    released_ = true;
    // The port lets go of the bitmap before either is deleted or lent to the next buffer.
    port_->SetOffscreenTarget(nullptr, 0, 0);
    if (bitmap_ == gShared.bitmap) {
        gShared.inUse = false;
    } else {
        delete port_;
        delete bitmap_;
    }
    bitmap_ = nullptr;
    port_ = nullptr;
}

void OffscreenBuffer::CopyToPort(RGDPort* port, const ShortRect& rect) {
    if (released_ || port == nullptr) return;
    port->CopyBitsFrom(port_, rect);
}

void OffscreenBuffer::GetSharedSize(int16_t* width, int16_t* height) {
    *width = gShared.width;
    *height = gShared.height;
}

// Call this only when no buffer holds the shared pair, since End would still use the port. The
// reset lets a later Begin create a new pair.
void OffscreenBuffer::FreeShared() {
    delete gShared.port;
    delete gShared.bitmap;
    gShared = {};
}
