#pragma once
#include <cstdint>

#include "framework/views/RView.h"

// The faces of controls that edit parameters but live in later layers (the working box's
// planes view, the map views of the shading tools). A component view finds them by class
// signature and transfers the values through these faces.

// A view that shows which working-box planes are on, as a set of flags ('PlnV').
class TPlaneFlagsView {
public:
    static constexpr uint32_t kClassSignature = 0x506C6E56;  // 'PlnV'

    virtual int32_t GetPlaneFlags() const = 0;
    virtual void SetPlaneFlags(int32_t flags, bool redraw) = 0;

protected:
    ~TPlaneFlagsView() = default;
};

// A view that shows an image or movie map object ('mapv'). The map stays its owner's.
class TMapObjectView {
public:
    static constexpr uint32_t kClassSignature = 0x6D617076;  // 'mapv'

    virtual void* GetMapObject() const = 0;
    virtual void SetMapObject(void* map, bool redraw) = 0;

protected:
    ~TMapObjectView() = default;
};

// The face of a view whose class signature is the face's; null for any other view.
template <typename Face>
Face* AsControlFace(RView* view) {
    if (view == nullptr || view->GetClassSignature() != Face::kClassSignature) return nullptr;
    return dynamic_cast<Face*>(view);
}
