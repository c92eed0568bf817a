/*
 * Holds the one focused view, not owned, that drawing and mouse tracking share.
 */
#include "foundation/events/ViewInterface.h"

namespace {

RViewInterface* gFocusedView = nullptr;

}  // namespace

RViewInterface* GetFocusedView() {
    return gFocusedView;
}

void SetFocusedView(RViewInterface* view) {
    gFocusedView = view;
}
