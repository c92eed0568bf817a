#pragma once
#include <cstdint>
#include <vector>

#include "scene/RayService.h"

class TTree;

// A ray service that records every ray it is asked with and the ray node filter set at
// that moment, and answers a set hit (or none), or raises a set failure.
class TTestRayService final : public TRayService {
public:
    struct Ray {
        FixedVector3 start;
        FixedVector3 direction;
        TTree* filter;
    };

    bool RayHit(const FixedVector3& start, const FixedVector3& direction,
                FixedVector3* hit) override;

    bool hits = false;
    FixedVector3 hitPoint{};
    // Raised instead of answering when not 0.
    int16_t failure = 0;
    std::vector<Ray> rays;
};
