/*
 * Hands a renderer one frame's scene state, picks the drawing path, and converts the render box
 * into the numbers each path needs. DrawRendererFrame leaves the pixels to the caller's
 * TFrameDrawing, which comes back through DrawRendererBand or DrawRendererImage. Box values are
 * fixed-point, and y grows upwards while pixel rows run down.
 */
#include "render/renderer/RendererFrame.h"

#include "render/renderer/BandBuffers.h"
#include "render/renderer/RendererInstance.h"
#include "render/renderer/RendererProgress.h"

namespace {

enum { kMinX, kMinY, kMaxX, kMaxY };

// n * s, wrapping as fixed-point sums do.
int32_t Times(int32_t n, FixedNumber s) {
    // The product is formed unsigned because signed overflow is undefined. n is a plain integer,
    // so no shift is needed: 3 times 0x18000 (1.5) is 0x48000 (4.5).
    return static_cast<int32_t>(static_cast<uint32_t>(n) * static_cast<uint32_t>(s.raw));
}

FixedNumber Step(FixedNumber a, int32_t n, FixedNumber s) {
    return WrapAdd(a, Times(n, s));
}

// count * numerator / denominator.
FixedNumber Scaled(int32_t count, FixedNumber numerator, FixedNumber denominator) {
    // Divides first, so a rounding error in the quotient grows with count.
    return Times(count, FixedQuotient(numerator, denominator));
}

void ProbeRay(TRendererInstance& renderer, const FixedNumber box[4]) {
    // The answer and the record are dropped, but a missing rayTrace entry still raises and ends
    // the frame before any band is drawn.
    const FixedNumber corner[2] = {box[kMinX], box[kMaxY]};
    KVRayTraceRecord record;
    renderer.RayTrace(corner, &record);
}

}  // namespace

RendererFramePath DrawRendererFrame(TRendererInstance& renderer, const RendererFrameSetup& setup,
                                    TFrameDrawing& drawing) {
    renderer.SetUniverseTree(setup.universe);
    renderer.SetCamera(setup.camera);
    renderer.SetRenderBounds(setup.box);
    renderer.SetEffects(setup.environment);
    renderer.SetAmbientLight(&setup.ambient);
    // Ray tracing wins when a renderer offers both paths; CanZBuffer is then not asked.
    if (renderer.CanRayTrace()) {
        ProbeRay(renderer, setup.box);
        renderer.GetPreprocessTime();
        drawing.DrawBands(renderer);
        renderer.GetPreprocessTime();
        renderer.Dehydrate(0);
        return RendererFramePath::kRayTraced;
    }
    if (renderer.CanZBuffer()) {
        drawing.DrawWholeImage(renderer);
        return RendererFramePath::kZBuffered;
    }
    return RendererFramePath::kNothing;
}

void RendererBandArea(const FixedNumber box[4], FixedNumber pixelSize, int16_t h, int16_t v,
                      int16_t width, int16_t height, FixedNumber area[4]) {
    // With a box from -1 to 1 both ways, 1/64 unit per pixel and a 64 x 32 band at (32, 16), x
    // runs from -0.5 to 0.5 and y from 0.25 to 0.75.
    area[kMinX] = Step(box[kMinX], h, pixelSize);
    area[kMaxY] = Step(box[kMaxY], -int32_t{v}, pixelSize);
    area[kMaxX] = Step(area[kMinX], width, pixelSize);
    area[kMinY] = Step(area[kMaxY], -int32_t{height}, pixelSize);
}

void DrawRendererBand(TRendererInstance& renderer, const FixedNumber box[4], FixedNumber pixelSize,
                      TBandBuffers& band, TBandProgress* progress) {
    const KVBufferRecord* record = band.Record();
    FixedNumber area[4];
    RendererBandArea(box, pixelSize, record->bandLeft, record->bandTop, band.Width(), band.Height(),
                     area);
    renderer.DrawRT(band.Width(), band.Height(), area, band.Record(), ReportBandProgress, progress);
}

void DrawRendererImage(TRendererInstance& renderer, void* image, int16_t width, int16_t height,
                       const FixedNumber box[4], TDrawProgress* progress) {
    const FixedNumber boxWidth = WrapSubtract(box[kMaxX], box[kMinX]);
    const FixedNumber boxHeight = WrapSubtract(box[kMaxY], box[kMinY]);
    // The pixel where box point (0, 0) falls, counted from the top left: for x from -2 to 2 and
    // 400 pixels, 2 / 4 * 400 = 200.
    const FixedNumber origin[2] = {Scaled(width, WrapNegate(box[kMinX]), boxWidth),
                                   Scaled(height, box[kMaxY], boxHeight)};
    renderer.PrepareDraw(nullptr, image, nullptr, origin, ReportDrawProgress, progress);
    KVDrawAllTarget target;
    target.image = ShortRect{0, 0, height, width};
    // Pixels per box unit, taken from the width alone; the shift makes the pixel count
    // fixed-point, so 400 pixels over 4 units give 100.0.
    target.scale = FixedQuotient(WrapShiftLeft(width, 16), boxWidth);
    renderer.DrawAll(&target, &target.scale, 6);
    renderer.DrawAll(&target, &target.scale, 7);
}
