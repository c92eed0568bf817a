#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/events/ViewInterface.h"
#include "foundation/utilities/RGB16.h"
#include "framework/views/RView.h"

class RScrollViewScrollBar;

// A view that scrolls its subviews by its translation, kept between 0 and the limit on
// each axis (axis 0 vertical, 1 horizontal). Scroll views that share a bar scroll together
// along that bar's axis; the bars stand beside the view in its superview.
class RScrollView : public RView, public RScrollerInterface {
public:
    static constexpr uint32_t kClassSignature = 0x7363726C;  // 'scrl'
    static constexpr uint32_t kNoBar = 0x20202020;           // '    '
    // Below this distance the window's pixels are moved instead of drawn again.
    static constexpr int32_t kLargestBlit = 0x7FF0;

    RScrollView();
    ~RScrollView() override;

    uint32_t GetClassSignature() override { return kClassSignature; }
    void ReadFields(RObjectStream& stream) override;
    void FinishCreate(RDocument* document) override;
    bool DoKeyEvent(REvent* event) override;
    bool DoCommandKey(REvent* event) override;
    void SetTranslation(const LongPoint& point, bool redraw) override;
    void AddSubview(RView* view) override;
    void RemoveSubview(RView* view) override;
    void AttachNativeWindow(RNativeWindow* window) override;
    void SetFrame(const LongRect& rect, bool invalidate) override;
    void SubviewFrameChanged(RView* subview, const LongRect& oldRect, const LongRect& newRect,
                             bool invalidate) override;
    void DrawAll(const LongRect& rect) override;
    void Invalidate() override;
    void ScrollRectIntoView(const LongRect& rect, const LongPoint& minimumVisible,
                            bool redraw) override;
    RView* GetScroller(bool) override { return this; }

    virtual RScrollViewScrollBar* CreateScrollBar(int32_t axis);
    virtual void LayoutScrollBars(bool redraw);
    virtual void SetScrollSize(const LongPoint& size, bool redraw);
    // Grows the content size, where it falls short, to take in the corner; never shrinks it.
    void ExtendScrollSize(const LongPoint& corner);
    virtual void SetScrollUnits(const LongPoint& unit, bool snapHorizontal, bool snapVertical);
    virtual void SetScrollBar(RScrollViewScrollBar* bar, int32_t axis);
    virtual void ScrollContents(const LongPoint& delta, bool noUpdate);
    virtual void ScrollBy(const LongPoint& delta, bool redraw, bool updateFirst);
    // The amount a scroll bar part scrolls the linked views by along the axis.
    virtual int32_t ScrollByPart(int32_t axis, int16_t part);
    // Scrolls this view alone to the value; answers the rounding (rounded − value).
    virtual int32_t ScrollToValue(int32_t axis, int32_t value);
    virtual void GetBackgroundColor(RGB16* color);

    // RScrollerInterface
    void GetAutoScrollDelta(const LongPoint& point, LongPoint* delta) override;
    void GetTranslation(LongPoint* translation) override { *translation = translation_; }
    void GetTranslationLimit(LongPoint* limit) override { *limit = limits_; }
    void CollectLinkedScrolls(const LongPoint& delta, ElementArray* scrolls) override;
    void ScrollWithBars(const LongPoint& delta, bool redraw, bool updateBars,
                        bool updateFirst) override;
    // Both faces name the view's own; the view's rules answer them.
    bool Focus(bool clip) override { return RView::Focus(clip); }
    void GetLocalExtent(LongRect* extent) override { RView::GetLocalExtent(extent); }
    bool ContainsPoint(const LongPoint& point) override { return RView::ContainsPoint(point); }
    void ScreenToLocal(const ShortPoint& screenPoint, LongPoint* point) override {
        RView::ScreenToLocal(screenPoint, point);
    }
    void LocalToRoot(LongPoint* point) override { RView::LocalToRoot(point); }
    void RootToLocal(LongPoint* point) override { RView::RootToLocal(point); }
    void UpdateNow() override { RView::UpdateNow(); }
    RGDPort* GetPort() override { return RView::GetPort(); }

    const LongPoint& GetContentSize() const { return contentSize_; }
    const LongPoint& GetUnit() const { return unit_; }
    RScrollViewScrollBar* GetScrollBar(int32_t axis) const { return bars_[axis]; }
    const LongRect& GetBarInsets() const { return barInsets_; }
    void SetBarInsets(const LongRect& insets) { barInsets_ = insets; }
    void SetBarID(int32_t axis, uint32_t identifier) { barIDs_[axis] = identifier; }

private:
    static constexpr int8_t kFrameDrawerPosition = 95;

    // The frame drawer the template value asks for, with the frame and insets it takes.
    void AddFrameFromTemplate();
    // This view and every view linked to it, each with its share of the delta.
    std::vector<std::pair<RScrollView*, LongPoint>> LinkedShares(const LongPoint& delta);
    // The bounding rectangle of (0, 0) and the subviews' frames becomes the content size.
    void FitContentToSubviews();
    // Where the content lies: from the subviews' common top-left corner to the content
    // size. A subview centred in a larger scroll view starts away from the origin.
    LongRect GetContentRect();
    // Strips along the content's right and bottom edges, with the lines drawn there.
    void InvalidateContentEdges();
    void UpdateEraseFlag();
    // Pages the bar of the axis: the linked views scroll, then the bar follows.
    void PageBar(int32_t axis, int16_t part);
    bool DoScrollKey(uint16_t key, int32_t pageAxis);

    LongRect barInsets_;
    LongPoint contentSize_;
    LongPoint limits_;
    LongPoint translation_;
    RScrollViewScrollBar* bars_[2] = {nullptr, nullptr};
    uint32_t barIDs_[2] = {kNoBar, kNoBar};
    LongPoint unit_{16, 16};
    bool snap_[2] = {false, false};
    bool reserved_ = true;
    bool noEraseDrawer_ = false;
};

// A scroll view that paints beyond its content in light grey.
class RScrollViewGray : public RScrollView {
public:
    void GetBackgroundColor(RGB16* color) override;
};
