#pragma once
#include <cstdint>

#include "foundation/geometry/FixedMath.h"

class RStream;

// What a top-level scene knows of its render job: the render settings it stores, the
// production format and resolution it sets, and the two marks of the scene's time. The
// rendering layer's RenderJob is one; the scene gets it through its hooks.
class TRenderJobFace {
public:
    virtual ~TRenderJobFace() = default;

    virtual bool IsRendering() const = 0;
    // The settings' block, after its tag.
    virtual void ReadSettings(RStream& stream) = 0;
    // Under the tag from format version 4 on; below it the old 'RSet' list.
    virtual void WriteSettings(RStream& stream, uint32_t tag) = 0;
    // Width and height in points.
    virtual void GetProdFormat(FixedNumber& width, FixedNumber& height) const = 0;
    virtual void SetProdFormat(FixedNumber width, FixedNumber height) = 0;
    virtual FixedNumber GetResolution() const = 0;
    virtual void SetResolution(FixedNumber dpi) = 0;
    // The settings a new scene starts with.
    virtual void ResetFromDefaults() = 0;
    // Pending: the still was never turned into a movie, by hand or by the scene's time.
    virtual bool IsChangePending() const = 0;
    // The scene's time went above 0 while pending: the still becomes a movie, once.
    virtual void MarkTimeChanged() = 0;
};
