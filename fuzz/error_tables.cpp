// An 'RERR' table from outside: any bytes must give an answer, never a read outside them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/failure/FailureAlert.h"
#include "foundation/hooks/FoundationHooks.h"

namespace {

// The loader hook has no parameter for the input, so the bytes reach it through these globals, set
// before the first lookup.
const uint8_t* gData = nullptr;
size_t gSize = 0;

bool LoadFuzzedTable(int16_t, std::vector<uint8_t>* data) {
    // The table number is ignored: whichever table is asked for, the lookup gets a copy of the
    // input.
    data->assign(gData, gData + gSize);
    return true;
}

std::string ItemText(int16_t, int16_t index) {
    // The mask keeps the length in 0 .. 511, even for a negative index: -1 gives 511, 512 gives 0.
    return std::string(index & 0x1FF, 'x');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AlertHooks& services = GetFoundationHooks().alerts;
    services.loadErrorTable = LoadFuzzedTable;
    services.getIndexedString = ItemText;
    gData = data;
    gSize = size;
    std::string text;
    for (int16_t code : {int16_t{-32768}, int16_t{-43}, int16_t{0}, int16_t{1}, int16_t{32767}}) {
        FindErrorText(code, kExplanationTable, &text);
        if (text.size() > kAlertTextCapacity) __builtin_trap();
    }
    return 0;
}
