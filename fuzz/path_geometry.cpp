// Paths made from the input run through the whole-path geometry: orientation and
// bridging of the compound path, crossings of its segments, lengths, inflections, small
// segments and offsets. Overflowing fixed-point products (32000) are the only failure
// any of them may give.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "drawing2d/shapes/PathGeometry.h"
#include "drawing2d/shapes/T2DGroup.h"
#include "drawing2d/shapes/T2DPath.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr int32_t kMostPaths = 8;
constexpr int32_t kMostSegments = 24;
// Eight paths of 24 segments and a closing line come to about 200 segments, or 40000 pairs; this
// cap keeps a single run short.
constexpr int32_t kMostCrossings = 400;

// Reads the input front to back; past its end every byte is 0.
class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    bool AtEnd() const { return at_ >= size_; }
    // Whole units -128 .. 127 with a fraction, or a raw 32-bit value when the top bit of
    // the first byte is set: wide ranges reach the overflow paths too.
    FixedNumber Coordinate() {
        // The shift drops the marker bit and makes bit 6 the sign. In 16.16 form 0x03 becomes 6 <<
        // 15 = 0x30000, which is 3.0, while 0x7F becomes -2 and gives -1.0. The second byte adds
        // at most 255 * 64 = 16320, just under a quarter.
        const uint8_t first = Byte();
        if (first & 0x80) {
            uint32_t raw = 0;
            for (int i = 0; i < 4; ++i) raw = (raw << 8) | Byte();
            return static_cast<int32_t>(raw);
        }
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int8_t>(first << 1)) << 15) +
               Byte() * 64;
    }
    // Braces evaluate from left to right, so x is taken from the input before y.
    FixedVector2 Point() { return {Coordinate(), Coordinate()}; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// The caller takes over the returned path. Until release the unique_ptr frees a half-built one if
// an append raises.
T2DPath* ReadPath(Input& in) {
    auto path = std::make_unique<T2DPath>();
    const FixedVector2 start = in.Point();
    path->BeginPath(start);
    const uint8_t shape = in.Byte();
    // One byte gives both the count and, in its top bit, the closing line: 0x80 is 128, 128 % 24
    // is 8, so up to 9 segments and a closed path.
    const int32_t count = 1 + shape % kMostSegments;
    for (int32_t i = 0; i < count && !in.AtEnd(); ++i) {
        switch (in.Byte() % 3) {
            case 0:
                path->AppendLine(in.Point());
                break;
            case 1: {
                // Control points are read into variables first, because the order in which
                // function arguments are evaluated is not fixed and the same input must always
                // give the same path.
                const FixedVector2 control = in.Point();
                path->AppendQuadratic(control, in.Point());
                break;
            }
            default: {
                const FixedVector2 c1 = in.Point(), c2 = in.Point();
                path->AppendCubic(c1, c2, in.Point());
            }
        }
    }
    if (shape & 0x80) path->AppendLine(start);  // closes it
    path->FinishPath();
    return path.release();
}

// Builds one group, then runs three guarded passes over it, so that an overflow in one does not
// keep the next from running.
void Run(Input& in) {
    T2DGroup group;
    TShapeAttributes attributes;
    attributes.type = TShapeAttributes::kCompoundPath;
    group.SetAttributes(attributes);
    const uint8_t settings = in.Byte();
    // The count comes from the low three bits, and bit 0 is used again as the flag for
    // SegmentsIntersect.
    const int32_t paths = 1 + settings % kMostPaths;
    for (int32_t i = 0; i < paths && !in.AtEnd(); ++i) group.AddShape(ReadPath(in));
    const FixedNumber distance = in.Coordinate();
    // At most 255 * 256 = 65280, just below 1.0.
    const FixedNumber fraction = in.Byte() * 256;

    Guarded({kFailFixedOverflow}, [&] {
        PointerList out;
        // Orienting and bridging work on a clone, which leaves the group as read for the later
        // passes.
        std::unique_ptr<T2DShape> copy(group.Clone());
        auto* compound = static_cast<T2DGroup*>(copy.get());
        if (settings & 0x10) compound->OrientPaths(settings & 0x20, settings & 0x40);
        // The list holds plain pointers, so the shapes are freed on both ways out; the rethrow
        // lets Guarded judge the failure code.
        try {
            compound->BridgeCompoundPaths(&out, settings & 0x10);
        } catch (...) {
            while (auto* shape = static_cast<T2DShape*>(out.PopLast())) delete shape;
            throw;
        }
        while (auto* shape = static_cast<T2DShape*>(out.PopLast())) delete shape;
    });
    Guarded({kFailFixedOverflow}, [&] {
        int32_t crossings = 0;
        for (int32_t p = 1; p <= group.CountLeaves(); ++p) {
            const T2DPath* a = group.GetLeaf(p);
            for (int32_t i = 1; i <= a->CountSegments(); ++i) {
                const T2DSegment* s = a->SegmentAtIndex(i);
                FixedNumber length, t;
                s->Length(&length);
                s->ParameterAtLength(&t, distance);
                for (int32_t q = 1; q <= group.CountLeaves() && crossings < kMostCrossings; ++q) {
                    const T2DPath* b = group.GetLeaf(q);
                    // The counter goes up for every pair tried, whether or not it crosses, and
                    // runs on over all paths. Pairs include a segment with itself.
                    for (int32_t j = 1; j <= b->CountSegments() && crossings < kMostCrossings;
                         ++j, ++crossings)
                        SegmentsIntersect(s, b->SegmentAtIndex(j), settings & 1);
                }
            }
        }
    });
    Guarded({kFailFixedOverflow}, [&] {
        std::unique_ptr<T2DShape> copy(group.Clone());
        // The steps share one copy, so each works on what the one before it left, and an overflow
        // skips those that remain.
        copy->SplitAtInflections();
        copy->RemoveSmallSegments(fraction);
        copy->Offset(distance);
        copy->OrientPaths(false, true);
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    Input in(data, size);
    Run(in);
    return 0;
}
