// The selection of a path's points, and moving the selected ones.
#include <vector>

#include "drawing2d/shapes/T2DPath.h"

bool T2DPath::IsSelected() const {
    bool any = false;
    EachPoint([&](const PathPoint* point) { any = any || point->selected; });
    return any;
}

void T2DPath::SelectAllPoints(bool anchors, bool controls) {
    // This pass also sets the anchors, so the anchor pass must come second to give them their own
    // value.
    EachPoint([&](PathPoint* point) { point->selected = controls; });
    for (int32_t i = 1; i <= CountPoints(); ++i) GetPointAt(i)->selected = anchors;
}

void T2DPath::SetSelected(bool value, bool, const T2DShape* except) {
    if (this == except) return;
    SelectAllPoints(value, value);
    selected_ = value;
}

// Adds to the selection without clearing the rest: both ends, the controls around them, and the
// neighbours' controls on the sides facing this segment.
void T2DPath::SelectSegmentEnds(int32_t index) {
    const T2DSegment* segment = SegmentAtIndex(index);
    if (segment == nullptr) return;
    for (PathPoint* anchor : {segment->GetStart(), segment->GetEnd()}) {
        anchor->selected = 1;
        PathPoint *before, *after;
        AdjacentControls(anchor, &before, &after);
        if (before != nullptr) before->selected = 1;
        if (after != nullptr) after->selected = 1;
    }
    // The controls of the neighbouring anchors that face this segment.
    PathPoint *before, *after;
    if (PathPoint* previous = PointBefore(segment->GetStart())) {
        AdjacentControls(previous, &before, &after);
        if (after != nullptr) after->selected = 1;
    }
    if (PathPoint* next = PointAfter(segment->GetEnd())) {
        AdjacentControls(next, &before, &after);
        if (before != nullptr) before->selected = 1;
    }
}

void T2DPath::SetControlsAround(PathPoint* anchor) {
    const uint8_t value = anchor->selected;
    PathPoint *before, *after;
    AdjacentControls(anchor, &before, &after);
    PathPoint* previous = PointBefore(anchor);
    PathPoint* next = PointAfter(anchor);
    // A control on the side of a selected neighbour is left alone, since that neighbour also needs
    // it shown. For A, B, C with C selected, deselecting B clears B's control towards A and keeps
    // the one towards C.
    if (before != nullptr && !(previous != nullptr && previous->selected)) before->selected = value;
    if (after != nullptr && !(next != nullptr && next->selected)) after->selected = value;
    PathPoint *facingBefore, *facingAfter;
    // Selecting the anchor also selects the neighbour's control that faces it. Deselecting clears
    // that control unless the neighbour is itself selected.
    if (previous != nullptr && (value || !previous->selected)) {
        AdjacentControls(previous, &facingBefore, &facingAfter);
        if (facingAfter != nullptr) facingAfter->selected = value;
    }
    if (next != nullptr && (value || !next->selected)) {
        AdjacentControls(next, &facingBefore, &facingAfter);
        if (facingBefore != nullptr) facingBefore->selected = value;
    }
}

void T2DPath::SelectAnchor(PathPoint* anchor, bool toggle, bool whole) {
    selected_ = 1;
    if (whole) {
        // The clicked anchor decides for the whole path: if it was selected, a toggling click
        // clears every point and the path's flag.
        const bool value = toggle ? !anchor->selected : true;
        SelectAllPoints(value, value);
        selected_ = value;
        return;
    }
    if (toggle) {
        // A plain click on an anchor that is already selected falls through both branches, so a
        // selection of several anchors survives it.
        anchor->selected = !anchor->selected;
    } else if (!anchor->selected) {
        SelectAllPoints(false, false);
        anchor->selected = 1;
    }
    SetControlsAround(anchor);
}

