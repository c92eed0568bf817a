#include "components/DirectionViewFace.h"

#include "framework/views/RView.h"

TDirectionView* AsDirectionView(RView* view) {
    if (view == nullptr || view->GetClassSignature() != TDirectionView::kClassSignature)
        return nullptr;
    return dynamic_cast<TDirectionView*>(view);
}
