#pragma once
#include <cstdint>

#include "foundation/geometry/FixedVector.h"

class RView;

// The face of the control that edits a direction ('dire') parameter, for the component
// layer: it finds the control in a view tree by its class signature, sets and reads the
// direction through this face, and hears of the user's changes as event
// kDirectionChangedEvent whose source is the control. The control itself lives in a later
// layer (the direction sphere of render/).
class TDirectionView {
public:
    static constexpr uint32_t kClassSignature = 0x64697265;  // 'dire'
    // A component parameter changed.
    static constexpr int32_t kDirectionChangedEvent = 1600;

    virtual FixedVector3 GetDirection() const = 0;
    // Stores the direction and redraws. fromParameter is set when a parameter block loads
    // the control, as opposed to the user's own edits.
    virtual void SetDirection(const FixedVector3& direction, bool fromParameter) = 0;

protected:
    ~TDirectionView() = default;
};

// The direction face of a view whose class signature is 'dire'; null for any other view.
TDirectionView* AsDirectionView(RView* view);
