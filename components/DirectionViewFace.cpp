/*
 * Binds the shared AsControlFace lookup to the direction control's face.
 */
#include "components/DirectionViewFace.h"

#include "components/ParamControlFaces.h"

TDirectionView* AsDirectionView(RView* view) {
    return AsControlFace<TDirectionView>(view);
}
