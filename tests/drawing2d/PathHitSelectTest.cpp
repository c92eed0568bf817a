/*
 * Clicks on a single path are checked in two stages: finding what lies under a device position,
 * and changing the selection for a part that was hit. Hit tests turn the click into a record for a
 * port, limit the search by flags and read the part, point, segment and parameter out of the hit.
 * Selection tests skip the search and fill in the hit by hand. Selection and SetSelection turn the
 * flags of all points into a string of digits and back, so both walk the points in the same order.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/drawing2d/DeviceTestPort.h"
#include "tests/support/drawing2d/ShapeTestSupport.h"

using test_support::Clicks;
using test_support::DeviceTestPort;
using test_support::P;
using test_support::Polyline;

namespace {

// An open path of a cubic and a line: anchors (10, 10), (50, 10), (60, 10).
std::unique_ptr<T2DPath> Hook() {
    // The cubic leaves the first anchor towards (20, 30), so the start handle, its mirror image,
    // lies at (0, -10).
    auto path = std::make_unique<T2DPath>();
    path->BeginPath(P(10, 10));
    path->AppendCubic(P(20, 30), P(40, 30), P(50, 10));
    path->AppendLine(P(60, 10));
    path->FinishPath();
    return path;
}

// Two cubics: anchors (0, 0), (3, 0), (6, 0).
std::unique_ptr<T2DPath> Wave() {
    auto path = std::make_unique<T2DPath>();
    path->BeginPath(P(0, 0));
    path->AppendCubic(P(1, 1), P(2, 1), P(3, 0));
    path->AppendCubic(P(4, -1), P(5, -1), P(6, 0));
    path->FinishPath();
    return path;
}

// The selection flags of every point in ForEachPoint order: anchor, controls, anchor, ...,
// then the start and end handles.
std::string Selection(T2DPath& path) {
    // The callback can't capture anything, being passed as a plain function, so the string reaches
    // it through the data pointer. Wave gives nine digits: three anchors, four controls and two
    // handles.
    std::string flags;
    path.ForEachPoint(
        [](PathPoint* point, void* data) {
            *static_cast<std::string*>(data) += point->selected ? '1' : '0';
        },
        &flags);
    return flags + (path.GetSelectedFlag() ? " path" : "");
}

// Sets the flags that Selection writes.
void SetSelection(T2DPath& path, const std::string& flags) {
    // The path's own flag goes first, because every point flag is then overwritten and whatever
    // this call does to the points can't matter.
    path.SetSelected(flags.find("path") != std::string::npos, false, nullptr);
    struct Walk {
        const std::string& flags;
        size_t next;
    } walk{flags, 0};
    path.ForEachPoint(
        [](PathPoint* point, void* data) {
            auto* w = static_cast<Walk*>(data);
            // The string has to hold a digit for each point the walk visits, since the index moves
            // on without a check against its length.
            point->selected = w->flags[w->next++] == '1';
        },
        &walk);
}

}  // namespace

TEST(PathHitTest, PointsAtThePixelLimits) {
    auto path = Hook();
    DeviceTestPort port(1.0, 0, 100);  // device (x, 100 - y)
    const PathPoint* first = path->GetFirstPoint();
    const PathPoint* control = path->SegmentAtIndex(1)->GetControl(1);
    struct Case {
        const char* name;
        int16_t h, v;
        int32_t flags;
        int16_t part;
        const PathPoint* point;
        int32_t second;
    };
    // Flag 4 looks for anchors and 8 for controls. A click at (13, 87) is 3 pixels off both ways
    // and still hits. With 8 alone the control at (20, 30) is missed, yet the start handle is
    // found. Device (63, 92) is (63, 8), within reach of the last anchor at (60, 10), and so also
    // of the end handle on it.
    const Case cases[] = {
        {"anchor, 3 pixels off", 13, 87, 4, kHitAnchor, first, 1},
        {"anchor, 4 pixels off", 14, 90, 4, 0, nullptr, 0},
        {"control with anchors", 20, 70, 12, kHitControl, control, 1},
        {"control alone is not looked for", 20, 70, 8, 0, nullptr, 0},
        {"start handle alone", 0, 110, 8, kHitControl, path->GetStartHandle(), 0},
        // A line leaves the end handle on the last anchor, which is tested first.
        {"end handle under its anchor", 63, 92, 63, kHitAnchor, path->GetLastPoint(), 2},
    };
    for (const Case& c : cases) {
        ShapeHitRecord record(c.h, c.v, port, nullptr);
        ShapeHit hit;
        EXPECT_EQ(path->HitTest(port, record, false, c.flags, hit), c.part != 0) << c.name;
        EXPECT_EQ(hit.part, c.part) << c.name;
        EXPECT_EQ(hit.point, c.point) << c.name;
        EXPECT_EQ(hit.second, c.second) << c.name;
        // A miss leaves the hit as it was built, with no shape in it.
        EXPECT_EQ(hit.shape, c.part != 0 ? path.get() : nullptr) << c.name;
    }
}

TEST(PathHitTest, Outline) {
    auto path = Hook();
    DeviceTestPort port(1.0, 0, 100);
    struct Case {
        int16_t h, v;
        int32_t segment, parameter;  // 0 for no hit
    };
    // The parameter is a 16.16 fraction along the segment, 0x8000 being half. It is an
    // approximation: x 59 is nine tenths of the way from 50 to 60, yet the answer is 0xC000, three
    // quarters. Device (5, 90) lies 5 pixels before the path's start and misses.
    const Case cases[] = {
        {55, 93, 2, 0x8000},                       // 3 pixels below the line's middle
        {55, 94, 0, 0},      {30, 75, 1, 0x8000},  // the cubic's middle is (30, 25)
        {59, 90, 2, 0xC000}, {5, 90, 0, 0},
    };
    for (const Case& c : cases) {
        ShapeHitRecord record(c.h, c.v, port, nullptr);
        ShapeHit hit;
        EXPECT_EQ(path->HitTest(port, record, false, kHitOutline, hit), c.segment != 0)
            << c.h << "," << c.v;
        EXPECT_EQ(hit.first, c.segment) << c.h << "," << c.v;
        EXPECT_EQ(hit.second, c.parameter) << c.h << "," << c.v;
    }
    // Device positions at the ends of the 16-bit range, shifted left by 16, fill all 32
    // bits: splitting them must not overflow.
    for (int16_t edge : {int16_t{32767}, int16_t{-32768}}) {
        DeviceTestPort far(1.0, edge, 0);
        // Each line runs inwards from its edge, to x -40 at the upper end and to x 40 at the
        // lower, so its device positions stay within 16 bits. The click is one pixel off the line.
        auto line = edge > 0 ? Polyline({P(-40, 0), P(0, 0)}) : Polyline({P(0, 0), P(40, 0)});
        ShapeHitRecord record(edge, 1, far, nullptr);
        ShapeHit hit;
        EXPECT_TRUE(line->HitTest(far, record, false, kHitOutline, hit)) << edge;
    }
}

TEST(PathHitTest, FillOnlyWhenClosedAndInside) {
    // The second path has the same corners but never returns to its first point, so it stays open
    // and has no fill to hit.
    auto square = Polyline({P(0, 0), P(20, 0), P(20, 20), P(0, 20), P(0, 0)});
    auto open = Polyline({P(0, 0), P(20, 0), P(20, 20), P(0, 20)});
    DeviceTestPort port(1.0, 0, 100);
    struct Case {
        T2DPath* path;
        int16_t h, v;
        bool hit;
    };
    // Device (10, 90) is the middle of the square, (30, 90) is 10 units to the right of it.
    const Case cases[] = {
        {square.get(), 10, 90, true}, {square.get(), 30, 90, false}, {open.get(), 10, 90, false}};
    for (const Case& c : cases) {
        ShapeHitRecord record(c.h, c.v, port, nullptr);
        ShapeHit hit;
        EXPECT_EQ(c.path->HitTest(port, record, false, kHitFill, hit), c.hit) << c.h;
        EXPECT_EQ(hit.part, c.hit ? kHitFill : 0) << c.h;
    }
    EXPECT_TRUE(port.Faults().empty());
}

TEST(PathSelection, ShiftSelectionWrapsAround) {
    struct Case {
        bool closed, forward;
        const char* before;
        const char* after;  // the anchors' flags
    };
    // Each flag moves to the neighbouring anchor, past the end to the other side even when the
    // path is open. Backwards, "1100" sends the first flag to anchor 4 and the second to anchor 1,
    // giving "1001".
    const Case cases[] = {
        {true, true, "1000", "0100"},
        {true, false, "1000", "0001"},
        {false, true, "0001", "1000"},
        {false, false, "1100", "1001"},
    };
    for (const Case& c : cases) {
        auto path = c.closed ? Polyline({P(0, 0), P(1, 0), P(1, 1), P(0, 1), P(0, 0)})
                             : Polyline({P(0, 0), P(1, 0), P(1, 1), P(0, 1)});
        for (int32_t i = 1; i <= 4; ++i) path->GetPointAt(i)->selected = c.before[i - 1] == '1';
        path->ShiftSelection(c.forward);
        std::string after;
        for (int32_t i = 1; i <= 4; ++i) after += path->GetPointAt(i)->selected ? '1' : '0';
        EXPECT_EQ(after, c.after) << c.before << (c.forward ? " forward" : " backward");
    }
}

TEST(PathSelection, ClicksOnTheOutlineAndOnAnchors) {
    struct Case {
        const char* name;
        const char* before;  // flags set before the click, as Selection writes them
        int16_t part;
        int32_t anchor;  // the anchor clicked for part 4, the segment for part 2
        bool toggle, whole;
        const char* after;
    };
    // The digits stand for anchor 1, two controls, anchor 2, two controls, anchor 3, start handle
    // and end handle. A plain outline click on an unselected path selects the path and clears its
    // points. Once the path is selected, a click on segment 1 gives "111111010": both its ends and
    // their controls, the control facing anchor 2 and the start handle, but neither anchor 3 nor
    // the end handle. A click on a control point changes nothing.
    const Case cases[] = {
        {"outline of an unselected path", "100000000", 2, 1, false, false, "000000000 path"},
        // The segment's ends with their controls, and the next anchor's control facing it.
        {"outline with a point selected", "100000000 path", 2, 1, false, false, "111111010 path"},
        {"outline, whole path", "100000000", 2, 1, false, true, "111111111 path"},
        {"outline, toggle off", "000000000 path", 2, 1, true, false, "000000000"},
        {"outline, toggle on", "000000000", 1, 1, true, true, "111111111 path"},
        // The anchor alone, its controls and the neighbours' controls facing it.
        {"anchor", "100000001 path", 4, 2, false, false, "011111000 path"},
        {"anchor, toggled off", "011111000 path", 4, 2, true, false, "000000000 path"},
        {"anchor, whole path", "000000000", 4, 2, false, true, "111111111 path"},
        {"anchor, whole path toggled", "011111000 path", 4, 2, true, true, "000000000"},
        {"control point", "100000000", 8, 1, false, false, "100000000"},
    };
    for (const Case& c : cases) {
        // Every case starts from a new path, so no selection carries over from the one before.
        auto path = Wave();
        SetSelection(*path, c.before);
        ShapeHit hit;
        hit.shape = path.get();
        hit.part = c.part;
        hit.first = c.anchor;
        // An anchor click is identified by its point, an outline click by the segment number in
        // first, so the point stays null there.
        hit.point = c.part == kHitAnchor ? path->GetPointAt(c.anchor) : nullptr;
        const Clicks clicks(c.toggle, c.whole);
        path->Select(c.part, hit, nullptr, clicks.bytes);
        EXPECT_EQ(Selection(*path), c.after) << c.name;
    }
}
