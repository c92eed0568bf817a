/*
 * Supplies the default answer to information requests: null for every selector.
 */
#include "foundation/utilities/RIterator.h"

void* RIterator::GetInfo(int32_t) {
    return nullptr;
}
