#pragma once
#include "platform/dialogs/DialogResources.h"
#include "winsys/api/Windows.h"

// The window classes of dialog items that the program draws itself: "WKVSTATIC", a static
// text that keeps its item (a pointer-sized window slot) and draws a coloured text, and
// "KVWinBmp", which draws pictures and custom icons and lets clicks through.
inline constexpr const char* kColoredStaticClassName = "WKVSTATIC";
inline constexpr const char* kPictureItemClassName = "KVWinBmp";
inline constexpr int kStaticItemSlot = 0;

// Both raise -1 when the class cannot be registered.
void RegisterColoredStaticClass();
void RegisterPictureItemClass();

bool IsColoredStatic(HWND window);
// The item a "WKVSTATIC" window keeps; null for other windows.
const DialogItemDescription* GetStaticItem(HWND window);
void SetStaticItem(HWND window, const DialogItemDescription* item);
