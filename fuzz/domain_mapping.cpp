// The mapping fields of a shading domain's tagged text. Whatever kind, faces or
// orientation is read, every mapping operation answers for any box and point without
// failing (but for the UV space of no mapping), and the fields write back and read again
// to the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/RStreamable.h"
#include "fuzz/FuzzSupport.h"
#include "scene/shading/DomainMapping.h"

namespace {

// Failure codes the first read of the input may end with; the later read of the block's own output
// gets no such list.
constexpr std::initializer_list<int16_t> kExpected = {-1, -7, -36, -39, 17001, 32000};

// Gives the bare mapping a block around it, so that ReadAfterToken and WriteTo can drive its field
// reader and writer.
class MappingBlock : public RStreamable {
public:
    void WriteFields(RStream& stream) override { mapping.WriteMappingFields(stream); }
    void ReadTag(uint32_t tag, RStream& stream) override {
        // The mapping is offered each tag first; one it declines goes to the base class.
        if (!mapping.ReadMappingTag(tag, stream)) RStreamable::ReadTag(tag, stream);
    }
    TShadingDomainMapping mapping;
};

FixedVector3 V(int32_t x, int32_t y, int32_t z) {
    return {FixedNumber(x), FixedNumber(y), FixedNumber(z)};
}

FixedBBox3 Box(FixedVector3 min, FixedVector3 max) {
    FixedBBox3 box;
    box.Set(&min, &max);
    return box;
}

// Boxes of no size, ordinary, huge, of one point and inverted (the empty box).
void Exercise(TShadingDomainMapping& mapping) {
    // Together with the points below this makes 5 × 4 = 20 rounds for one mapping.
    FixedBBox3 boxes[] = {
        Box(V(0, 0, 0), V(0, 0, 0)),
        Box(V(-65536, -131072, 0), V(65536, 0, 196608)),
        Box(V(kFixedMin, kFixedMin, kFixedMin), V(kFixedMax, kFixedMax, kFixedMax)),
        Box(V(65536, 65536, 65536), V(65536, 65536, 65536)),
        {},
    };
    boxes[4].SetEmpty();
    const FixedVector3 points[] = {V(0, 0, 0), V(32768, -98304, 16384), V(INT32_MIN, INT32_MAX, 1),
                                   V(kFixedMax, kFixedMin, kFixedMax)};
    for (const FixedBBox3& box : boxes) {
        mapping.SetMappingBox(&box);
        for (const FixedVector3& point : points) {
            ShadingHit hit;
            hit.position = point;
            ShadingUVInfo info;
            ShadingFlags flags;
            flags.needsUDirection = 1;
            mapping.MapPoint(&hit, &info, &flags, 1);
            mapping.SelectBoxFace(&point);
            // The ray call takes its origin by pointer, so it gets a copy and the shared point
            // stays const.
            FixedVector3 origin = point;
            FixedVector3 inner = V(0, 0, 0);
            // Takes the u and v of the same hit that went through MapPoint, so MapPoint has to
            // come first.
            mapping.MapUVToRay(hit.u, hit.v, &origin, &inner);
            // The one call here allowed to fail, and only with -1.
            Guarded({-1}, [&] { mapping.GetUVSpace(&info); });
        }
    }
    mapping.IsOrientedOrUnfolded();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    // A memory stream of size 0 would measure its buffer as NUL-terminated text, which an empty
    // vector cannot supply.
    if (bytes.empty()) return 0;
    TaggedText::ResetSettings(true);
    RMemoryStream stream(bytes.data(), static_cast<int32_t>(bytes.size()), RStream::kReadable);
    MappingBlock block;
    bool read = false;
    Guarded(kExpected, [&] {
        block.ReadAfterToken(stream);
        read = true;
    });
    // Runs before the check of read, so a mapping left half filled by a failed read is exercised
    // too.
    Exercise(block.mapping);
    if (!read) return 0;
    std::string text = WrittenText([&](RMemoryStream& out) { block.WriteTo(out); });
    RMemoryStream back(text.data(), static_cast<int32_t>(text.size()), RStream::kReadable);
    MappingBlock again;
    CatchFrame frame;
    again.ReadAfterToken(back);
    const TShadingDomainMapping& a = again.mapping;
    const TShadingDomainMapping& b = block.mapping;
    // The kind must always match. Faces or axis are compared except for kObjectUV, and the box
    // flag only for kBox, so a kObjectUV block whose faces differ after the second read still
    // passes.
    if (a.GetMappingKind() != b.GetMappingKind() ||
        (b.GetMappingKind() != TShadingDomainMapping::kObjectUV &&
         a.GetFacesOrAxis() != b.GetFacesOrAxis()) ||
        (b.GetMappingKind() == TShadingDomainMapping::kBox && a.GetBoxFlag() != b.GetBoxFlag()))
        std::abort();
    return 0;
}
