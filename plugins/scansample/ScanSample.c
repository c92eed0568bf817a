/* Only entry 1 is exported, so the other entries of the file bind no entry. */
#include "hostapi/PlugInBlocks.h"

__attribute__((visibility("default"))) void ENTRYPOINT1(int32_t selector, void* block,
                                                        PlugInData* data, int16_t* result) {
    (void)selector;
    (void)block;
    ++*data;
    *result = 0;
}
