// A composite of eight constant children shading a million points, straight into the
// channel block at coverage 1.0 and blended at 0.5, beside a plain function that fills
// the same block with the same results: the composite's cost is its tree walk.
#include <benchmark/benchmark.h>

#include <memory>

#include "scene/shading/ShComposite.h"

namespace {

constexpr int kPoints = 1000000;

// A leaf answering one colour, its grey value and no bump, as the family's constant
// elements do from their caches.
class ConstantLeaf : public TShElement {
public:
    explicit ConstantLeaf(FixedNumber grey) : TShElement(FourCharCode("sclr"), 9901) {
        color_.c1 = color_.c2 = color_.c3 = value_ = grey;
    }
    FixedNumber* GetValue(FixedNumber* out, ShadingRequest*, ShadingShapePublic*) override {
        *out = value_;
        return out;
    }
    ColorValue* GetColor(ColorValue* out, ShadingRequest*, ShadingShapePublic*) override {
        *out = color_;
        return out;
    }
    FixedVector3* GetVector(FixedVector3* out, ShadingRequest*, ShadingShapePublic*) override {
        out->Set(0, 0, 0);
        return out;
    }

private:
    ColorValue color_;
    FixedNumber value_;
};

std::unique_ptr<TShComposite> EightChannels() {
    auto composite = std::make_unique<TShComposite>();
    for (int32_t i = 1; i <= TShComposite::kChannelCount; ++i) {
        TShElement* leaf = new ConstantLeaf(FixedNumber{i * 4096});
        composite->SetChild(i, leaf, true);
    }
    return composite;
}

struct Point {
    Point() {
        hit.normal.Set(0, 0, kFixedOne);
        request.hit = &hit;
        request.channels = &channels;
        request.uvInfo = &uvInfo;
    }
    ShadingHit hit;
    ShadingChannels channels;
    ShadingUVInfo uvInfo;
    ShadingRequest request;
    ShadingShapePublic shape;
};

// The results the composite writes, filled in by hand.
[[gnu::noinline]] void FillChannels(ShadingRequest* request) {
    ShadingChannels& block = *request->channels;
    auto grey = [](ColorValue& color, int32_t i) {
        color.model = ColorValue::kRGB;
        color.c1 = color.c2 = color.c3 = FixedNumber{i * 4096};
        color.c4 = 0;
    };
    grey(block.color, 1);
    grey(block.specular, 2);
    block.diffuse = 3 * 4096;
    block.normal = request->hit->normal;
    grey(block.reflection, 5);
    grey(block.transparency, 6);
    block.refraction = 7 * 4096;
    grey(block.glow, 8);
}

void ShadeComposite(benchmark::State& state, FixedNumber coverage) {
    std::unique_ptr<TShComposite> composite = EightChannels();
    Point point;
    for (auto _ : state) {
        for (int i = 0; i < kPoints; ++i) {
            point.shape.coverage = coverage;
            composite->DoShade(&point.request, &point.shape);
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_CompositeShadingFullCoverage(benchmark::State& state) {
    ShadeComposite(state, kFixedOne);
}
BENCHMARK(BM_CompositeShadingFullCoverage)->Unit(benchmark::kMillisecond);

void BM_CompositeShadingHalfCoverage(benchmark::State& state) {
    ShadeComposite(state, kFixedHalf);
}
BENCHMARK(BM_CompositeShadingHalfCoverage)->Unit(benchmark::kMillisecond);

void BM_CompositeShadingBaselinePlainFill(benchmark::State& state) {
    Point point;
    for (auto _ : state) {
        for (int i = 0; i < kPoints; ++i) {
            point.shape.coverage = kFixedOne;
            FillChannels(&point.request);
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_CompositeShadingBaselinePlainFill)->Unit(benchmark::kMillisecond);

}  // namespace
