#include "platform/toolbox/ScreenCursors.h"

#include "foundation/containers/ElementArray.h"
#include "winsys/WinUser.h"

namespace {

ElementArray& Cursors() {
    static ElementArray cursors(sizeof(HCURSOR));
    return cursors;
}

}  // namespace

void AddScreenCursor(HCURSOR cursor) {
    Cursors().InsertAt(Cursors().Count() + 1, &cursor);
}

void DestroyScreenCursors() {
    ElementArray& cursors = Cursors();
    for (int32_t i = 1; i <= cursors.Count(); ++i)
        DestroyCursor(*static_cast<HCURSOR*>(cursors.At(i)));
    cursors.Clear();
}

int32_t CountScreenCursors() {
    return Cursors().Count();
}
