/*
 * Keeps a copy of each accepted block, a 16-bit count followed by its bytes, until
 * ResetPassThrough.
 */
#include "winsys/printing/PassThrough.h"

#include <cstring>
#include <vector>

#include "winsys/api/WinPrint.h"
#include "winsys/control/PrintControl.h"

namespace {

std::vector<std::vector<BYTE>> blocks;

}  // namespace

int RecordPassThrough(int inputSize, const char* input) {
    if (!input || inputSize < 2) return SP_ERROR;
    uint16_t count;
    std::memcpy(&count, input, 2);
    // Bytes beyond the count are ignored: 10 bytes of input with a count of 5 store 5.
    if (count > inputSize - 2) return SP_ERROR;
    const BYTE* bytes = reinterpret_cast<const BYTE*>(input) + 2;
    blocks.emplace_back(bytes, bytes + count);
    return count;
}

const std::vector<std::vector<BYTE>>& RecordedPassThroughBlocks() {
    return blocks;
}

void ResetPassThrough() {
    blocks.clear();
}
