/* The menus only read this file's resources: no entry runs. */
#include "hostapi/PlugInBlocks.h"

__attribute__((visibility("default"))) void ENTRYPOINT1(int32_t selector, void* block,
                                                        PlugInData* data, int16_t* result) {
    (void)selector;
    (void)block;
    (void)data;
    *result = 0;
}
