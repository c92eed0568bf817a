#pragma once
#include <cstdint>

#include "foundation/geometry/ShortRect.h"

class RGDPort;
class ROffscreenBitmap;

// Composes a drawing off screen and copies it to a port in one step. The first buffer in
// use takes the process's shared bitmap, which only ever grows to the largest size asked
// of it; a buffer begun while the shared one is in use gets a private bitmap of exactly
// its rectangle. The buffer's port draws with the rectangle's top-left corner as origin,
// and the rectangle starts white. Ending releases it (a second end does nothing); a
// buffer ends when it goes.
class OffscreenBuffer {
public:
    OffscreenBuffer() = default;
    ~OffscreenBuffer() { End(); }
    OffscreenBuffer(const OffscreenBuffer&) = delete;
    OffscreenBuffer& operator=(const OffscreenBuffer&) = delete;

    void Begin(const ShortRect& rect);
    void End();
    // Copies the drawn rectangle into the port; nothing before Begin or after End.
    void CopyToPort(RGDPort* port, const ShortRect& rect);

    RGDPort* GetPort() const { return port_; }
    ROffscreenBitmap* GetBitmap() const { return bitmap_; }
    bool UsesSharedBitmap() const;

    // The shared bitmap's size so far; zero before the first use.
    static void GetSharedSize(int16_t* width, int16_t* height);
    // Frees the shared bitmap and its port (at quit, before the platform's ports go).
    static void FreeShared();

private:
    ROffscreenBitmap* bitmap_ = nullptr;
    bool released_ = true;
    RGDPort* port_ = nullptr;
};
