#include <gtest/gtest.h>

#include "framework/workspaces/WorkspaceAnchoring.h"

namespace {

using WorkspaceAnchoring::ComputeAnchoredPosition;
using WorkspaceAnchoring::Obstacle;

constexpr ShortRect kScreen{0, 0, 600, 800};
constexpr ShortRect kDocumentArea{40, 0, 580, 800};
constexpr ShortPoint kSize{50, 100};  // h, v

// Anchors three windows of the same size one after the other; each later one meets the
// earlier ones as shown palettes.
std::vector<ShortPoint> Stack(int16_t code, int32_t reference, const ShortRect& screen,
                              int count = 3) {
    std::vector<Obstacle> shown;
    std::vector<ShortPoint> places;
    for (int i = 0; i < count; ++i) {
        ShortPoint p = ComputeAnchoredPosition(code, reference, kSize, ShortPoint{333, 333}, shown,
                                               kDocumentArea, screen);
        places.push_back(p);
        shown.push_back(Obstacle{0x70616C00u + static_cast<uint32_t>(i),
                                 ShortRect{p.v, p.h, static_cast<int16_t>(p.v + kSize.v),
                                           static_cast<int16_t>(p.h + kSize.h)}});
    }
    return places;
}

TEST(WorkspaceAnchoringTest, EveryCodeStacksPalettesFromItsCorner) {
    // (h, v) of the first three windows on an 800 x 600 screen.
    const struct {
        int16_t code;
        std::vector<ShortPoint> places;
    } cases[] = {
        {1, {{750, 0}, {700, 0}, {650, 0}}},       {2, {{750, 0}, {750, 100}, {750, 200}}},
        {3, {{750, 500}, {750, 400}, {750, 300}}}, {4, {{750, 500}, {700, 500}, {650, 500}}},
        {5, {{0, 500}, {50, 500}, {100, 500}}},    {6, {{0, 500}, {0, 400}, {0, 300}}},
        {7, {{0, 0}, {0, 100}, {0, 200}}},         {8, {{0, 0}, {50, 0}, {100, 0}}},
    };
    for (const auto& c : cases) {
        std::vector<ShortPoint> places = Stack(c.code, WorkspaceAnchoring::kScreen, kScreen);
        for (size_t i = 0; i < places.size(); ++i) {
            EXPECT_EQ(places[i].h, c.places[i].h) << "code " << c.code << " window " << i;
            EXPECT_EQ(places[i].v, c.places[i].v) << "code " << c.code << " window " << i;
        }
    }
}

TEST(WorkspaceAnchoringTest, AFullColumnStartsTheNextOne) {
    // Two windows fill the right edge of a 250-high screen; the third starts a new column.
    const ShortRect low{0, 0, 250, 800};
    std::vector<ShortPoint> places = Stack(2, WorkspaceAnchoring::kScreen, low);
    EXPECT_EQ(places[2], (ShortPoint{700, 0}));
}

TEST(WorkspaceAnchoringTest, ReferencesPlaceNextToAWindowOrInsideTheDocumentArea) {
    const std::vector<Obstacle> shown{{0x746F6F6Cu, ShortRect{100, 300, 200, 400}}};  // 'tool'
    const struct {
        int16_t code;
        int32_t reference;
        ShortPoint expected;
    } cases[] = {
        {2, 0x6F6F6C, {400, 100}},  // low 16 bits of 'tool': right of it, top-aligned
        {5, 0x6F6F6C, {300, 200}},  // below it, left-aligned
        {7, WorkspaceAnchoring::kDocumentArea, {0, 40}},
        {2, 0x1234, {333, 333}},                       // no such window
        {9, WorkspaceAnchoring::kScreen, {333, 333}},  // no such code
    };
    for (const auto& c : cases) {
        ShortPoint p = ComputeAnchoredPosition(c.code, c.reference, kSize, ShortPoint{333, 333},
                                               shown, kDocumentArea, kScreen);
        EXPECT_EQ(p, c.expected) << "code " << c.code << " reference " << c.reference;
    }
}

}  // namespace
