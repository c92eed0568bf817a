/*
 * Forwards cursors to the screen graphics' list, and counts 0 while there is none.
 */
#include "platform/toolbox/ScreenCursors.h"

#include "platform/palette/ScreenPalette.h"

void AddScreenCursor(HCURSOR cursor) {
    if (gCursorCache != nullptr) gCursorCache->Append(cursor);
}

int32_t CountScreenCursors() {
    return gCursorCache != nullptr ? gCursorCache->Count() : 0;
}
