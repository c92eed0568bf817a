#pragma once
#include <cstdint>

#include "drawing2d/values/ColorValue.h"
#include "foundation/geometry/FixedMath.h"

class TBandBuffers;
class TBandProgress;
class TDrawProgress;
class TRenderEnvironmentFace;
class TRendererInstance;
class TTree;

// One frame through a renderer, in the order every renderer relies on: the universe, the
// camera, the render box, the effects, the ambient colour; then, when the renderer can
// ray-trace, one probe ray through the box's top-left corner, the preprocess time, the
// bands, the preprocess time again and Dehydrate(0); else, when it can z-buffer, the
// whole image; else nothing.

// The render box is minimum x, minimum y, maximum x, maximum y.
struct RendererFrameSetup {
    TTree* universe = nullptr;
    TTree* camera = nullptr;
    FixedNumber box[4]{};
    TRenderEnvironmentFace* environment = nullptr;
    ColorValue ambient;
};

// The drawing that the caller owns: its bands (DrawRendererBand each) or its whole image
// (DrawRendererImage).
class TFrameDrawing {
public:
    virtual void DrawBands(TRendererInstance& renderer) = 0;
    virtual void DrawWholeImage(TRendererInstance& renderer) = 0;

protected:
    ~TFrameDrawing() = default;
};

enum class RendererFramePath { kNothing, kRayTraced, kZBuffered };

RendererFramePath DrawRendererFrame(TRendererInstance& renderer, const RendererFrameSetup& setup,
                                    TFrameDrawing& drawing);

// The part of the box that a band covers, with s render-box units per pixel and the band
// at pixel (h, v) of the image, whose rows run down from the box's maximum y.
void RendererBandArea(const FixedNumber box[4], FixedNumber pixelSize, int16_t h, int16_t v,
                      int16_t width, int16_t height, FixedNumber area[4]);

// XRendererDrawRT for the band, with its area and the progress record.
void DrawRendererBand(TRendererInstance& renderer, const FixedNumber box[4], FixedNumber pixelSize,
                      TBandBuffers& band, TBandProgress* progress);

// The z-buffer drawing of a whole image of width x height pixels: XRendererPrepareDraw
// with the box origin's pixel position, then XRendererDrawAll with passes 6 and 7.
void DrawRendererImage(TRendererInstance& renderer, void* image, int16_t width, int16_t height,
                       const FixedNumber box[4], TDrawProgress* progress);
