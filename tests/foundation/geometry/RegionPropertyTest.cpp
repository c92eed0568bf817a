// Regions against a brute-force pixel model: for many seeded random rectangle sets the
// cells a region covers must be those of the model, and its list must keep the band
// structure.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <random>
#include <vector>

#include "foundation/geometry/RectRegion.h"
#include "foundation/geometry/RegionData.h"

namespace {

// Coordinates come from a sorted table, so the model stays small while the region sees
// values anywhere in the 16-bit range: cell (row, column) of the model is
// [values[row], values[row + 1]) x [values[column], values[column + 1]).
struct Plane {
    std::vector<int16_t> values;

    int Cells() const { return static_cast<int>(values.size()) - 1; }
    int IndexOf(int16_t value) const {
        auto found = std::lower_bound(values.begin(), values.end(), value);
        return found != values.end() && *found == value ? static_cast<int>(found - values.begin())
                                                        : -1;
    }
};

void PrintTo(const Plane& plane, std::ostream* out) {
    *out << plane.values.size() << " coordinates from " << plane.values.front() << " to "
         << plane.values.back();
}

Plane SmallPlane() {
    Plane plane;
    for (int16_t v = 0; v <= 40; ++v) plane.values.push_back(v);
    return plane;
}

Plane ExtremePlane() {
    return {{-32768, -32767, -30000, -2, -1, 0, 1, 2, 1000, 30000, 32766, 32767}};
}

using Pixels = std::vector<uint8_t>;

class Model {
public:
    explicit Model(const Plane& plane) : plane_(plane), cells_(plane.Cells()) {}

    Pixels Blank() const { return Pixels(static_cast<size_t>(cells_ * cells_), 0); }

    ShortRect RandomRect(std::mt19937& random) const {
        std::uniform_int_distribution<int> index(0, cells_);
        const int16_t* v = plane_.values.data();
        int top = index(random), bottom = index(random), left = index(random),
            right = index(random);
        // Mostly proper rectangles, now and then an inverted or empty one.
        if (random() % 8 != 0) {
            if (top > bottom) std::swap(top, bottom);
            if (left > right) std::swap(left, right);
        }
        return {v[top], v[left], v[bottom], v[right]};
    }

    // Calls visit(row, column) for every cell of a rectangle whose coordinates are in
    // the table; an empty or inverted rectangle has none.
    template <typename Visit>
    bool ForCells(const ShortRect& r, Visit visit) const {
        const int top = plane_.IndexOf(r.top), bottom = plane_.IndexOf(r.bottom);
        const int left = plane_.IndexOf(r.left), right = plane_.IndexOf(r.right);
        if (top < 0 || bottom < 0 || left < 0 || right < 0) return false;
        for (int row = top; row < bottom; ++row) {
            for (int column = left; column < right; ++column) visit(row * cells_ + column);
        }
        return true;
    }

    void Paint(Pixels& pixels, const ShortRect& r) const {
        ForCells(r, [&](int cell) { pixels[cell] = 1; });
    }

    // The cells of a region; every rectangle must lie on the table and cover no cell
    // that another rectangle covers.
    Pixels Rasterize(const RegionData* region) const {
        Pixels pixels = Blank();
        for (int32_t i = 0; i < region->count; ++i) {
            const ShortRect& r = region->rects[i];
            const bool onTable = ForCells(r, [&](int cell) {
                EXPECT_EQ(pixels[cell], 0) << "rectangle " << i << " overlaps another";
                pixels[cell] = 1;
            });
            EXPECT_TRUE(onTable) << "rectangle " << i << " has a coordinate of no operand";
        }
        return pixels;
    }

