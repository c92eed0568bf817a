#pragma once
#include <vector>

#include "tests/support/drawing2d/DeviceTestPort.h"
#include "tests/support/winsys/GdiTestSupport.h"

namespace test_support {

// Paints what it receives onto a canvas over the device of DeviceTestPort: every path
// filled and stroked as its style says; the paths of a compound path are filled together,
// even-odd, so that its holes stay open. Clipping is not done.
class GdiTestPort : public DeviceTestPort {
public:
    GdiTestPort(Canvas& canvas, double scale, int16_t originH, int16_t originV)
        : DeviceTestPort(scale, originH, originV), canvas_(canvas) {}

    void BeginGroup(const TShapeAttributes& attributes) override;
    void EndGroup() override;
    void BeginPath(const FixedVector2& start, const TPaintStyle& style) override;
    void EndPath() override;

private:
    // Fills and strokes the outlines gathered so far, then forgets them.
    void Paint();

    Canvas& canvas_;
    std::vector<int32_t> groupTypes_;
    TPaintStyle style_;
    size_t pathStart_ = 0;
    std::vector<POINT> points_;
    std::vector<INT> counts_;
};

}  // namespace test_support
