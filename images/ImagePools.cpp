/*
 * Registers the image layer's two pool size classes on request and keeps their indices; a negative
 * index marks a class not yet registered, which makes repeated registration harmless.
 */
#include "images/ImagePools.h"

#include "foundation/memory/Memory.h"
#include "images/ImageTile.h"

namespace {

int16_t gTilePool = -1;
int16_t gGrayRampPool = -1;

}  // namespace

void RegisterTilePool() {
    if (gTilePool < 0) gTilePool = RegisterSizeClass(static_cast<int32_t>(sizeof(TImageTile)));
}

void RegisterGrayRampPool() {
    if (gGrayRampPool < 0) gGrayRampPool = RegisterSizeClass(kGrayRampBytes);
}

void RegisterImagePools() {
    RegisterTilePool();
    RegisterGrayRampPool();
}

int16_t TilePoolIndex() {
    return gTilePool;
}

int16_t GrayRampPoolIndex() {
    return gGrayRampPool;
}
