#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "tests/support/drawing2d/RecordingTestPort.h"

namespace test_support {

// A recording port with a device of its own, as a screen has one: a device pixel is
// origin + scale * drawing units, v growing downward. A hit test answers whether the
// paths drawn in it cover the device point (even-odd, curves in 16 steps).
class DeviceTestPort : public RecordingTestPort {
public:
    DeviceTestPort(double scale, int16_t originH, int16_t originV)
        : scale_(scale), originH_(originH), originV_(originV) {}

    void DeviceToDrawing(FixedVector2& out, int32_t h, int32_t v) override;
    void DrawingToDevice(int16_t& h, int16_t& v, const FixedVector2& point) override;

    // The path's outline on the device, its curves flattened.
    std::vector<std::pair<double, double>> DeviceOutline(const std::vector<PortCall>& path) const;

protected:
    bool Covered() override;

private:
    std::pair<double, double> Device(const FixedVector2& p) const;

    double scale_;
    int16_t originH_, originV_;
};

}  // namespace test_support
