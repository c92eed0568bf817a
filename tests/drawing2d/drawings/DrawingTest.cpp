/*
 * Checks what a TDrawing tells the code around it: which watchers hear of its end, what the
 * selection queries answer, what DrawExcept sends to a port and how a point mapper spreads over
 * the shapes. The watcher tests write into the shared list gCalls through their callbacks, and the
 * fixture empties it before each test. The other tests start from Sample and address its shapes by
 * their place under the root, counted from 1: text, group, closed path, open path.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drawing2d/drawings/DrawingWatchers.h"
#include "drawing2d/drawings/TDrawing.h"
#include "drawing2d/shapes/PathPoint.h"
#include "drawing2d/shapes/T2DGroup.h"
#include "drawing2d/shapes/T2DPath.h"
#include "drawing2d/texts/T2DText.h"
#include "tests/support/drawing2d/GlyphTestServices.h"
#include "tests/support/drawing2d/RecordingTestPort.h"
#include "tests/support/drawing2d/ShapeTestSupport.h"

using test_support::P;
using test_support::Polyline;
using test_support::RecordingTestPort;

namespace {

std::vector<std::string> gCalls;

// The owner doubles as the label: the tests register character arrays as owners, and the cast back
// to text holds only for those.
void Note(TDrawing*, void* owner) {
    gCalls.push_back(static_cast<const char*>(owner));
}

// Leaves a different trace from Note, so a test can tell which of two callbacks registered for the
// same owner was run.
void NoteAgain(TDrawing*, void* owner) {
    gCalls.push_back(std::string(static_cast<const char*>(owner)) + " again");
}

// Writable arrays, because an owner is passed as a plain void* and a string literal would not
// convert to that.
char kFirst[] = "first";
char kSecond[] = "second";
char kThird[] = "third";

class Drawing : public ::testing::Test {
protected:
    void SetUp() override { gCalls.clear(); }

    // A text, a plain group holding a path, a closed path and an open path.
    static std::unique_ptr<TDrawing> Sample() {
        auto drawing = std::make_unique<TDrawing>();
        drawing->BeginDrawing(TDrawingHeader());
        drawing->BeginText(TShapeAttributes(), TTextBox());
        drawing->BeginFontRun(TTextStyle(), TPaintStyle());
        drawing->BeginGlyph(TGlyphRecord());
        drawing->EndGlyph();
        drawing->EndFontRun();
        drawing->EndText();
        drawing->EndDrawing();
        // The text built by the calls above is already child 1, so the shapes added by hand follow
        // as 2, 3 and 4.
        T2DGroup* root = drawing->GetRoot();
        auto* group = new T2DGroup;
        group->AddShape(Polyline({P(0, 0), P(1, 0)}).release());
        root->AddShape(group);
        // Ends on its own start point and is therefore closed; the next one ends elsewhere and
        // stays open.
        root->AddShape(Polyline({P(0, 0), P(1, 0), P(1, 1), P(0, 0)}).release());
        root->AddShape(Polyline({P(5, 0), P(6, 0), P(6, 1)}).release());
        return drawing;
    }
    // The cast is unchecked and relies on Sample having added the open path fourth.
    static T2DPath* OpenPath(TDrawing& d) { return static_cast<T2DPath*>(d.GetRoot()->ChildAt(4)); }

    test_support::SquareGlyphServices services;
    CatchFrame frame;
};

TEST_F(Drawing, WatchersAreToldInReverseOrderOnceEach) {
    auto drawing = std::make_unique<TDrawing>();
    RegisterDrawingWatcher(drawing.get(), kFirst, NoteAgain);
    RegisterDrawingWatcher(drawing.get(), kSecond, Note);
    RegisterDrawingWatcher(drawing.get(), kFirst, Note);  // replaces the first record
    TDrawing other;
    RegisterDrawingWatcher(&other, kThird, Note);
    drawing.reset();
    // Replacing the record of first also made it the newest, so it is told before second. The
    // plain label shows that the old callback is gone, and the absence of third that the walk
    // keeps to the records of the dying drawing.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"first", "second"}));
    // Taken back while the other drawing still lives, so its destructor finds no record to call.
    UnregisterDrawingWatcher(&other, kThird);
}

TEST_F(Drawing, ACallbackMayRemoveItselfAndOthers) {
    static TDrawing* dying = nullptr;
    auto drawing = std::make_unique<TDrawing>();
    dying = drawing.get();
    RegisterDrawingWatcher(dying, kFirst, Note);
    RegisterDrawingWatcher(dying, kSecond, Note);
    // Registered last and so called first. It changes the records while the walk is under way: its
    // own goes, and so does that of second, whose turn has not come yet. The walk must still reach
    // first.
    RegisterDrawingWatcher(dying, kThird, [](TDrawing* d, void* owner) {
        Note(d, owner);
        UnregisterDrawingWatcher(d, owner);
        UnregisterDrawingWatcher(d, kSecond);
        // Registered during the walk: dropped without a call.
        RegisterDrawingWatcher(d, kSecond, NoteAgain);
    });
    drawing.reset();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"third", "first"}));
    // Nothing of the destroyed drawing is left to call.
    NotifyDrawingWatchers(dying);
    EXPECT_EQ(gCalls.size(), 2u);
}

TEST_F(Drawing, SelectedTextAnswersForTheOneSelectedShape) {
    auto drawing = Sample();
    bool usable = false;
    EXPECT_EQ(drawing->GetSelectedText(usable), nullptr);
    EXPECT_TRUE(usable);
    struct Case {
        int32_t child;
        bool found, usable;
    };
    // A null result has two meanings, which usable tells apart: a selected group gives no text but
    // stays usable, while the closed path with its points selected does not.
    for (const Case& c : {Case{1, true, true}, Case{2, false, true}, Case{3, false, false}}) {
        // Without this the shape of the case before would stay selected and the query would see
        // two.
        drawing->SetSelected(false, nullptr);
        drawing->GetRoot()->ChildAt(c.child)->SetSelected(true, c.child == 3, nullptr);
        if (c.child == 3)
            static_cast<T2DPath*>(drawing->GetRoot()->ChildAt(3))->SelectAllPoints(true, true);
        T2DShape* text = drawing->GetSelectedText(usable);
        EXPECT_EQ(text, c.found ? drawing->GetRoot()->ChildAt(1) : nullptr) << c.child;
        EXPECT_EQ(usable, c.usable) << c.child;
    }
    // Still works on the selection left by the last case.
    EXPECT_EQ(drawing->FindSelectedPath(true), drawing->GetRoot()->ChildAt(3));
    drawing->SetSelected(false, nullptr);
    drawing->GetRoot()->ChildAt(2)->SetSelected(true, false, nullptr);
    EXPECT_EQ(drawing->FindSelectedGroup(), drawing->GetRoot()->ChildAt(2));
    EXPECT_EQ(drawing->FindSelectedText(), nullptr);
    drawing->GetRoot()->ChildAt(1)->SetSelected(true, false, nullptr);
    EXPECT_EQ(drawing->GetSelectedText(usable), nullptr);  // two selected
    EXPECT_FALSE(usable);
}

TEST_F(Drawing, TheSelectedEndOfTheOneOpenPath) {
    auto drawing = Sample();
    T2DPath* open = OpenPath(*drawing);
    // Neither of the two possible answers, so a call that failed to write atEnd would show.
    uint8_t atEnd = 9;
    EXPECT_EQ(drawing->GetSelectedOpenPathEnd(atEnd), nullptr);
    open->GetLastPoint()->selected = 1;
    EXPECT_EQ(drawing->GetSelectedOpenPathEnd(atEnd), open);
    EXPECT_EQ(atEnd, 1);
    open->GetLastPoint()->selected = 0;
    open->GetFirstPoint()->selected = 1;
    EXPECT_EQ(drawing->GetSelectedOpenPathEnd(atEnd), open);
    EXPECT_EQ(atEnd, 0);
    // The open path's first point is still selected; a selected point on a second path is enough
    // to make the answer null.
    static_cast<T2DPath*>(drawing->GetRoot()->ChildAt(3))->GetFirstPoint()->selected = 1;
    EXPECT_EQ(drawing->GetSelectedOpenPathEnd(atEnd), nullptr);
}

TEST_F(Drawing, DrawExceptLeavesOutTheListedChildren) {
    auto drawing = Sample();
    RecordingTestPort all, emptyList;
    drawing->GetRoot()->DrawMapped(all);
    PointerList none;
    drawing->DrawExcept(emptyList, &none, false);
    EXPECT_EQ(emptyList.calls, all.calls);

    PointerList excluded;
    excluded.Append(drawing->GetRoot()->ChildAt(1));
    excluded.Append(drawing->GetRoot()->ChildAt(2));
    RecordingTestPort port;
    drawing->DrawExcept(port, &excluded, false);
    // The BeginGroup and EndGroup that remain are the root's own. Inside are three lines for the
    // closed path and two for the open one.
    EXPECT_EQ(port.Names(),
              "BeginGroup BeginPath LineTo LineTo LineTo EndPath BeginPath LineTo "
              "LineTo EndPath EndGroup");

    RecordingTestPort nothing;
    TDrawing().DrawExcept(nothing, nullptr, true);
    EXPECT_TRUE(nothing.calls.empty());
}

TEST_F(Drawing, ThePointMapperReachesEveryShape) {
    // The mapping itself is not checked here, just that the pointer to this object arrives at the
    // points.
    struct Shift : TPointMapper {
        void MapToView(const FixedVector3& p, FixedVector2& view) override {
            view.Set(p.x, p.y + 1);
        }
        void MapFromView(const FixedVector2& v, FixedVector3&, FixedVector2& d) override { d = v; }
    } mapper;
    auto drawing = Sample();
    drawing->SetPointMapper(&mapper);
    int32_t points = 0, mapped = 0;
    // The callback is handed a void pointer and captures nothing, so the counters and the expected
    // mapper travel in this struct.
    struct Count {
        int32_t* points;
        int32_t* mapped;
        TPointMapper* mapper;
    } count{&points, &mapped, &mapper};
    drawing->ForEachPoint(
        [](PathPoint* point, void* data) {
            auto* c = static_cast<Count*>(data);
            ++*c->points;
            if (point->mapper == c->mapper) ++*c->mapped;
        },
        &count);
    // Keeps the next check from passing on a walk that met no points.
    EXPECT_GT(points, 10);
    EXPECT_EQ(mapped, points);
    // A copy keeps the mapper field, its shapes start without it.
    std::unique_ptr<TDrawing> copy(drawing->Clone());
    EXPECT_EQ(copy->GetPointMapper(), &mapper);
    EXPECT_EQ(copy->GetShape(1)->GetPointMapper(), nullptr);
    EXPECT_EQ(copy->CountSegments(), drawing->CountSegments());
    // Deleting the list does not delete the shapes it points to, so the loop below pops and
    // deletes them until PopLast returns null.
    std::unique_ptr<PointerList> outlines = drawing->CollectOutlines();
    EXPECT_EQ(outlines->Count(), 4);
    while (auto* shape = static_cast<T2DShape*>(outlines->PopLast())) delete shape;
}

}  // namespace
