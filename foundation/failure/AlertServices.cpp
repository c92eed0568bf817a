/*
 * Supplies a default for each alert service and hands out the one table that holds them. The table
 * is built on the first call of GetAlertServices and returned by reference, so a field assigned
 * through it stays replaced for later callers. Texts and error tables come from resources, while
 * the alert and the beep go to standard error.
 */
#include "foundation/failure/AlertServices.h"

#include <chrono>
#include <cstdio>

#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceHandle.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/strings/FixedStrings.h"

namespace {

// Each text is printed with an explicit length, because a string_view need not end in a zero byte.
int16_t WriteAlertToStandardError(int16_t alertID, std::string_view text0, std::string_view text1,
                                  std::string_view text2, bool) {
    std::fprintf(stderr, "Alert %d: %.*s | %.*s | %.*s\n", alertID, static_cast<int>(text0.size()),
                 text0.data(), static_cast<int>(text1.size()), text1.data(),
                 static_cast<int>(text2.size()), text2.data());
    return 1;
}

std::string NoCommandText(uint16_t) {
    return {};
}

std::string ListItemFromResources(int16_t listID, int16_t index) {
    RString255 text;
    ReadResourceString(text, listID, index);
    return std::string(text.GetBuffer(), static_cast<size_t>(text.GetByteLength()));
}

bool ErrorTableFromResources(int16_t resourceID, std::vector<uint8_t>* data) {
    RResourceHandle* table = GetResource(kErrorTableType, resourceID);
    if (table == nullptr) return false;
    // The bytes are copied out first: a handle that its file does not keep is deleted on the next
    // line, and its data must not be needed after that.
    data->assign(table->data, table->data + table->size);
    if (!table->IsKeptByFile()) delete table;
    return true;
}

uint32_t SteadyClockTick() {
    const auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed);
    // One tick is 16 ms, so 1000 ms gives 62. The cast keeps the low 32 bits, so the count wraps
    // and only unsigned differences of ticks are meaningful.
    return static_cast<uint32_t>(static_cast<uint64_t>(milliseconds.count()) >> 4);
}

void BellOnStandardError() {
    std::fputc('\a', stderr);
}

}  // namespace

AlertServices& GetAlertServices() {
    static AlertServices services{WriteAlertToStandardError, NoCommandText,   ListItemFromResources,
                                  ErrorTableFromResources,   SteadyClockTick, BellOnStandardError};
    return services;
}