    int32_t TestAnswer(const Pixels& pixels, const ShortRect& r) const {
        int inside = 0, total = 0;
        ForCells(r, [&](int cell) {
            ++total;
            inside += pixels[cell];
        });
        if (inside == 0) return 0;
        return inside == total ? 1 : 2;
    }

private:
    const Plane& plane_;
    int cells_;
};

void ExpectCanonical(const RegionData* region) {
    ASSERT_GE(region->capacity, region->count);
    ASSERT_GT(region->capacity, 0) << "broken region";
    const ShortRect* rects = region->rects;
    for (int32_t i = 0; i < region->count; ++i) {
        ASSERT_LT(rects[i].left, rects[i].right) << i;
        ASSERT_LT(rects[i].top, rects[i].bottom) << i;
    }
    int32_t prevStart = -1;
    for (int32_t start = 0; start < region->count;) {
        int32_t end = start + 1;
        while (end < region->count && rects[end].top == rects[start].top) ++end;
        for (int32_t i = start + 1; i < end; ++i) {
            ASSERT_EQ(rects[i].bottom, rects[start].bottom) << "band bottoms differ at " << i;
            ASSERT_LT(rects[i - 1].right, rects[i].left) << "spans touch or overlap at " << i;
        }
        if (prevStart >= 0) {
            const ShortRect& above = rects[prevStart];
            ASSERT_LE(above.bottom, rects[start].top) << "bands overlap at " << start;
            bool sameSpans = above.bottom == rects[start].top && start - prevStart == end - start;
            for (int32_t i = 0; sameSpans && i < end - start; ++i) {
                sameSpans = rects[prevStart + i].left == rects[start + i].left &&
                            rects[prevStart + i].right == rects[start + i].right;
            }
            ASSERT_FALSE(sameSpans) << "unmerged bands at " << start;
        }
        prevStart = start;
        start = end;
    }
    ShortRect bounds = {0, 0, 0, 0};
    if (region->count > 0) {
        bounds = {rects[0].top, rects[0].left, rects[region->count - 1].bottom, rects[0].right};
        for (int32_t i = 0; i < region->count; ++i) {
            bounds.left = std::min(bounds.left, rects[i].left);
            bounds.right = std::max(bounds.right, rects[i].right);
        }
    }
    EXPECT_EQ(region->bounds.top, bounds.top);
    EXPECT_EQ(region->bounds.left, bounds.left);
    EXPECT_EQ(region->bounds.bottom, bounds.bottom);
    EXPECT_EQ(region->bounds.right, bounds.right);
}

std::vector<std::array<int16_t, 4>> ListOf(const RegionData* region) {
    std::vector<std::array<int16_t, 4>> list;
    for (int32_t i = 0; i < region->count; ++i) {
        const ShortRect& r = region->rects[i];
        list.push_back({r.top, r.left, r.bottom, r.right});
    }
    return list;
}

// A record that frees its array when the test leaves it.
struct OwnedRegion {
    ~OwnedRegion() { RegionDataSetEmpty(&data); }
    RegionData data;
};

// A random region with its model; rectangles are added one at a time.
struct Sample : OwnedRegion {
    Pixels pixels;
};

void Fill(const Model& model, std::mt19937& random, Sample* sample) {
    sample->pixels = model.Blank();
    const int rects = static_cast<int>(random() % 12);
    for (int i = 0; i < rects; ++i) {
        const ShortRect r = model.RandomRect(random);
        model.Paint(sample->pixels, r);
        RegionDataUnionRect(r, &sample->data, &sample->data);
    }
}

Pixels Combine(const Pixels& a, const Pixels& b, uint8_t (*op)(uint8_t, uint8_t)) {
    Pixels out(a.size());
    for (size_t i = 0; i < a.size(); ++i) out[i] = op(a[i], b[i]);
    return out;
}

struct Operation {
    const char* name;
    void (*region)(const RegionData*, const RegionData*, RegionData*);
    uint8_t (*pixel)(uint8_t, uint8_t);
};

const Operation kOperations[] = {
    {"union", RegionDataUnion, [](uint8_t a, uint8_t b) -> uint8_t { return a | b; }},
    {"intersection", RegionDataIntersect, [](uint8_t a, uint8_t b) -> uint8_t { return a & b; }},
    {"difference", RegionDataSubtract, [](uint8_t a, uint8_t b) -> uint8_t { return a & !b; }},
};

class RegionProperty : public testing::TestWithParam<Plane> {};

TEST_P(RegionProperty, SetOperationsMatchThePixelModel) {
    const Model model(GetParam());
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        Sample a, b;
        Fill(model, random, &a);
        Fill(model, random, &b);
        ASSERT_NO_FATAL_FAILURE(ExpectCanonical(&a.data));
        ASSERT_EQ(model.Rasterize(&a.data), a.pixels);

        for (const Operation& op : kOperations) {
            SCOPED_TRACE(op.name);
            const Pixels expected = Combine(a.pixels, b.pixels, op.pixel);
            OwnedRegion out, intoA, intoB;
            op.region(&a.data, &b.data, &out.data);
            ASSERT_NO_FATAL_FAILURE(ExpectCanonical(&out.data));
            EXPECT_EQ(model.Rasterize(&out.data), expected);

            // The result may be one of the operands; a canonical list is unique.
            RegionDataCopy(&intoA.data, &a.data);
            RegionDataCopy(&intoB.data, &b.data);
            op.region(&intoA.data, &b.data, &intoA.data);
            op.region(&a.data, &intoB.data, &intoB.data);
            EXPECT_EQ(ListOf(&intoA.data), ListOf(&out.data));
            EXPECT_EQ(ListOf(&intoB.data), ListOf(&out.data));
        }
        OwnedRegion ab, ba;
        RegionDataUnion(&a.data, &b.data, &ab.data);
        RegionDataUnion(&b.data, &a.data, &ba.data);
        EXPECT_EQ(ListOf(&ab.data), ListOf(&ba.data));
    }
}

