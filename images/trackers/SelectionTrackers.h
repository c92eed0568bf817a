#pragma once
#include <cstdint>
#include <vector>

#include "foundation/events/RMouseAction.h"
#include "foundation/events/RScrollByDragMouseAction.h"
#include "foundation/geometry/ShortRect.h"

class ImageSelection;
class TImageDocument;
class TTarnoView;

// A selection tool's drag in the image view: the press sets the selection mode from the
// keys (neither Shift nor Ctrl clears the old selection), the release paints the dragged
// shape into the selection in image pixels. A click without a drag paints nothing.
//
// The tracker is the view's current tracker while it runs; a view that goes first
// detaches it, so the posted tracker, which the framework owns, never meets a dead view.
class TImageMouseAction : public RMouseAction {
public:
    TImageMouseAction(int32_t number, TImageDocument* document, const LongPoint& point);
    ~TImageMouseAction() override;

    RMouseAction* TrackMouse(int32_t phase, LongPoint* anchor, LongPoint* previous,
                             LongPoint* current, bool changed) override;
    void DoIt() override;

    // Forgets the view, which is going.
    void DetachView();
    bool ReplacedSelection() const { return replace_ != 0; }

protected:
    virtual void BuildShape(const LongRect&) {}
    virtual void PrepareShape() {}
    virtual void PaintShape(ImageSelection& selection) = 0;
    virtual ShortRect GetShapeBounds() = 0;
    virtual void FinishShape() {}

    // The view point in image pixels.
    ShortPoint ToImage(const LongPoint& point) const;

    TImageDocument* document_;
    TTarnoView* imageView_;
    uint8_t replace_ = 0;
};

// A rectangle from the press to the release, whichever way it was dragged.
class TRectSelectionAction : public TImageMouseAction {
public:
    TRectSelectionAction(int32_t number, TImageDocument* document, const LongPoint& point);

    const ShortRect& GetShape() const { return shape_; }

protected:
    void PrepareShape() override;
    void PaintShape(ImageSelection& selection) override;
    ShortRect GetShapeBounds() override { return shape_; }

private:
    ShortRect shape_{};
};

// A free-hand polygon through the points the mouse went over, shown as a trail of lines.
class TLassoSelectionAction : public TImageMouseAction {
public:
    static constexpr size_t kPolygonCapacity = 8000;

    TLassoSelectionAction(int32_t number, TImageDocument* document, const LongPoint& point);

    RMouseAction* TrackMouse(int32_t phase, LongPoint* anchor, LongPoint* previous,
                             LongPoint* current, bool changed) override;
    void DrawFeedback(int32_t phase, const LongPoint& anchor, const LongPoint& previous,
                      const LongPoint& current, bool changed, bool on) override;
    const std::vector<ShortPoint>& GetPolygon() const { return polygon_; }

protected:
    void BuildShape(const LongRect& rect) override;
    void PrepareShape() override;
    void PaintShape(ImageSelection& selection) override;
    ShortRect GetShapeBounds() override;
    void FinishShape() override;

private:
    // Adds the view point when it falls on another image pixel than the last one.
    void AddPoint(const LongPoint& point);

    std::vector<ShortPoint> polygon_;
    std::vector<LongPoint> points_;
    ShortPoint last_{};
};

// The hand: drags the image in its scroller.
class THandScrollAction : public RScrollByDragMouseAction {
public:
    THandScrollAction(int32_t number, TImageDocument* document, RViewInterface* view,
                      RScrollerInterface* scroller, const LongPoint& point);

    RMouseAction* TrackMouse(int32_t phase, LongPoint* anchor, LongPoint* previous,
                             LongPoint* current, bool changed) override;
};
