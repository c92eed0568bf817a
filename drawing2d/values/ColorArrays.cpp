/*
 * Picks the path that the array operations take, by asking the processor for AVX2.
 */
#include "drawing2d/values/ColorArrays.h"

namespace color_value_detail {

bool CanUse(ArrayPath path) {
#if defined(__x86_64__)
    if (path == ArrayPath::kAvx2) {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2");
    }
#endif
    return path == ArrayPath::kPortable;
}

ArrayPath BestPath() {
    // Initialised on the first call, thread-safely; later calls skip the processor test.
    static const ArrayPath best =
        CanUse(ArrayPath::kAvx2) ? ArrayPath::kAvx2 : ArrayPath::kPortable;
    return best;
}

}  // namespace color_value_detail
