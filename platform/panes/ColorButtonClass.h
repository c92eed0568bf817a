#pragma once
#include <cstdint>

#include "winsys/api/WinDef.h"

// "colorbutton": a push button of dialog panes that shows a colour and lets the user pick
// another in the colour dialog. It keeps the colour in its window bytes as the five 32-bit
// words of a colour record (model, then four 16.16 components). A global class over the
// system "Button".
inline constexpr const char* kColorButtonClassName = "colorbutton";
inline constexpr UINT kSetButtonColorMessage = 0x401;  // lParam: the five words to store
inline constexpr UINT kGetButtonColorMessage = 0x402;  // lParam: where to copy them
inline constexpr int kButtonColorWords = 5;

// Raises -1 when the class cannot be registered.
void RegisterColorButtonClass();
