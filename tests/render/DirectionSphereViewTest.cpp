/*
 * Checks the sphere on which a user sets a direction: the mapping of points onto a trackball, the
 * drawn cap, the front and back radios, dragging and undo. The fixture builds the sphere from its
 * template under a view that records events, then feeds it scripted mouse paths and reads back the
 * direction, the notices and the pixels. Points are written v before h, except in Pixel, which
 * takes h first. A path given in the sphere's coordinates is turned into window points before the
 * drag, and a pixel is read only after the window has been updated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "components/DirectionViewFace.h"
#include "foundation/utilities/UISettings.h"
#include "framework/dialogitems/RGroupView.h"
#include "framework/dialogitems/RRadio.h"
#include "render/DirectionSphereView.h"
#include "render/RenderUnit.h"
#include "tests/framework/sliders/SliderTestSupport.h"

namespace framework_test {
namespace {

constexpr int16_t kSphereTemplate = 2630;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kFace = 0xC0C0C0;
constexpr uint32_t kBlack = 0x000000;
// Where the sphere lies in its window, so that local and window points differ.
constexpr LongPoint kOffset = {8, 12};

// Directions are written as doubles to keep the tables readable. They need not have length 1.
struct Direction {
    double x, y, z;
};

FixedVector3 FixedDirection(Direction d) {
    FixedVector3 v;
    v.Set(FixedFromDoubleUnchecked(d.x), FixedFromDoubleUnchecked(d.y),
          FixedFromDoubleUnchecked(d.z));
    return v;
}

Direction DoubleDirection(const FixedVector3& v) {
    // Fixed numbers have 16 bits after the point, so a raw 32768 is 0.5. A double holds each such
    // value exactly, which lets a tolerance of 0 ask for bit-for-bit equality.
    return {v.x.raw / 65536.0, v.y.raw / 65536.0, v.z.raw / 65536.0};
}

void ExpectNear(const FixedVector3& actual, Direction expected, double tolerance,
                const char* what) {
    const Direction a = DoubleDirection(actual);
    EXPECT_NEAR(a.x, expected.x, tolerance) << what;
    EXPECT_NEAR(a.y, expected.y, tolerance) << what;
    EXPECT_NEAR(a.z, expected.z, tolerance) << what;
}

// What the window shows at each read of the mouse: the corners of the cap under the mouse
// at (75, 75) and of the cap drawn for the press.
struct FeedbackSeen {
    int underMouse;
    int atPress;
};
// The mouse hook is a lambda without captures, so it reaches the reader it replaced, its records
// and the fixture through these variables.
void (*gReadMouse)(ShortPoint*) = nullptr;
std::vector<FeedbackSeen> gSeen;
class DirectionSphereTest;
DirectionSphereTest* gWatched = nullptr;

// The sphere template in a window under a view that notes the events reaching it, with the
// scripted mouse of the slider tests.
class DirectionSphereTest : public SliderTest {
public:
    // Notes what the window shows of the caps at (75, 75) and at the press, (50, 60).
    void SeeFeedback() {
        FixedVector3 atPress;
        sphere->DirectionAt({50, 60}, &atPress);
        FixedVector3 underMouse;
        sphere->DirectionAt({75, 75}, &underMouse);
        gSeen.push_back({BlackCorners(underMouse), BlackCorners(atPress)});
    }

protected:
    void SetUp() override {
        SliderTest::SetUp();
        InitRenderUnit();
        window = MakeNative(NativeWindowSpec::kDocument, {0, 0}, {200, 200});
        recorder = new TEventRecorder;
        RView::InitFromValues(recorder, nullptr, window, {0, 0}, {200, 200}, RView::kKeepLength,
                              RView::kKeepLength);
        RView* built =
            GetViewServer().CreateViews(nullptr, recorder, kSphereTemplate, kOffset, true);
        sphere = dynamic_cast<TDirectionSphereView*>(built);
        ASSERT_NE(sphere, nullptr);
        group = Find<RGroupView>(sphere, "SPCH");
        front = Find<RRadio>(sphere, "FRNT");
        back = Find<RRadio>(sphere, "BACK");
        window->Open();
        window->UpdateNow();
        // Building and opening may send events of their own, so counting starts from an empty
        // record.
        Clear();
    }

    void Clear() {
        // The two lists run in parallel, an event and its source at the same index, so they have
        // to be emptied together.
        recorder->events.clear();
        recorder->sources.clear();
    }
    // The direction changes the sphere told its superview of.
    int Notices() const {
        int count = 0;
        // Event 1600 counts only when it comes from the sphere, which keeps events of other views,
        // such as the radios, out of the number.
        for (size_t i = 0; i < recorder->events.size(); ++i)
            count += recorder->events[i] == 1600 && recorder->sources[i] == sphere ? 1 : 0;
        return count;
    }
    // A press and release at each point of the sphere in turn (local coordinates).
    void DragThrough(std::vector<LongPoint> points) {
        std::vector<ShortPoint> path;
        for (const LongPoint& p : points) path.push_back(At(sphere, p.h, p.v));
        Drag(sphere, path);
    }
    // A click in the middle of a radio, as the user turns it on.
    void Click(RRadio* radio) {
        Drag(radio, {At(radio, radio->GetSize().h / 2, radio->GetSize().v / 2)});
    }
    uint32_t Pixel(int h, int v) {
        // A changed direction may only have marked the view for drawing, so the window is brought
        // up to date before the pixel is read. Local (60, 25) is read at h = 60 + 12 = 72 and v =
        // 25 + 8 = 33.
        window->UpdateNow();
        return PixelAt(window, h + kOffset.h, v + kOffset.v);
    }
    // How many corners of the cap's outline for the direction are drawn in black.
    int BlackCorners(const FixedVector3& direction) {
        ShortPoint outline[TDirectionSphereView::kCapPointCount];
        sphere->GetCapOutline(direction, outline);
        int count = 0;
        // The last outline point repeats the first to close the shape, so it is left out. A cap
        // that is fully drawn gives 12, one that is gone gives 0.
        for (int i = 0; i < TDirectionSphereView::kCapPointCount - 1; ++i)
            count += Pixel(outline[i].h, outline[i].v) == kBlack ? 1 : 0;
        return count;
    }
    // The centre of the cap's outline for a direction, in local coordinates.
    LongPoint CapCentre(const FixedVector3& direction) {
        ShortPoint outline[TDirectionSphereView::kCapPointCount];
        sphere->GetCapOutline(direction, outline);
        int32_t h = 0, v = 0;
        for (int i = 0; i < TDirectionSphereView::kCapPointCount - 1; ++i) {
            h += outline[i].h;
            v += outline[i].v;
        }
        // The division drops the fraction, so a centre can be almost a pixel off. Tests compare it
        // with a tolerance of 1.
        return {v / (TDirectionSphereView::kCapPointCount - 1),
                h / (TDirectionSphereView::kCapPointCount - 1)};
    }

    TEventRecorder* recorder = nullptr;
    TDirectionSphereView* sphere = nullptr;
    RGroupView* group = nullptr;
    RRadio* front = nullptr;
    RRadio* back = nullptr;
};

TEST(TrackballTest, PointsMapOntoTheBallAndOffItIntoThePlane) {
    const FixedNumber radius = FixedFromDoubleUnchecked(10.0);
    // With radius 10, the point (3, 4) lies 5 from the centre, which gives x = 0.3, y = 0.4 and z
    // = the root of 1 - 0.25, or 0.866. The point (0, -30) lies outside, so it is shortened to
    // length 1 with z = 0.
    const struct {
        double x, y;
        Direction expected;
    } cases[] = {
        {0, 0, {0, 0, 1}},         {10, 0, {1, 0, 0}},  // the rim
        {0, -30, {0, -1, 0}},                           // beyond the rim: in the plane
        {6, 8, {0.6, 0.8, 0}},                          // on the rim, slanting
        {3, 4, {0.3, 0.4, 0.866}},                      // inside: the ball's height
    };
    FixedVector2 centre;
    // The centre is away from the origin, so a mapping that forgot to subtract it would fail.
    centre.Set(FixedFromDoubleUnchecked(50.0), FixedFromDoubleUnchecked(-20.0));
    for (const auto& c : cases) {
        FixedVector2 point;
        point.Set(FixedFromDoubleUnchecked(50.0 + c.x), FixedFromDoubleUnchecked(-20.0 + c.y));
        const FixedVector3 unit = TrackballVector(point, centre, radius);
        ExpectNear(unit, c.expected, 0.002, "trackball");
        // At the rim and beyond, z has to be exactly 0 and not a small rounding remainder.
        if (c.expected.z == 0) {
            EXPECT_EQ(unit.z.raw, 0) << c.x << ", " << c.y;
        }
    }
    // Both the offset and the radius are 0 here, so there is no length to divide by.
    const FixedVector3 none = TrackballVector(centre, centre, kFixedZero);
    EXPECT_EQ(none.x.raw | none.y.raw | none.z.raw, 0) << "a zero vector stays zero";
}

TEST_F(DirectionSphereTest, TheTemplateBuildsTheSphereOverItsRadios) {
    EXPECT_EQ(AsDirectionView(sphere), static_cast<TDirectionView*>(sphere));
    EXPECT_EQ(AsDirectionView(group), nullptr);
    // 144 high less the radios' 22, 120 wide: the smaller side makes the sphere.
    EXPECT_EQ(sphere->GetSphereRadius(), 60);
    // The trackball is smaller than the sphere's radius by the root of 2: 60 becomes about 42.4
    // pixels. The distances in the tests below are measured against this number.
    EXPECT_NEAR(sphere->GetTrackballRadius().raw / 65536.0, 60 / std::sqrt(2.0), 0.001);
    EXPECT_FALSE(sphere->ShowsBack());
    EXPECT_EQ(group->GetSelectedID(), TDirectionSphereView::kFrontIdentifier);
    ExpectNear(sphere->GetDirection(), {0, 0, 1}, 0, "a new sphere points up");
}

// Parameter +x points left, +y at the viewer (the back shows -y there), +z up.
TEST_F(DirectionSphereTest, TheCapSitsWhereTheDirectionPointsOnScreen) {
    // Lengths are taken to extremes because the cap depends on the direction alone. The square of
    // 30000 does not fit a fixed number, and the square of 0.001 rounds to 0, so plain fixed
    // arithmetic would fail on both. A zero vector has no direction and puts its cap in the
    // middle.
    const struct {
        Direction direction;
        LongPoint centre;  // v, h
    } cases[] = {
        {{0, 1, 0}, {60, 60}},
        {{0, -1, 0}, {60, 60}},
        {{1, 0, 0}, {60, 19}},
        {{-1, 0, 0}, {60, 101}},
        {{0, 0, 1}, {19, 60}},
        {{0, 0, -1}, {101, 60}},
        // Stored values need not be unit vectors.
        {{0, 0, 30000}, {19, 60}},
        {{-0.001, 0, 0}, {60, 101}},
        {{0, 0, 0}, {60, 60}},
    };
    for (const auto& c : cases) {
        const LongPoint centre = CapCentre(FixedDirection(c.direction));
        EXPECT_NEAR(centre.v, c.centre.v, 1) << c.direction.x << c.direction.y << c.direction.z;
        EXPECT_NEAR(centre.h, c.centre.h, 1) << c.direction.x << c.direction.y << c.direction.z;
    }
    // Facing the viewer the cap is a ring of about 11.5 degrees: 42.4 * sin 11.5 pixels.
    ShortPoint outline[TDirectionSphereView::kCapPointCount];
    sphere->GetCapOutline(FixedDirection({0, 1, 0}), outline);
    EXPECT_NEAR(outline[0].h - 60, 8, 1);
    // The outline is closed: point 12 is point 0 again, which the corner counts rely on.
    EXPECT_EQ(outline[0].h, outline[12].h);
    EXPECT_EQ(outline[0].v, outline[12].v);
}

TEST_F(DirectionSphereTest, TheSphereDrawsTheFaceTheDiscAndTheCap) {
    sphere->SetDirection(FixedDirection({0, 1, 0}), false);
    // Distances from the centre (60, 60) decide the colours. (20, 20) is about 56.6 away and
    // outside the disc of about 42.4, (60, 25) is 35 away and inside it, and (60, 101) falls on
    // the rim. (68, 60) is a corner of the cap's ring.
    const struct {
        int h, v;
        uint32_t colour;
        const char* what;
    } front[] = {
        {2, 2, kFace, "the face around the disc"},
        {20, 20, kFace, "the disc is round"},
        {60, 25, kWhite, "the disc"},
        {60, 60, kWhite, "the cap facing the viewer"},
        {68, 60, kBlack, "the cap's outline"},
        {60, 101, kBlack, "the disc's rim"},
    };
    for (const auto& c : front) EXPECT_EQ(Pixel(c.h, c.v), c.colour) << c.what;

    // Shown from the back the cap is painted in the face colour.
    sphere->SetDirection(FixedDirection({0, -1, 0}), true);
    EXPECT_EQ(Pixel(60, 60), kFace) << "the cap on the back";
    EXPECT_EQ(Pixel(60, 25), kWhite) << "the disc";
    EXPECT_EQ(Pixel(68, 60), kBlack) << "the cap's outline";
}

TEST_F(DirectionSphereTest, LoadingANegativeYShowsTheBackUntilTheUserTurnsIt) {
    sphere->SetDirection(FixedDirection({0.6, 0.8, 0}), true);
    EXPECT_FALSE(sphere->ShowsBack());
    sphere->SetDirection(FixedDirection({0, -0.6, 0.8}), false);
    EXPECT_FALSE(sphere->ShowsBack()) << "only a loaded parameter turns the sphere";
    // The same vector as before, now flagged as loaded, so the turn comes from the flag together
    // with the negative y.
    sphere->SetDirection(FixedDirection({0, -0.6, 0.8}), true);
    EXPECT_TRUE(sphere->ShowsBack());
    EXPECT_EQ(group->GetSelectedID(), TDirectionSphereView::kBackIdentifier);
    EXPECT_TRUE(back->IsOn());
    EXPECT_FALSE(front->IsOn());
    sphere->SetDirection(FixedDirection({0, 0.6, 0.8}), true);
    EXPECT_TRUE(sphere->ShowsBack()) << "a positive y keeps the back shown";
    ExpectNear(sphere->GetDirection(), {0, 0.6, 0.8}, 0.0001, "stored as given");
    EXPECT_EQ(Notices(), 0) << "setting from a parameter tells nobody";
}

TEST_F(DirectionSphereTest, TheRadiosTurnTheSphereAndNegateY) {
    sphere->SetDirection(FixedDirection({0.6, 0.8, 0}), false);
    Click(back);
    EXPECT_TRUE(back->IsOn());
    EXPECT_TRUE(sphere->ShowsBack());
    // Turning mirrors the direction in y and keeps x and z, so the cap stays at the same place on
    // the screen while its direction changes sides.
    ExpectNear(sphere->GetDirection(), {0.6, -0.8, 0}, 0.0001, "to the back");
    EXPECT_EQ(Notices(), 1);
    Click(back);
    EXPECT_EQ(Notices(), 1) << "the radio already on changes nothing";

    Clear();
    Click(front);
    EXPECT_FALSE(sphere->ShowsBack());
    ExpectNear(sphere->GetDirection(), {0.6, 0.8, 0}, 0.0001, "to the front");
    EXPECT_EQ(Notices(), 1);
}

TEST_F(DirectionSphereTest, ADragSetsTheDirectionUnderTheMouse) {
    // One pixel from the centre is 1 / 42.4, or about 0.024, which the tolerance of 0.03 allows
    // for. (75, 75) is 15 pixels off both ways: 15 / 42.4 = 0.3536, and y is the root of 1 - 2 *
    // 0.125 = 0.866. x and z are negative there because +x points left and +z up. 103 and 17 are
    // 43 pixels from the centre, just past the rim.
    const struct {
        std::vector<LongPoint> path;  // v, h
        bool onBack;
        Direction expected;
        double tolerance;
        const char* what;
    } cases[] = {
        {{{30, 30}, {60, 61}}, false, {0, 1, 0}, 0.03, "one pixel from the centre"},
        {{{30, 30}, {60, 61}}, true, {0, -1, 0}, 0.03, "one pixel from the centre, back"},
        {{{60, 60}, {60, 103}}, false, {-1, 0, 0}, 0.001, "just beyond the rim"},
        {{{60, 60}, {5, 60}}, false, {0, 0, 1}, 0.001, "above the disc"},
        {{{60, 60}, {60, -40}}, false, {1, 0, 0}, 0.001, "out of the view: pinned to it"},
        {{{60, 60}, {75, 75}}, false, {-0.3536, 0.866, -0.3536}, 0.002, "down and to the right"},
        {{{60, 17}}, false, {1, 0, 0}, 0.001, "a click just beyond the rim"},
    };
    for (const auto& c : cases) {
        // Starts each case from the same direction, which no case before it can have changed.
        sphere->SetDirection(FixedDirection({0, 0, 1}), false);
        Click(c.onBack ? back : front);
        // Turning the sphere with a radio sends a notice too. It is dropped here so that the
        // drag's single notice can be counted.
        Clear();
        DragThrough(c.path);
        ExpectNear(sphere->GetDirection(), c.expected, c.tolerance, c.what);
        if (c.expected.y == 0) {
            EXPECT_EQ(sphere->GetDirection().y.raw, 0) << c.what;
        }
        EXPECT_EQ(Notices(), 1) << c.what;
    }
}

TEST_F(DirectionSphereTest, TheExactCentreChangesNothing) {
    const FixedVector3 start = FixedDirection({0.6, 0, 0.8});
    sphere->SetDirection(start, false);
    DragThrough({{60, 60}, {60, 60}});
    ExpectNear(sphere->GetDirection(), {0.6, 0, 0.8}, 0.0001, "a click on the centre");
    // The point (40, 50) is 20 pixels up and 10 to the left: z = 20 / 42.4 = 0.4714, x = 10 / 42.4
    // = 0.2357, and y takes the rest, 0.8498. The centre gives no new direction, so this one
    // stays.
    DragThrough({{40, 50}, {60, 60}});
    ExpectNear(sphere->GetDirection(), {0.2357, 0.8498, 0.4714}, 0.002,
               "a drag that ends on the centre keeps the last point's direction");
}

TEST_F(DirectionSphereTest, TheFeedbackFollowsTheMouseAndStaysWhileItRests) {
    FixedVector3 underMouse;
    ASSERT_TRUE(sphere->DirectionAt({75, 75}, &underMouse));
    gWatched = this;
    // The scripted reader is kept and still called by the new hook, so the path goes on driving
    // the drag. The window is looked at before the next point is handed out, which means a read
    // shows the feedback for the points before it.
    gReadMouse = GetFoundationHooks().input.getMouseLocation;
    gSeen.clear();
    GetFoundationHooks().input.getMouseLocation = [](ShortPoint* point) {
        gWatched->SeeFeedback();
        gReadMouse(point);
    };
    DragThrough({{50, 60}, {50, 60}, {75, 75}, {75, 75}, {75, 75}});
    // The checks below index reads 1, 3 and 4, so a shorter record has to stop the test here. Read
    // 2 falls at the change between the two points and is left unchecked.
    ASSERT_GE(gSeen.size(), 5u);
    EXPECT_EQ(gSeen[1].atPress, 12) << "the press shows its cap at once";
    EXPECT_EQ(gSeen[1].underMouse, 0);
    for (size_t i = 3; i < 5; ++i) {
        EXPECT_EQ(gSeen[i].underMouse, 12) << "read " << i;
        EXPECT_EQ(gSeen[i].atPress, 0) << "read " << i << ": the earlier cap went";
    }
    // The release must store exactly what DirectionAt gave for that point, without further
    // rounding.
    ExpectNear(sphere->GetDirection(), DoubleDirection(underMouse), 0, "released there");
}

TEST_F(DirectionSphereTest, UndoAndRedoADrag) {
    const FixedVector3 before = FixedDirection({0.6, 0.8, 0});
    sphere->SetDirection(before, false);
    DragThrough({{60, 60}, {75, 75}});
    const FixedVector3 dragged = sphere->GetDirection();
    ExpectNear(dragged, {-0.3536, 0.866, -0.3536}, 0.002, "dragged");
    RCommandContext* context = sphere->GetCommandContext();
    RCommand* drag = context->GetLastCommand();
    ASSERT_NE(drag, nullptr);
    EXPECT_TRUE(drag->CanUndo());
    EXPECT_EQ(BlackCorners(dragged), 12);
    EXPECT_EQ(BlackCorners(before), 0) << "the old cap is gone";

    // Counting starts after the drag's own notice, so the undo makes 1 and the redo 2.
    Clear();
    context->UndoCommand(drag);
    ExpectNear(sphere->GetDirection(), {0.6, 0.8, 0}, 0.0001, "undone");
    EXPECT_EQ(Notices(), 1);
    EXPECT_EQ(BlackCorners(before), 12);
    EXPECT_EQ(BlackCorners(dragged), 0);
    context->RedoCommand(drag);
    // Redo brings back the dragged direction bit for bit, hence the tolerance of 0.
    ExpectNear(sphere->GetDirection(), DoubleDirection(dragged), 0, "redone");
    EXPECT_EQ(Notices(), 2);
    EXPECT_EQ(BlackCorners(dragged), 12);
}

TEST_F(DirectionSphereTest, ADragOutlivesItsSphere) {
    DragThrough({{60, 60}, {60, 103}});
    // The context is fetched while the sphere exists, since it can no longer be asked for it
    // afterwards. The context and the command in it live on after the view.
    RCommandContext* context = sphere->GetCommandContext();
    RCommand* drag = context->GetLastCommand();
    ASSERT_NE(drag, nullptr);
    // The sphere leaves its superview before it is deleted, so the recorder keeps no pointer to a
    // view that is gone.
    recorder->RemoveSubview(sphere);
    delete sphere;
    sphere = nullptr;
    context->UndoCommand(drag);
    context->RedoCommand(drag);
    SUCCEED() << "undo and redo of a gone sphere do nothing";
}

}  // namespace
}  // namespace framework_test
