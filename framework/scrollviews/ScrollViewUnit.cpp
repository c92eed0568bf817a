/*
 * Puts the scroll view, its grey variant and its bar in the class registry; only the signature
 * mapping needs a call.
 */
#include "framework/scrollviews/ScrollViewUnit.h"

#include "foundation/objects/ClassRegistry.h"
#include "framework/scrollviews/RScrollView.h"
#include "framework/scrollviews/RScrollViewScrollBar.h"

REGISTER_CLASS(RScrollView)
REGISTER_CLASS(RScrollViewGray)
REGISTER_CLASS(RScrollViewScrollBar)

void InitScrollViewUnit() {
    RegisterClassId("RScrollView", RScrollView::kClassSignature);
}
