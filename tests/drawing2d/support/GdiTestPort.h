#pragma once
#include "drawing2d/support/DeviceTestPort.h"
#include "tests/winsys/gdi/GdiTestSupport.h"

namespace test_support {

// Paints what it receives onto a canvas: every path filled and stroked as its style says,
// over the device of DeviceTestPort; groups paint nothing of their own.
class GdiTestPort : public DeviceTestPort {
public:
    GdiTestPort(Canvas& canvas, double scale, int16_t originH, int16_t originV)
        : DeviceTestPort(scale, originH, originV), canvas_(canvas) {}

    void BeginPath(const FixedVector2& start, const TPaintStyle& style) override;
    void EndPath() override;

private:
    Canvas& canvas_;
    TPaintStyle style_;
    size_t pathStart_ = 0;
};

}  // namespace test_support
