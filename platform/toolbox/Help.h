#pragma once
#include <cstdint>

// The help commands of the framework.
inline constexpr int32_t kHelpContentsCommand = 150;
inline constexpr int32_t kHelpSearchCommand = 151;
inline constexpr int32_t kHelpOnHelpCommand = 152;
inline constexpr int32_t kHelpContextCommand = 153;

// The list and item of the help file's name, which lies in the program's folder.
inline constexpr int16_t kHelpFileNameList = 1010;

// Opens Windows Help for a help command: its contents, its search, help on help, or the
// topic of the context id (the contents for -1). Answers 0 after a help command and
// non-zero, doing nothing, for any other command. Raises -1 when Help cannot be started.
int32_t ShowHelp(int32_t command, int32_t contextId);
