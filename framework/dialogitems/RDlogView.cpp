/*
 * Carries a dialog's default and cancel item codes from its template or creating code to the
 * window. They are merely stored until Open passes them on, so they must be set before then.
 */
#include "framework/dialogitems/RDlogView.h"

#include "foundation/objects/RObjectStream.h"
#include "framework/windows/RWindow.h"

void RDlogView::InitDlogView(RDlogView* view, RDocument* document, RView* superview,
                             const LongPoint& location, const LongPoint& size,
                             int32_t horizontalDeterminer, int32_t verticalDeterminer,
                             uint32_t defaultItem, uint32_t cancelItem) {
    view->defaultItem_ = defaultItem;
    view->cancelItem_ = cancelItem;
    InitFromValues(view, document, superview, location, size, horizontalDeterminer,
                   verticalDeterminer);
}

void RDlogView::ReadFields(RObjectStream& stream) {
    RView::ReadFields(stream);
    // The template holds the default item before the cancel item, both after the base view's
    // fields.
    defaultItem_ = static_cast<uint32_t>(stream.ReadLong());
    cancelItem_ = static_cast<uint32_t>(stream.ReadLong());
}

void RDlogView::Open() {
    // The base view opens first; a view without a window then skips the hand-over.
    RView::Open();
    if (RWindow* window = GetWindowView(); window != nullptr)
        window->SetDefaultAndCancelItems(defaultItem_, cancelItem_);
}
