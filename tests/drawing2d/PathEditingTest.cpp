#include <gtest/gtest.h>

#include <string>

#include "tests/support/drawing2d/RecordingTestPort.h"
#include "tests/support/drawing2d/ShapeTestSupport.h"

using test_support::P;
using test_support::Polyline;

namespace {

// The anchors' positions in order, as "x,y" in whole units.
std::string Anchors(const T2DPath& path) {
    std::string text;
    for (int32_t i = 1; i <= path.CountPoints(); ++i) {
        const PathPoint* p = path.GetPointAt(i);
        text += (i > 1 ? " " : "") + std::to_string(p->x >> 16) + "," + std::to_string(p->y >> 16);
    }
    return text + (path.IsClosed() ? " closed" : "");
}

// Whether neighbouring segments share their points, around the ring when closed, and an
// open path's start point field is its first point.
bool Joined(const T2DPath& path) {
    for (int32_t i = 1; i < path.CountSegments(); ++i)
        if (path.SegmentAtIndex(i)->GetEnd() != path.SegmentAtIndex(i + 1)->GetStart())
            return false;
    if (path.IsClosed() && path.CountSegments() > 0)
        return path.SegmentAtIndex(path.CountSegments())->GetEnd() ==
               path.SegmentAtIndex(1)->GetStart();
    return path.GetStartPointField() == path.GetFirstPoint();
}

}  // namespace

TEST(PathEditing, RemoveSegmentInEachPosition) {
    struct Case {
        const char* name;
        bool closed;
        int32_t index;
        const char* anchors;
    };
    const Case cases[] = {
        {"open, first", false, 1, "1,0 2,0 3,0"},
        {"open, middle", false, 2, "0,0 1,0 3,0"},  // the next start gives way
        {"open, last", false, 3, "0,0 1,0 2,0"},
        {"closed, first", true, 1, "0,0 2,0 3,0 closed"},
        {"closed, last", true, 4, "3,0 1,0 2,0 closed"},
        {"bad index", false, 9, "0,0 1,0 2,0 3,0"},
    };
    for (const Case& c : cases) {
        auto path = c.closed ? Polyline({P(0, 0), P(1, 0), P(2, 0), P(3, 0), P(0, 0)})
                             : Polyline({P(0, 0), P(1, 0), P(2, 0), P(3, 0)});
        path->RemoveSegment(c.index);
        EXPECT_EQ(Anchors(*path), c.anchors) << c.name;
        EXPECT_TRUE(Joined(*path)) << c.name;
    }
    // The only segment of an open path: its start stays as the lone point.
    auto line = Polyline({P(0, 0), P(5, 0)});
    PathPoint* start = line->GetFirstPoint();
    line->RemoveSegment(1);
    EXPECT_EQ(line->CountSegments(), 0);
    EXPECT_EQ(line->GetFirstPoint(), start);
    // A closed path of one segment keeps its one point too.
    auto loop = std::make_unique<T2DPath>();
    loop->BeginPath(P(1, 1));
    loop->AppendCubic(P(2, 2), P(0, 2), P(1, 1));
    loop->FinishPath();
    ASSERT_TRUE(loop->IsClosed());
    loop->RemoveSegment(1);
    EXPECT_EQ(Anchors(*loop), "1,1");
}

TEST(PathEditing, InsertCubicAtEitherEnd) {
    struct Case {
        const char* name;
        bool atEnd, close;
        const char* anchors;
    };
    const Case cases[] = {
        {"at the end", true, false, "0,0 1,0 9,9"},
        {"at the end, closing", true, true, "0,0 1,0 closed"},
        {"at the front", false, false, "7,7 0,0 1,0"},
        {"at the front, closing", false, true, "1,0 0,0 closed"},
    };
    for (const Case& c : cases) {
        auto path = Polyline({P(0, 0), P(1, 0)});
        T2DSegment* cubic = path->InsertCubic(P(7, 7), P(8, 8), P(9, 9), c.atEnd, c.close);
        ASSERT_NE(cubic, nullptr) << c.name;
        EXPECT_EQ(Anchors(*path), c.anchors) << c.name;
        EXPECT_TRUE(Joined(*path)) << c.name;
        EXPECT_EQ(path->SegmentAtIndex(c.atEnd ? 2 : 1), cubic) << c.name;
        // The new controls are the two inner points given.
        EXPECT_EQ(cubic->GetControl(1)->Position(), c.atEnd ? P(7, 7) : P(8, 8)) << c.name;
    }
}

