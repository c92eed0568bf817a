/* Inverts every channel inside the filter rectangle, in bands of rows, leaving pixels
   outside the mask as they were. The parameters selector stores a band height of 0 in a
   handle, which later calls read back: 0 takes as many whole rows as the in, out and mask
   rows of a band fit in the space the host offers, at least one; a positive height is
   used as it stands. */
#include <string.h>

#include "hostapi/PlugInBlocks.h"

static int32_t RowsInSpace(const FilterBlock* block) {
    const int64_t columns = block->filterRect.right - block->filterRect.left;
    const int64_t rowBytes = 2 * columns * block->planes + (block->haveMask ? columns : 0);
    const int64_t rows = rowBytes > 0 && block->maxSpace > 0 ? block->maxSpace / rowBytes : 1;
    return rows < 1 ? 1 : rows > 0x7FFF ? 0x7FFF : (int32_t)rows;
}

static int32_t BandHeight(const FilterBlock* block) {
    int16_t band = 0;
    if (block->parameters != NULL && block->parameters->size >= sizeof band)
        memcpy(&band, block->parameters->data, sizeof band);
    return band > 0 ? band : RowsInSpace(block);
}

static int16_t StoreParameters(FilterBlock* block) {
    if (block->parameters != NULL) return 0;
    PlugInHandle handle = block->handleSuite->newHandle(sizeof(int16_t));
    if (handle == NULL) return -108;
    int16_t band = 0;
    memcpy(handle->data, &band, sizeof band);
    block->parameters = handle;
    return 0;
}

/* The next band below the last one asked for, or an empty rectangle at the end. */
static void AskForBand(FilterBlock* block, int16_t top) {
    PlugInRect band = block->filterRect;
    band.top = top;
    const int32_t height = BandHeight(block);
    if (band.bottom - top > height) band.bottom = (int16_t)(top + height);
    if (top >= block->filterRect.bottom) memset(&band, 0, sizeof band);
    block->inRect = band;
    block->outRect = band;
    block->maskRect = band;
    block->inFirstPlane = block->outFirstPlane = 0;
    block->inLastPlane = block->outLastPlane = (int16_t)(block->planes - 1);
}

static int16_t InvertBand(FilterBlock* block) {
    const PlugInRect* band = &block->outRect;
    int32_t rows = band->bottom - band->top;
    int32_t bytes = (band->right - band->left) * block->planes;
    int32_t columns = band->right - band->left;
    if (block->inData == NULL || block->outData == NULL) return -1;
    for (int32_t row = 0; row < rows; ++row) {
        const uint8_t* in = (const uint8_t*)block->inData + (intptr_t)row * block->inRowBytes;
        uint8_t* out = (uint8_t*)block->outData + (intptr_t)row * block->outRowBytes;
        const uint8_t* mask =
            block->haveMask && block->maskData != NULL
                ? (const uint8_t*)block->maskData + (intptr_t)row * block->maskRowBytes
                : NULL;
        for (int32_t i = 0; i < bytes; ++i) {
            int32_t column = i / block->planes;
            int inside = mask == NULL || (column < columns && mask[column] != 0);
            out[i] = inside ? (uint8_t)~in[i] : in[i];
        }
    }
    AskForBand(block, band->bottom);
    return 0;
}

__attribute__((visibility("default"))) void ENTRYPOINT1(int32_t selector, void* data,
                                                        PlugInData* own, int16_t* result) {
    FilterBlock* block = (FilterBlock*)data;
    (void)own;
    *result = 0;
    switch ((int16_t)selector) {
        case kFilterParameters:
            *result = StoreParameters(block);
            break;
        case kFilterStart:
            if (block->planes < 1) {
                *result = -1;
                break;
            }
            AskForBand(block, block->filterRect.top);
            break;
        case kFilterContinue:
            *result = InvertBand(block);
            break;
        default:
            break;
    }
}
