#pragma once
#include <cstdint>

// The missing-component question: shows the dialog (ComponentHooks::runMissingComponentDialog)
// with the family's name and the identifier as four characters, first character from the
// most significant byte, and answers the policy that the item chosen stands for: 'ABRT'
// abort, 'REPA' the default for all, 'REPL' the default this time, 'SKIP' skip this one,
// 'SKPA' skip all; any other item the default this time.
int16_t AskMissingComponent(const char* familyName, uint32_t component);

// The hook's own answer: builds 'View' 2621 through the view server with the family name
// and the identifier as its first two parameter texts (the others empty), runs it modally,
// closes it and answers the identifier of the item that ended it.
uint32_t RunMissingComponentDialog(const char* familyName, const char* identifier);

inline constexpr int16_t kMissingComponentView = 2621;