TEST_P(RegionProperty, TestRectMatchesThePixelModel) {
    const Model model(GetParam());
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        Sample a;
        Fill(model, random, &a);
        RectRegion region;
        for (int32_t i = 0; i < a.data.count; ++i) region.AddRect(a.data.rects[i]);
        for (int query = 0; query < 30; ++query) {
            const ShortRect r = model.RandomRect(random);
            // The model has no cells for an empty rectangle; the table test covers those.
            if (r.left >= r.right || r.top >= r.bottom) continue;
            EXPECT_EQ(region.TestRect(r), model.TestAnswer(a.pixels, r))
                << r.top << ", " << r.left << ", " << r.bottom << ", " << r.right;
        }
    }
}

TEST_P(RegionProperty, PoppedRectsTileTheRegion) {
    const Model model(GetParam());
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        Sample a;
        Fill(model, random, &a);
        Pixels popped = model.Blank();
        ShortRect r;
        while (RegionDataPopRect(&a.data, &r)) {
            model.ForCells(r, [&](int cell) {
                EXPECT_EQ(popped[cell], 0);
                popped[cell] = 1;
            });
            ASSERT_NO_FATAL_FAILURE(ExpectCanonical(&a.data));
        }
        EXPECT_EQ(popped, a.pixels);
        EXPECT_TRUE(RegionDataIsEmpty(&a.data));
    }
}

// Damage tracking: rectangles are added and taken away in turn, as views do.
TEST_P(RegionProperty, MixedAddsAndSubtractionsMatchThePixelModel) {
    const Model model(GetParam());
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        RectRegion region;
        Pixels pixels = model.Blank();
        for (int step = 0; step < 60; ++step) {
            const ShortRect r = model.RandomRect(random);
            RectRegion one;
            one.SetRect(r);
            Pixels shape = model.Blank();
            model.Paint(shape, r);
            switch (random() % 3) {
                case 0:
                    region.AddRect(r);
                    pixels = Combine(pixels, shape, kOperations[0].pixel);
                    break;
                case 1:
                    region.Subtract(one);
                    pixels = Combine(pixels, shape, kOperations[2].pixel);
                    break;
                default:
                    if (step % 10 != 9) continue;  // now and then a clip
                    region.IntersectRect(r);
                    pixels = Combine(pixels, shape, kOperations[1].pixel);
                    break;
            }
            ASSERT_NO_FATAL_FAILURE(ExpectCanonical(region.Data()));
            ASSERT_EQ(model.Rasterize(region.Data()), pixels) << "step " << step;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Planes, RegionProperty, testing::Values(SmallPlane(), ExtremePlane()),
                         [](const testing::TestParamInfo<Plane>& info) {
                             return info.index == 0 ? std::string("Small") : std::string("Extreme");
                         });

}  // namespace