TEST(PathEditing, SplitSegmentSharesItsNewPoint) {
    auto path = std::make_unique<T2DPath>();
    path->BeginPath(P(0, 0));
    path->AppendCubic(P(0, 4), P(4, 4), P(4, 0));
    path->AppendLine(P(8, 0));
    path->FinishPath();
    PathPoint* end = path->GetPointAt(2);
    T2DSegment* second = path->SplitSegment(1, 0x8000, true);
    ASSERT_EQ(path->CountSegments(), 3);
    T2DSegment* first = path->SegmentAtIndex(1);
    EXPECT_EQ(path->SegmentAtIndex(2), second);
    EXPECT_EQ(first->GetEnd(), second->GetStart());
    EXPECT_EQ(second->GetEnd(), end);  // the old end point lives on
    EXPECT_EQ(second->GetStart()->Position(), P(2, 3));
    EXPECT_EQ(first->GetControl(1)->Position(), P(0, 2));
    EXPECT_EQ(first->GetControl(2)->Position(), P(1, 3));
    EXPECT_EQ(second->GetControl(1)->Position(), P(3, 3));
    EXPECT_EQ(second->GetControl(2)->Position(), P(4, 2));
    EXPECT_TRUE(second->GetStart()->selected);
    EXPECT_FALSE(end->selected);
    EXPECT_TRUE(Joined(*path));

    // A line at a quarter; the new point is a clone of the start.
    path->GetPointAt(3)->z = 5;
    T2DSegment* rest = path->SplitSegment(3, 0x4000, false);
    EXPECT_EQ(rest->GetStart()->Position(), P(5, 0));
    EXPECT_EQ(rest->GetStart()->z, 5);
    EXPECT_EQ(path->SplitSegment(9, 0x4000, false), nullptr);
}

TEST(PathEditing, MoveSelectedPoints) {
    auto path = std::make_unique<T2DPath>();
    path->BeginPath(P(0, 0));
    path->AppendCubic(P(1, 1), P(2, 1), P(3, 0));
    path->AppendCubic(P(4, 1), P(5, 1), P(6, 0));
    path->FinishPath();
    path->GetPointAt(2)->selected = 1;  // the middle anchor
    path->MoveSelectedPoints(0, 0x10000, false, false);
    // The anchor, the control leaving it and the control arriving at it move.
    EXPECT_EQ(path->GetPointAt(2)->Position(), P(3, 1));
    EXPECT_EQ(path->SegmentAtIndex(1)->GetControl(2)->Position(), P(2, 2));
    EXPECT_EQ(path->SegmentAtIndex(2)->GetControl(1)->Position(), P(4, 2));
    EXPECT_EQ(path->SegmentAtIndex(1)->GetControl(1)->Position(), P(1, 1));
    EXPECT_EQ(path->GetPointAt(3)->Position(), P(6, 0));

    // The last point takes the end handle along; all moves every point once.
    path->MoveSelectedPoints(0x10000, 0, false, true);
    EXPECT_EQ(path->GetPointAt(1)->Position(), P(1, 0));
    EXPECT_EQ(path->GetPointAt(3)->Position(), P(7, 0));
    EXPECT_EQ(path->GetEndHandle()->Position(), P(8, -1));
    EXPECT_EQ(path->GetStartHandle()->Position(), P(0, -1));
    EXPECT_EQ(path->GetPointAt(2)->mappedX, P(4, 1).x);  // mapped positions follow
}