void T2DPath::Select(int16_t part, const ShapeHit& hit, PointerList*, const uint8_t* clickFlags) {
    const bool toggle = clickFlags[kClickToggleByte] != 0;
    const bool whole = clickFlags[kClickWholePathByte] != 0;
    if (part == kHitAnchor) {
        if (hit.point != nullptr) SelectAnchor(hit.point, toggle, whole);
        return;
    }
    if (part != kHitFill && part != kHitOutline) return;
    // The first click on the outline or fill of an unselected path sets just the path's flag and
    // clears its points. It takes a further click to select points.
    if (!whole && !selected_) {
        SelectAllPoints(false, false);
        selected_ = 1;
        return;
    }
    const bool anySelected = IsSelected();
    // Once some points are selected, a plain outline click narrows to the segment that was hit,
    // whose index HitOutline stored in first.
    if (!toggle && !whole && part == kHitOutline && anySelected)
        return SelectSegmentEnds(hit.first);
    // A toggling click without the whole-path flag gets here only with the path's flag set, so it
    // always deselects. With the whole-path flag it selects if neither a point nor the flag was
    // set.
    const bool value = toggle ? !anySelected && !selected_ : true;
    selected_ = value;
    SelectAllPoints(value, value);
}

void T2DPath::ShiftSelection(bool forward) {
    const int32_t count = CountPoints();
    if (count == 0) return;
    // One extra slot lets the anchors keep their indexes from 1; slot 0 is unused. The states are
    // saved before the selection is cleared below.
    std::vector<bool> wasSelected(static_cast<size_t>(count) + 1);
    for (int32_t i = 1; i <= count; ++i) wasSelected[i] = GetPointAt(i)->selected;
    SelectAllPoints(false, false);
    uint8_t toggle[8] = {};
    toggle[kClickToggleByte] = 1;
    for (int32_t i = 1; i <= count; ++i) {
        // With 4 anchors, moving forward gives anchor 1 the state of anchor 4 and anchor 2 that of
        // anchor 1. The ends wrap round in open paths too.
        const int32_t from = forward ? (i == 1 ? count : i - 1) : (i == count ? 1 : i + 1);
        if (!wasSelected[from]) continue;
        ShapeHit hit;
        hit.shape = this;
        hit.part = kHitAnchor;
        hit.point = GetPointAt(i);
        hit.first = i;
        // The click must be a toggling one: a plain click on an unselected anchor would first
        // clear those already shifted. Going through Select also brings the surrounding controls
        // along.
        Select(kHitAnchor, hit, nullptr, toggle);
    }
}

int32_t T2DPath::CountMatching(bool, const ShapeMatch& match) const {
    // The tests run in order of precedence: a match for groups or compounds rules a path out even
    // when everything is asked for. The last resort is the path's flag, not its points.
    if (match.groupsOnly || match.compoundOnly) return 0;
    if (match.all) return 1;
    if (match.partlySelected) return IsSelected();
    return selected_;
}

void T2DPath::CollectMatching(bool deep, const ShapeMatch& match, PointerList* list) {
    if (match.texts) return;
    if (CountMatching(deep, match)) list->Append(this);
}

void T2DPath::CollectOutlineCopies(PointerList* list) const {
    list->Append(CloneWith(false));
}

void T2DPath::MoveSelectedPoints(FixedNumber dx, FixedNumber dy, bool, bool all) {
    auto move = [&](PathPoint* point) {
        if (point == nullptr) return;
        point->x = WrapAdd(point->x, dx);
        point->y = WrapAdd(point->y, dy);
        point->UpdateMapped();
    };
    for (int32_t i = 1; i <= CountSegments(); ++i) {
        T2DSegment* segment = SegmentAtIndex(i);
        // The end is not moved here because it is the next segment's start, or the last point of
        // an open path, which is handled below; moving it here too would shift it twice.
        if (all || segment->GetStart()->selected) {
            move(segment->GetStart());
            move(segment->GetControl(1));
        }
        // A cubic's second control follows its end, while the first control, including a
        // quadratic's single one, follows the start.
        if (segment->Kind() == T2DSegment::kCubic && (all || segment->GetEnd()->selected))
            move(segment->GetControl(2));
    }
    if (!closed_) {
        PathPoint* first = GetFirstPoint();
        PathPoint* last = GetLastPoint();
        const bool moveFirst = first != nullptr && (all || first->selected);
        if (last != nullptr && (all || last->selected)) {
            move(last);
            move(endHandle_);
        }
        // The loop has already moved the first point if there are segments, so only its handle is
        // left. Without segments first and last are the same point, moved once above.
        if (moveFirst) move(startHandle_);
    }
    InvalidateBounds();
}
