/*
 * Groups of shapes are put through membership, bounds, drawing, hit testing, selection, copying
 * and yielding to other threads. The helpers build small closed boxes and hand them to a group,
 * which then holds them as children counted from 1. Drawing is judged by the calls that a
 * recording port collects, and hits by clicks through a port whose vertical axis runs downwards
 * from 100. In the last test a port advances the test clock itself, so the moments at which
 * drawing yields are exact.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/drawing2d/DeviceTestPort.h"
#include "tests/support/drawing2d/ShapeTestSupport.h"
#include "tests/support/foundation/FailureTestHelpers.h"
#include "tests/support/foundation/ThreadTestSupport.h"

using test_support::Clicks;
using test_support::DeviceTestPort;
using test_support::P;
using test_support::Polyline;
using test_support::RecordingTestPort;

namespace {

constexpr int32_t kOne = 0x10000;

// Doubles x in the view; the depth goes onto y.
class StretchMapper : public TPointMapper {
public:
    // Doubling x makes a mapped position differ from the original one, so a test can tell whether
    // a point went through the mapper: x 3 comes out as 6.
    void MapToView(const FixedVector3& p, FixedVector2& view) override {
        view.Set(2 * p.x, p.y + p.z);
    }
    // The depth can't be told apart from y once they are summed, so the inverse gets depth 0 and
    // its y still contains whatever depth was added.
    void MapFromView(const FixedVector2& view, FixedVector3& inverse,
                     FixedVector2& drawing) override {
        inverse.Set(view.x / 2, view.y, 0);
        drawing.Set(view.x / 2, view.y);
    }
};

// The last point repeats the first exactly, which is what makes the path closed; four corners
// therefore give four line segments.
std::unique_ptr<T2DPath> Box(double x0, double y0, double x1, double y1) {
    return Polyline({P(x0, y0), P(x1, y0), P(x1, y1), P(x0, y1), P(x0, y0)});
}

// A group of the given type holding the shapes, in order.
std::unique_ptr<T2DGroup> GroupOf(int32_t type, std::initializer_list<T2DShape*> shapes) {
    // The pointers come from released unique pointers, so the group takes over the shapes. The
    // type is set before the first child goes in.
    auto group = std::make_unique<T2DGroup>();
    TShapeAttributes attributes;
    attributes.type = type;
    group->SetAttributes(attributes);
    for (T2DShape* shape : shapes) group->AddShape(shape);
    return group;
}

// Reads each child's first x in whole units, so paths starting at x 1, 2 and 3 give "123". The
// cast is unchecked: call it only on groups whose children are all paths.
std::string Order(const T2DGroup& group) {
    std::string order;
    for (int32_t i = 1; i <= group.CountChildren(); ++i)
        order += std::to_string(static_cast<T2DPath*>(group.ChildAt(i))->GetFirstPoint()->x >> 16);
    return order;
}

}  // namespace

TEST(Group, Membership) {
    StretchMapper mapper;
    T2DGroup group;
    // The mapper and depth are set before any child is added, so that adding has to pass them on
    // to the newcomer.
    group.SetPointMapper(&mapper, 3 * kOne);
    T2DPath* one = Polyline({P(1, 0), P(1, 1)}).release();
    T2DPath* two = Polyline({P(2, 0), P(2, 1)}).release();
    T2DPath* three = Polyline({P(3, 0), P(3, 1)}).release();
    group.AddShape(two);
    group.InsertShapeAtFront(one);
    // With one put in front, two is at position 2, so three lands behind it at the end.
    group.InsertShapeAfter(2, three);
    EXPECT_EQ(Order(group), "123");
    EXPECT_EQ(three->GetParent(), &group);
    // The new child's points are mapped at the group's depth.
    EXPECT_EQ(three->GetPointMapper(), &mapper);
    EXPECT_EQ(three->GetFirstPoint()->z, 3 * kOne);
    // The path was built at x 3 without a mapper; joining the group mapped its points anew, giving
    // 2 * 3 = 6.
    EXPECT_EQ(three->GetFirstPoint()->mappedX, 6 * kOne);

    // None of the three failing calls may change the group: a shape that isn't a child can be
    // neither removed nor replaced, and a null replacement is refused. The stranger stays with its
    // unique pointer.
    auto stranger = Polyline({P(9, 9)});
    EXPECT_EQ(RaisedCode([&] { group.RemoveShape(stranger.get()); }), kFailDrawingOrder);
    EXPECT_EQ(RaisedCode([&] { group.ReplaceShape(stranger.get(), one); }), kFailDrawingOrder);
    EXPECT_EQ(RaisedCode([&] { group.ReplaceShape(one, nullptr); }), kFailDrawingOrder);
    EXPECT_EQ(Order(group), "123");

    group.RemoveShape(two);
    EXPECT_EQ(two->GetParent(), nullptr);
    // The first argument is the child that leaves, the second the one that takes its place. Shape
    // two has no parent at this point, having just been removed, and goes in ahead of three.
    group.ReplaceShape(one, two);
    EXPECT_EQ(Order(group), "23");
    EXPECT_EQ(one->GetParent(), nullptr);
    EXPECT_EQ(two->GetParent(), &group);
    // A child that was replaced belongs to the caller again, so it is deleted here, while two and
    // three stay with the group.
    delete one;
}

TEST(Group, Bounds) {
    auto empty = GroupOf(0, {});
    EXPECT_EQ(empty->GetBounds(), ShapeRect::Empty());
    // The empty rectangle is inverted, with a minimum of 32767.0 and a maximum of -32767.0, so
    // taking the smaller and larger of it and a real coordinate gives that coordinate.
    EXPECT_EQ(ShapeRect::Empty().minX, static_cast<int32_t>(0x7FFF0000));
    EXPECT_EQ(ShapeRect::Empty().maxX, static_cast<int32_t>(0x80010000));

    auto plain = GroupOf(0, {Box(0, 0, 2, 2).release(), Box(5, -1, 6, 1).release()});
    // The fields run minX, maxX, minY, maxY. The boxes together span x 0 to 6 and y -1 to 2.
    EXPECT_EQ(plain->GetBounds(), (ShapeRect{0, 6 * kOne, -kOne, 2 * kOne}));
    // In a group of type 2 the first child alone sets the bounds: the same second box no longer
    // widens them.
    auto clip = GroupOf(2, {Box(0, 0, 2, 2).release(), Box(5, -1, 6, 1).release()});
    EXPECT_EQ(clip->GetBounds(), (ShapeRect{0, 2 * kOne, 0, 2 * kOne}));
    EXPECT_TRUE(clip->HitsBounds(P(2, 0)));  // edges included
    // One raw unit, 1/65536, past the right edge is already outside.
    EXPECT_FALSE(clip->HitsBounds({2 * kOne + 1, 0}));
}

TEST(Group, Drawing) {
    RecordingTestPort port;
    auto empty = GroupOf(0, {});
    // Without children these two ways of drawing make no port calls at all, whereas the
    // transformed one still brackets the empty group.
    empty->Draw(port);
    empty->DrawMapped(port);
    EXPECT_EQ(port.Names(), "");
    empty->DrawTransformed(port, ShapeDrawContext());
    EXPECT_EQ(port.Names(), "BeginGroup EndGroup");

    auto nested =
        GroupOf(1, {Box(0, 0, 1, 1).release(), GroupOf(0, {Box(2, 2, 3, 3).release()}).release()});
    // The unary plus turns each lambda into a plain function pointer; without it the three would
    // have different types and could not share one braced list.
    for (auto draw :
         {+[](T2DShape&s, TDrawingPort&p) { s.Draw(p); },
          +[](T2DShape&s, TDrawingPort&p) { s.DrawMapped(p); },
          +[](T2DShape&s, TDrawingPort&p) { s.DrawTransformed(p, ShapeDrawContext()); }}) {
        port.Clear();
        draw(*nested, port);
        EXPECT_EQ(port.Names(),
                  "BeginGroup BeginPath LineTo LineTo LineTo LineTo EndPath "
                  "BeginGroup BeginPath LineTo LineTo LineTo LineTo EndPath EndGroup EndGroup");
        EXPECT_EQ(port.calls[0].value, 1);  // the group's type
        EXPECT_TRUE(port.Faults().empty());
    }
    port.Clear();
    // The outer group's own bracket is left out, so the calls start with the first box's path, and
    // the final EndGroup is the nested group's.
    nested->DrawChildren(port);
    EXPECT_EQ(port.calls.front().name, "BeginPath");
    EXPECT_EQ(port.calls.back().name, "EndGroup");
}

TEST(Group, HitsOnTheBoundsAndTheirCorners) {
    auto group = GroupOf(0, {Box(10, 10, 20, 20).release()});
    DeviceTestPort port(1.0, 0, 100);  // device (x, 100 - y)
    struct Case {
        int16_t h, v;
        int32_t flags;
        int16_t part;
        int32_t first, second;
    };
    // Flag 16 looks for the inside of the bounds and 32 for their corners. Device (12, 92) is (12,
    // 8) in the drawing, 2 pixels from corner (10, 10) both ways, while 3 pixels at (13, 90) is
    // too far. The last two clicks lie at (18, 22) and (22, 22), around the maximum corner,
    // reported as 1, 1.
    const Case cases[] = {
        {10, 90, 16, kHitGroupInside, 0, 0},  // on the edge
        {9, 90, 16, 0, 0, 0},
        {12, 92, 32, kHitGroupCorner, 0, 0},  // 2 pixels from the minimum corner
        {13, 90, 32, 0, 0, 0},
        {18, 78, 32, kHitGroupCorner, 1, 1},
        {22, 78, 32, kHitGroupCorner, 1, 1},
    };
    for (const Case& c : cases) {
        ShapeHitRecord record(c.h, c.v, port, nullptr);
        ShapeHit hit;
        EXPECT_EQ(group->HitTest(port, record, false, c.flags, hit), c.part != 0)
            << c.h << "," << c.v;
        EXPECT_EQ(hit.part, c.part) << c.h << "," << c.v;
        EXPECT_EQ(hit.first, c.first) << c.h << "," << c.v;
        EXPECT_EQ(hit.second, c.second) << c.h << "," << c.v;
    }
}

TEST(Group, DeepHitTakesTheSmallestShape) {
    // Three boxes under the click: 10 wide, 4 wide, and another 4 wide.
    T2DPath* large = Box(0, 0, 10, 10).release();
    T2DPath* small = Box(3, 3, 7, 5).release();
    T2DPath* tie = Box(3, 2, 7, 6).release();
    auto group = GroupOf(0, {large, small, tie});
    DeviceTestPort port(1.0, 0, 100);
    // Device (5, 96) is (5, 4) in the drawing, inside all three boxes: small measures 4 by 2, tie
    // 4 by 4 and large 10 by 10.
    ShapeHitRecord record(5, 96, port, nullptr);
    ShapeHit hit;
    // With the third argument true the hit names the path that was found and its fill, not the
    // group around it.
    ASSERT_TRUE(group->HitTest(port, record, true, kHitFill, hit));
    EXPECT_EQ(hit.shape, small);
    EXPECT_EQ(hit.part, kHitFill);
}

TEST(Group, MatchingAndSelection) {
    T2DPath* loose = Box(0, 0, 1, 1).release();
    T2DPath* inner = Box(2, 2, 3, 3).release();
    T2DGroup* compound = GroupOf(1, {inner}).release();
    auto root = GroupOf(0, {loose, compound});
    loose->GetFirstPoint()->selected = 1;  // partly selected, not selected as a path
    compound->Select(kHitGroupInside, ShapeHit{}, nullptr, Clicks(false, false).bytes);
    EXPECT_TRUE(compound->IsSelected());

    struct Case {
        const char* name;
        ShapeMatch match;
        int32_t count;
    };
    // Without descend the selected compound counts as one item. With it the search goes on to
    // inner, and loose joins in when all shapes or partly selected ones are asked for. No group
    // counts under groupsOnly, since the one below the root has type 1.
    const Case cases[] = {
        {"paths selected", {}, 1},       // the compound path as a group
        {"descend", {.descend = 1}, 1},  // inner, through its selected group
        {"all", {.descend = 1, .all = 1}, 2},
        {"partly selected", {.descend = 1, .partlySelected = 1}, 2},
        {"groups only", {.descend = 1, .all = 1, .groupsOnly = 1}, 0},
        {"compound paths", {.compoundOnly = 1}, 1},
    };
    for (const Case& c : cases) {
        // Counting and collecting take the same match and have to agree in each case.
        EXPECT_EQ(root->CountMatching(true, c.match), c.count) << c.name;
        PointerList list;
        root->CollectMatching(true, c.match, &list);
        EXPECT_EQ(list.Count(), c.count) << c.name;
    }
    PointerList texts;
    root->CollectMatching(true, {.descend = 1, .all = 1, .texts = 1}, &texts);
    EXPECT_EQ(texts.Count(), 0) << "paths are never texts";

    // The first flag makes this a toggling click, which deselects the group that the plain click
    // above selected.
    compound->Select(kHitGroupInside, ShapeHit{}, nullptr, Clicks(true, false).bytes);
    EXPECT_FALSE(compound->IsSelected());
    // The third argument names a shape to pass over: loose gets selected while compound stays as
    // it was.
    root->SetSelected(true, true, compound);
    EXPECT_TRUE(loose->IsSelected());
    EXPECT_FALSE(compound->IsSelected());
}

TEST(Group, OutlineCopiesAndClones) {
    StretchMapper mapper;
    auto root =
        GroupOf(0, {Box(0, 0, 1, 1).release(), GroupOf(1, {Box(2, 2, 3, 3).release()}).release()});
    root->SetPointMapper(&mapper, kOne);
    PointerList copies;
    root->CollectOutlineCopies(&copies);
    ASSERT_EQ(copies.Count(), 2);
    EXPECT_EQ(static_cast<T2DShape*>(copies.At(1))->GetKind(), T2DShape::kPathKind);
    EXPECT_EQ(static_cast<T2DShape*>(copies.At(2))->GetKind(), T2DShape::kGroupKind);
    // The copies are the caller's to delete; the list only held pointers to them, counted from 1.
    for (int32_t i = 1; i <= 2; ++i) delete static_cast<T2DShape*>(copies.At(i));

    std::unique_ptr<T2DShape> clone(root->Clone());
    auto* copy = static_cast<T2DGroup*>(clone.get());
    EXPECT_EQ(copy->GetPointMapper(), &mapper);
    // The children were added while the copy had no mapper yet.
    auto* path = static_cast<T2DPath*>(copy->ChildAt(1));
    EXPECT_EQ(path->GetPointMapper(), nullptr);
    EXPECT_EQ(path->GetFirstPoint()->z, 0);
    // With no mapper the mapped position is simply the position itself.
    EXPECT_EQ(path->GetFirstPoint()->mappedX, path->GetFirstPoint()->x);
    EXPECT_EQ(static_cast<T2DGroup*>(copy->ChildAt(2))->GetAttributes().type, 1);
    // Leaves are counted through nested groups: the box in the root and the one in the inner
    // group. An index past the last leaf gives null.
    EXPECT_EQ(copy->CountLeaves(), 2);
    EXPECT_EQ(copy->GetLeaf(3), nullptr);
}

namespace {

// Each path drawn takes a tick of the test clock.
class TickingPort : public TDrawingPort {
public:
    // The log is kept by reference, so it has to outlive the port.
    explicit TickingPort(std::string& log) : log_(log) {}
    void BeginPath(const FixedVector2&, const TPaintStyle&) override {
        // The clock moves here by one tick per path, so ticks and drawn paths are the same number.
        ++gTestTick;
        log_ += 'p';
    }

private:
    std::string& log_;
};

class GroupYield : public CoThreadTest {};

}  // namespace

TEST_F(GroupYield, DrawingLetsOtherThreadsRunEveryFifteenTicks) {
    SetTimeSlice(1000);
    auto group = std::make_unique<T2DGroup>();
    for (int32_t i = 0; i < 40; ++i) group->AddShape(Polyline({P(i, 0), P(i, 1)}).release());
    std::string log;
    bool drawing = true;
    // Both workers capture the test's locals by reference and share the flag, whose clearing after
    // the last path ends the second worker's loop.
    Spawn([&](int32_t) {
        TickingPort port(log);
        group->DrawMapped(port);
        drawing = false;
    });
    Spawn([&](int32_t) {
        while (drawing) log += 'B', YieldCoThreads(0);
    });
    LetWorkersRun();
    // The first yield comes before the first child; then one every 15 ticks.
    const std::string fifteen(15, 'p');
    // The 40 paths split into 15, 15 and 10. The drawing finishes before a third batch is full,
    // and the flag is down by the time the other worker resumes, so no B follows.
    EXPECT_EQ(log, "B" + fifteen + "B" + fifteen + "B" + std::string(10, 'p'));
}
