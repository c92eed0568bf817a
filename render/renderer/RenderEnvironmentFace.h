#pragma once

#include "hostapi/RenderRecords.h"

// What a renderer is told of a render environment: the object its effect entries receive,
// and which of atmosphere, backdrop and background the environment has to offer.
class TRenderEnvironmentFace {
public:
    virtual KVRenderEnvironment* GetRendererObject() = 0;
    // An atmosphere, or lights with a volumetric effect.
    virtual bool HasAtmosphere() const = 0;
    // A backdrop component, or the backdrop asked for without one.
    virtual bool HasBackdrop() const = 0;
    virtual bool IsBackdropOverrideOn() const = 0;
    virtual bool HasBackground() const = 0;

protected:
    ~TRenderEnvironmentFace() = default;
};
