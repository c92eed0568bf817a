#pragma once
#include <cstdint>

// The missing-component question: shows the dialog (ComponentHooks::runMissingComponentDialog)
// with the family's name and the identifier as four characters, first character from the
// most significant byte, and answers the policy that the item chosen stands for: 'ABRT'
// abort, 'REPA' the default for all, 'REPL' the default this time, 'SKIP' skip this one,
// 'SKPA' skip all; any other item the default this time.
int16_t AskMissingComponent(const char* familyName, uint32_t component);

inline constexpr int16_t kMissingComponentView = 2621;
