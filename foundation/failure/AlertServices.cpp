#include "foundation/failure/AlertServices.h"

#include <chrono>
#include <cstdio>

namespace {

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

std::string NoIndexedString(int16_t, int16_t) {
    return {};
}

bool NoErrorTable(int16_t, std::vector<uint8_t>*) {
    return false;
}

uint32_t SteadyClockTick() {
    const auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed);
    return static_cast<uint32_t>(static_cast<uint64_t>(milliseconds.count()) >> 4);
}

void BellOnStandardError() {
    std::fputc('\a', stderr);
}

}  // namespace

AlertServices& GetAlertServices() {
    static AlertServices services{WriteAlertToStandardError, NoCommandText,
                                  NoIndexedString,           NoErrorTable,
                                  SteadyClockTick,           BellOnStandardError};
    return services;
}
