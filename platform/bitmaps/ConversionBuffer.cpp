/*
 * Lends out a kept block or a fresh allocation; the held flag, set on lending and cleared when
 * that address comes back, decides which.
 */
#include "platform/bitmaps/ConversionBuffer.h"

#include "foundation/memory/Memory.h"

namespace {

void* gSharedBlock = nullptr;
bool gSharedBlockHeld = false;

}  // namespace

void* GetConversionBuffer(size_t size) {
    if (size <= kConversionBufferSize && !gSharedBlockHeld) {
        // While this gives null, requests fall through to AllocateMemory and later ones try again.
        if (!gSharedBlock) gSharedBlock = AllocateLockedGlobal(kConversionBufferSize);
        if (gSharedBlock) {
            gSharedBlockHeld = true;
            return gSharedBlock;
        }
    }
    return AllocateMemory(size);
}

void ReleaseConversionBuffer(void* block) {
    if (!block) return;
    if (block == gSharedBlock) {
        gSharedBlockHeld = false;
        return;
    }
    FreeMemory(block);
}

bool IsSharedConversionBuffer(const void* block) {
    return block && block == gSharedBlock;
}
