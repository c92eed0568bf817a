#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "drawing2d/text/GlyphRecord.h"
#include "fuzz/FuzzSupport.h"
#include "platform/fonts/NativeOutline.h"
#include "platform/fonts/TypeManager.h"

namespace {

// Checks that the calls form whole contours: each opened by MoveTo and closed by ClosePath,
// with every other call inside one.
class ContourCheck : public TPathCallbacks {
public:
    // Once the walk is over; a failure may leave a contour open.
    void CheckEnd() const {
        if (open_) __builtin_trap();
    }
    void MoveTo(const FixedVector2&, int16_t flag) override {
        if (open_ || flag != 0) __builtin_trap();
        open_ = true;
    }
    void LineTo(const FixedVector2&) override { Inside(); }
    void QuadraticTo(const FixedVector2&, const FixedVector2&) override { Inside(); }
    void CubicTo(const FixedVector2&, const FixedVector2&, const FixedVector2&) override {
        Inside();
    }
    void ClosePath() override {
        Inside();
        open_ = false;
    }

private:
    void Inside() const {
        if (!open_) __builtin_trap();
    }
    bool open_ = false;
};

bool Accept(void*) {
    return true;
}
bool AcceptPoint(const FixedVector2&, void*) {
    return true;
}
bool AcceptCurve(const FixedVector2&, const FixedVector2&, const FixedVector2&, void*) {
    return true;
}

}  // namespace

// The native outline walk and the Type Manager's record walk over arbitrary bytes, copied
// to a block of exactly their size so that any read past them is caught. The first four
// bytes give the walk's scale.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    int32_t scale = 0;
    std::memcpy(&scale, data, 4);
    size -= 4;
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size]);
    if (size > 0) std::memcpy(bytes.get(), data + 4, size);
    Guarded({kFailFixedOverflow}, [&] {
        ContourCheck path;
        TraceNativeOutline(bytes.get(), size, FixedNumber(scale), path);
        path.CheckEnd();
    });
    int16_t result = WalkOutlineRecords(ATMOutlineBuffer{bytes.get(), size}, AcceptPoint,
                                        AcceptPoint, AcceptCurve, Accept, nullptr);
    if (result != 0 && result != kATMRefused) __builtin_trap();
    return 0;
}
