/*
 * Works out where a window goes when it is anchored to another window, the document area or the
 * main screen, and moves it there. AnchorWindow measures the window and gathers the frames of the
 * others. ComputeAnchoredPosition then works on those numbers alone, either placing the window
 * beside its reference or handing a corner position to StackInside, which looks for a free place.
 */
#include "framework/workspaces/WorkspaceAnchoring.h"

#include "framework/windows/RWindow.h"
#include "framework/windows/WindowIterator.h"
#include "platform/toolbox/ScreenGeometry.h"

namespace WorkspaceAnchoring {

namespace {

int16_t Sum(int32_t a, int32_t b) {
    return WrapShort(a + b);
}

ShortRect RectAt(ShortPoint position, ShortPoint size) {
    return ShortRect{position.v, position.h, Sum(position.v, size.v), Sum(position.h, size.h)};
}

}  // namespace

// Codes that share a corner start at the same point; their direction matters only in the stacking
// that follows. With a right edge at 1024, a window 200 wide starts at h 824 for codes 1 and 2.
ShortPoint PlaceInsideCorner(ShortPoint size, const ShortRect& r, int16_t code,
                             ShortPoint position) {
    switch (code) {
        case 1:
        case 2:
            return ShortPoint{Sum(r.right, -size.h), r.top};
        case 3:
        case 4:
            return ShortPoint{Sum(r.right, -size.h), Sum(r.bottom, -size.v)};
        case 5:
        case 6:
            return ShortPoint{r.left, Sum(r.bottom, -size.v)};
        case 7:
        case 8:
            return ShortPoint{r.left, r.top};
        default:
            return position;
    }
}

// The result shares an edge with r: above it for codes 1 and 8, to the right for 2 and 3, below
// for 4 and 5, to the left for 6 and 7.
ShortPoint PlaceAdjacent(ShortPoint size, const ShortRect& r, int16_t code, ShortPoint position) {
    switch (code) {
        case 1:
            return ShortPoint{Sum(r.right, -size.h), Sum(r.top, -size.v)};
        case 2:
            return ShortPoint{r.right, r.top};
        case 3:
            return ShortPoint{r.right, Sum(r.bottom, -size.v)};
        case 4:
            return ShortPoint{Sum(r.right, -size.h), r.bottom};
        case 5:
            return ShortPoint{r.left, r.bottom};
        case 6:
            return ShortPoint{Sum(r.left, -size.h), Sum(r.bottom, -size.v)};
        case 7:
            return ShortPoint{Sum(r.left, -size.h), r.top};
        case 8:
            return ShortPoint{r.left, Sum(r.top, -size.v)};
        default:
            return position;
    }
}

// Translates a stacking direction into a side for PlaceAdjacent: code 1, leftwards along the top,
// becomes 7, left of the window with the tops level.
int16_t StackingCode(int16_t code) {
    static constexpr int16_t kStacking[] = {0, 7, 4, 1, 6, 3, 8, 5, 2};
    return code >= 1 && code <= 8 ? kStacking[code] : 0;
}

// For codes 1 and 8 the next row starts at the bottom of r: with r.bottom at 50, a v of 0 becomes
// 50, while a v of 50 or more stays.
bool PushPastRect(ShortPoint size, const ShortRect& r, int16_t code, ShortPoint* p) {
    switch (code) {
        case 1:
        case 8:
            if (p->v >= r.bottom) return false;
            p->v = r.bottom;
            return true;
        case 2:
        case 3:
            if (p->h <= Sum(r.left, -size.h)) return false;
            p->h = Sum(r.left, -size.h);
            return true;
        case 4:
        case 5:
            if (p->v <= Sum(r.bottom, -size.v)) return false;
            p->v = Sum(r.top, -size.v);
            return true;
        case 6:
        case 7:
            if (p->h >= r.right) return false;
            p->h = r.right;
            return true;
        default:
            return false;
    }
}

namespace {

// Stacks the position inside the area past every window it touches. Each round either
// stops or moves past a window, so the rounds are bounded by a generous multiple of the
// windows; a layout that keeps cycling ends where it is.
ShortPoint StackInside(int16_t code, ShortPoint size, ShortPoint p,
                       const std::vector<Obstacle>& windows, const ShortRect& area) {
    const int16_t stacking = StackingCode(code);
    ShortPoint accepted = p;
    const size_t rounds = 4 * (windows.size() + 1);
    for (size_t round = 0; round < rounds; ++round) {
        ShortRect inner = RectAt(p, size);
        inner.Inset(ShortPoint{1, 1});
        if (!area.ContainsRect(inner)) {
            // The row or column is full, so this returns to the last round's start and steps past
            // one window. With code 8, an area 300 wide and a {50, 200} window in its corner, a
            // second of that size tries h 200, overruns and ends at {50, 0}.
            p = accepted;
            for (const Obstacle& window : windows)
                if (PushPastRect(size, window.frame, code, &p)) break;
        }
        accepted = p;
        bool touched = false;
        for (const Obstacle& window : windows) {
            // Rebuilt for each window because p may just have moved; landing on an earlier window
            // is caught by the next round. Without the inset, frames that merely share an edge
            // could count as touching.
            ShortRect q = RectAt(p, size);
            q.Inset(ShortPoint{1, 1});
            if (!q.Touches(window.frame)) continue;
            p = PlaceAdjacent(size, window.frame, stacking, p);
            touched = true;
        }
        if (!touched) break;
    }
    return p;
}

}  // namespace

ShortPoint ComputeAnchoredPosition(int16_t code, int32_t reference, ShortPoint size,
                                   ShortPoint position, const std::vector<Obstacle>& windows,
                                   const ShortRect& documentArea, const ShortRect& screen) {
    ShortPoint p = position;
    const auto referenceID = static_cast<uint16_t>(reference);
    // When several windows match, the last in the list wins. Identifiers compare by their low 16
    // bits, and without a match the position stays as it was.
    for (const Obstacle& window : windows)
        if (static_cast<uint16_t>(window.templateID) == referenceID && reference != kDocumentArea &&
            reference != kScreen)
            p = PlaceAdjacent(size, window.frame, code, p);
    if (reference == kDocumentArea || reference == kScreen) {
        const ShortRect& area = reference == kDocumentArea ? documentArea : screen;
        p = StackInside(code, size, PlaceInsideCorner(size, area, code, p), windows, area);
    }
    return p;
}

void AnchorWindow(int16_t code, int32_t reference, RWindow* window) {
    if (window->GetNativeWindow() == nullptr) window->CreateNativeWindow();
    ShortRect frame;
    window->GetFrameInScreen16(&frame);
    const ShortPoint size{WrapShort(frame.right - frame.left), WrapShort(frame.bottom - frame.top)};
    const LongPoint location = window->GetLocation();
    // The computed place is the frame's corner, but SetLocation takes the location, so the
    // distance between them is kept: frame {40, 100} and location {60, 104} give {20, 4} to add
    // back.
    const LongPoint offset{location.v - frame.top, location.h - frame.left};
    // The window's own old place is no obstacle: it is about to leave it.
    std::vector<Obstacle> windows;
    RWindowIterator iterator;
    for (RWindow* other = iterator.Next(); other != nullptr; other = iterator.Next()) {
        if (other == window) continue;
        Obstacle obstacle{other->GetTemplateID(), {}};
        other->GetFrameInScreen16(&obstacle.frame);
        windows.push_back(obstacle);
    }
    ShortRect documentArea;
    GetDocumentAreaScreenRect(&documentArea);
    ShortRect screen;
    GetMainScreenRect(&screen);
    const ShortPoint p = ComputeAnchoredPosition(
        code, reference, size, ShortPoint{frame.left, frame.top}, windows, documentArea, screen);
    window->SetLocation(LongPoint{p.v + offset.v, p.h + offset.h}, true);
}

}  // namespace WorkspaceAnchoring
