/*
 * Holds the dialog base units that GetDialogBaseUnits packs into one LONG, width in the low word
 * and height in the high word, so the default 8 and 16 give 0x00100008.
 */
#include "winsys/api/WinUser.h"
#include "winsys/control/WinsysControl.h"
#include "winsys/system/StateReset.h"

namespace {

// The base units of the standard system font.
constexpr int kDefaultWidth = 8;
constexpr int kDefaultHeight = 16;

int baseWidth = kDefaultWidth;
int baseHeight = kDefaultHeight;

}  // namespace

LONG GetDialogBaseUnits() {
    return MAKELONG(static_cast<WORD>(baseWidth), static_cast<WORD>(baseHeight));
}

void SetDialogBaseUnits(int width, int height) {
    baseWidth = width;
    baseHeight = height;
}

void ResetDialogBaseUnits() {
    baseWidth = kDefaultWidth;
    baseHeight = kDefaultHeight;
}
