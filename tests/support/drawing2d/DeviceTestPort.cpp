/*
 * Maps 16.16 drawing coordinates to device coordinates and back, flattens recorded paths into
 * device points and tests a hit point against them. Covered hands the paths gathered during a hit
 * test to DeviceOutline, which maps their points through Device. Both directions use the same
 * scale and origin with v flipped, so they must change together.
 */
#include "tests/support/drawing2d/DeviceTestPort.h"

#include <cmath>

namespace test_support {

namespace {

constexpr int32_t kSteps = 16;

// Degree runs from 1 to 3 here. At t = 1 every weight but the last is 0, because pow(0, 0) is 1,
// so a flattened curve ends on its end point.
double Bernstein(int32_t degree, int32_t i, double t) {
    static constexpr double kBinomial[4][4] = {{1}, {1, 1}, {1, 2, 1}, {1, 3, 3, 1}};
    return kBinomial[degree][i] * std::pow(t, i) * std::pow(1 - t, degree - i);
}

}  // namespace

void DeviceTestPort::DeviceToDrawing(FixedVector2& out, int32_t h, int32_t v) {
    out.Set(static_cast<int32_t>(std::lround((h - originH_) / scale_ * 65536.0)),
            static_cast<int32_t>(std::lround((originV_ - v) / scale_ * 65536.0)));
}

void DeviceTestPort::DrawingToDevice(int16_t& h, int16_t& v, const FixedVector2& point) {
    const auto [x, y] = Device(point);
    // Floor, not truncation, keeps pixels left of or above zero distinct: -0.5 becomes -1, not 0.
    h = static_cast<int16_t>(std::floor(x));
    v = static_cast<int16_t>(std::floor(y));
}

std::pair<double, double> DeviceTestPort::Device(const FixedVector2& p) const {
    return {originH_ + p.x / 65536.0 * scale_, originV_ - p.y / 65536.0 * scale_};
}

std::vector<std::pair<double, double>> DeviceTestPort::DeviceOutline(
    const std::vector<PortCall>& path) const {
    std::vector<std::pair<double, double>> outline;
    for (const PortCall& call : path) {
        if (call.name == "BeginPath" || call.name == "LineTo") {
            outline.push_back(Device(call.points.back()));
            continue;
        }
        // The curve from the last point through the call's points.
        std::vector<std::pair<double, double>> control{outline.back()};
        for (const FixedVector2& p : call.points) control.push_back(Device(p));
        const int32_t degree = static_cast<int32_t>(control.size()) - 1;
        for (int32_t step = 1; step <= kSteps; ++step) {
            const double t = static_cast<double>(step) / kSteps;
            double x = 0, y = 0;
            for (int32_t i = 0; i <= degree; ++i) {
                x += Bernstein(degree, i, t) * control[i].first;
                y += Bernstein(degree, i, t) * control[i].second;
            }
            outline.push_back({x, y});
        }
    }
    return outline;
}

bool DeviceTestPort::Covered() {
    bool inside = false;
    // The pixel's centre is tested, which matches the floor in DrawingToDevice.
    const double h = hitH_ + 0.5, v = hitV_ + 0.5;
    for (const std::vector<PortCall>& path : hitPaths_) {
        const auto outline = DeviceOutline(path);
        // Starting j at the last point adds the closing edge. The flag carries over from path to
        // path, so a square inside another leaves a hole.
        for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
            const auto [xi, yi] = outline[i];
            const auto [xj, yj] = outline[j];
            // The first condition is false for a horizontal edge, so the division never has a zero
            // divisor.
            if ((yi > v) != (yj > v) && h < (xj - xi) * (v - yi) / (yj - yi) + xi) inside = !inside;
        }
    }
    return inside;
}

}  // namespace test_support
