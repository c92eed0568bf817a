#pragma once
#include <cstdint>

// Which views a change of the scene time refreshes; it travels with the time-change
// notice to every module. Bits 16 and 32 ask the modules to set the scene time again.
struct UpdateMask {
    static constexpr uint32_t kModuleAttached = 1;
    static constexpr uint32_t kTimeLineTracks = 2;
    static constexpr uint32_t kTimeRuler = 4;
    static constexpr uint32_t kDefault = kModuleAttached | kTimeLineTracks | kTimeRuler;

    explicit UpdateMask(uint32_t word = kDefault) : word(word) {}

    uint32_t word;
};
