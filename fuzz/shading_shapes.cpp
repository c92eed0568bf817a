// Shading shapes in tagged text, as a shading domain stores them: the input is one shape
// block under its kind's tag ('srct', 'sovl', 'sply', 'srgn', 'sprm') with rectangles,
// transform, shader, polygon points and mask. Whatever reads writes again, in the current
// format and in the older one, and the current text, once read back, reads back into a
// shape of the kind that writes the same text. The shape is tested at points of a wrapping
// UV space,
// shaded where it covers, asked for handles, outlines and gradients, and a copy of it is
// moved, wrapped and edited; outlines are drawn in pixels of the mask or of a picture.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "foundation/text/TaggedText.h"
#include "fuzz/FuzzShaderFamily.h"
#include "fuzz/FuzzSupport.h"
#include "images/SharedImage.h"
#include "images/TileCache.h"
#include "platform/ports/RGDPort.h"
#include "scene/shading/PolygonShape.h"
#include "scene/shading/RegionShape.h"

namespace {

constexpr std::initializer_list<int16_t> kExpected = {-1, -5, -7, -36, -39, -108, 17001, 32000};
// Masks above this many pixels are read and tested but not searched for their paint.
constexpr int64_t kLargestSearchedMask = int64_t{1} << 20;

// Takes the outlines and draws nothing.
class OutlinePort : public RGDPort {
public:
    void FrameRect(const ShortRect&) override {}
    void FrameOval(const ShortRect&) override {}
    void MoveTo(int16_t, int16_t) override {}
    void LineTo(int16_t, int16_t) override {}
};

// The image outlines are drawn over: a region's mask, else a small picture.
const TTiledImage* OutlineImage(TShadingShape& shape) {
    static TileCache* cache = new TileCache(nullptr, "", 8, 8, 4096);
    static TImage* picture = [] {
        auto* image = new TImage;
        image->Setup(cache, 48, 32, {0xFFFF, 0xFFFF, 0xFFFF}, 32, 1);
        return image;
    }();
    auto* region = dynamic_cast<TRegionShape*>(&shape);
    if (region != nullptr && region->GetMask() != nullptr) return region->GetMask();
    return picture;
}

std::unique_ptr<TShadingShape> NewShape(uint32_t tag) {
    switch (tag) {
        case FourCharCode("srct"):
            return std::make_unique<TRectShape>();
        case FourCharCode("sovl"):
            return std::make_unique<TOvalShape>();
        case FourCharCode("sply"):
            return std::make_unique<TPolygonShape>();
        case FourCharCode("srgn"):
            return std::make_unique<TRegionShape>();
        case FourCharCode("sprm"):
            return std::make_unique<TPrimerShape>();
        default:
            return nullptr;
    }
}

std::string Stored(TShadingShape& shape, int16_t version) {
    gTaggedTextVersion = version;
    std::string text = WrittenText([&](RMemoryStream& stream) { shape.WriteTo(stream); });
    gTaggedTextVersion = 4;
    return text;
}

// The shape as its text reads back.
std::unique_ptr<TShadingShape> ReadBack(TShadingShape& shape, std::string text) {
    RMemoryStream back(text.data(), static_cast<int32_t>(text.size()), RStream::kReadable);
    std::unique_ptr<TShadingShape> again = NewShape(shape.GetTag());
    CatchFrame frame;
    again->ReadAfterToken(back);
    return again;
}

// A polygon's points set its rectangles as they are read, so the first reading may settle
// what the input left open; from there on the text reads back to itself.
void CheckWrittenForm(TShadingShape& shape) {
    Guarded(kExpected, [&] { Stored(shape, 3); });
    std::string text;
    Guarded(kExpected, [&] { text = Stored(shape, 4); });
    if (text.empty()) return;
    std::unique_ptr<TShadingShape> again = ReadBack(shape, text);
    const std::string settled = Stored(*again, 4);
    const std::string twice = Stored(*ReadBack(*again, settled), 4);
    if (twice != settled) {
        std::fprintf(stderr, "written:\n%s\nread back:\n%s\n", settled.c_str(), twice.c_str());
        std::abort();
    }
}

void Exercise(TShadingShape& shape) {
    ShadingHit hit;
    hit.uvSpace = shape.GetUVSpace();
    hit.uDirection.Set(kFixedOne, 0, 0);
    hit.vDirection.Set(0, kFixedOne, 0);
    ShadingChannels channels;
    ShadingUVInfo space;
    space.uOrigin = -kFixedHalf;
    space.uExtent = space.vExtent = kFixedOne;
    space.uWraps = space.vWraps = 1;
    ShadingRequest request;
    request.hit = &hit;
    request.channels = &channels;
    request.uvInfo = &space;
    const ShadingUVRect& r = shape.GetPlacement();
    const FixedVector2 points[] = {{r.left, r.top},         {r.right, r.bottom},
                                   {WrapAdd(r.left, 1), WrapAdd(r.top, 1)},
                                   {(r.left >> 1) + (r.right >> 1), (r.top >> 1) + (r.bottom >> 1)},
                                   {kFixedHalf, kFixedHalf}};
    for (const FixedVector2& p : points) {
        Guarded(kExpected, [&] {
            hit.u = p.x;
            hit.v = p.y;
            FixedVector2 local{};
            if (shape.ContainsPoint(&request, &local)) {
                hit.u = local.x;
                hit.v = local.y;
                shape.Shade(&request, ShadingChannelsAll);
            }
            FixedVector2 gradient{};
            shape.GetMaskGradient(p, &gradient);
            shape.HitHandle(p);
        });
    }
    Guarded(kExpected, [&] {
        ShadingFlags flags;
        flags.constant = 1;
        shape.GetShadingFlags(&flags);
        FixedVector2 outline[TShadingShape::kMaxOutlinePoints];
        shape.GetOutline(outline, TShadingShape::kMaxOutlinePoints);
        OutlinePort port;
        shape.DrawOutline(&port, OutlineImage(shape));
    });

    std::unique_ptr<TShadingShape> copy;
    Guarded(kExpected, [&] { copy.reset(shape.Clone(1)); });
    if (copy == nullptr) return;
    Guarded(kExpected, [&] { copy->WrapIntoUVSpace(space); });
    Guarded(kExpected, [&] { copy->Offset({kFixedHalf, -kFixedHalf}); });
    Guarded(kExpected, [&] {
        const ShadingUVRect& c = copy->GetPlacement();
        copy->SetBox(c.top, c.left, WrapAdd(c.bottom, kFixedOne), c.right, false);
    });
    auto* region = dynamic_cast<TRegionShape*>(copy.get());
    const TExpandableImage* mask = region != nullptr ? region->GetMask() : nullptr;
    if (mask != nullptr && int64_t{mask->GetWidth()} * mask->GetHeight() > kLargestSearchedMask)
        return;
    Guarded(kExpected, [&] {
        if (copy->FinishEditing()) copy->BeginEditing(space);
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartFuzzShading();
    FuzzText text(data, size);
    RMemoryStream& stream = text.Stream();
    uint32_t tag = 0;
    Guarded(kExpected, [&] { tag = TaggedText::GetToken(stream); });
    std::unique_ptr<TShadingShape> shape = NewShape(tag);
    if (shape == nullptr) return 0;
    Guarded(kExpected, [&] { shape->ReadFrom(stream); });
    CheckWrittenForm(*shape);
    Exercise(*shape);
    return 0;
}
