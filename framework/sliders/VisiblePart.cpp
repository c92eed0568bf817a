/*
 * Clips a window rectangle to the view's visible area, treating an intersection without width or
 * height as nothing.
 */
#include "framework/sliders/VisiblePart.h"

#include "framework/views/RView.h"

bool GetVisiblePart(RView* view, const ShortRect& rect, ShortRect* part) {
    ShortRect visible;
    view->GetVisibleRectInWindow(&visible);
    rect.Intersection(part, visible);
    return part->right > part->left && part->bottom > part->top;
}
