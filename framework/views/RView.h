#pragma once
#include <cstdint>

#include "foundation/containers/PointerList.h"
#include "foundation/events/RCommandContext.h"
#include "foundation/events/ViewInterface.h"
#include "foundation/geometry/LongRect.h"
#include "foundation/utilities/RGB16.h"

class FocusRef;
class RDocument;
class RDrawer;
class RDrawerList;
class RScrollView;
class RGDPort;
class RNativeWindow;
class RWindow;

// A rectangle of a window: the base of every control, list, panel and of the window
// itself. A view owns its subviews (kept in the order they were added), follows its
// superview's frame by its two size determiners, and maps its 32-bit local coordinates to
// the 16-bit port coordinates of its native window while it holds the drawing focus.
//
// Exactly one view holds the drawing focus at a time (the process-wide focused view of
// ViewInterface.h). Any change of a frame, translation, visibility or superview clears it,
// so the next drawing call focuses again. Views are used on the program's own thread only.
//
// Coordinates: the frame is in superview coordinates; the local extent is (F, F + size)
// with F the translation offset; a local point p lands in the window at p - O, where O is
// the port offset (subtracted by the conversions here) plus the port origin (applied by
// the native window).
class RView : public RViewDocumentBase, public RViewInterface {
public:
    // Size determiners: how the frame follows the superview on one axis.
    enum Determiner : int32_t {
        kFollowSuperview = 0,
        kKeepFarMargin = 1,
        kKeepLength = 2,
        kCentre = 3,
        kDefaultDeterminer = 4,
        kStoredLength = 5,
    };
    // Drawer hilite states.
    static constexpr uint8_t kHiliteNormal = 1;
    static constexpr uint8_t kHiliteInactive = 2;
    static constexpr uint8_t kHiliteActive = 4;

    static constexpr uint32_t kClassSignature = 0x76696577;  // 'view'

    RView();
    ~RView() override;

    // Building in code: a failure while joining the superview or the document deletes
    // the view and passes on.
    static void InitFromValues(RView* view, RDocument* document, RView* superview,
                               const LongPoint& location, const LongPoint& size,
                               int32_t horizontalDeterminer, int32_t verticalDeterminer);
    // Handler fields, then ReadFields, then the subviews (a 16-bit count of objects).
    void ReadFrom(RObjectStream& stream) override;
    // Gives views without a document this one, depth first, then finishes the view;
    // children finish before their parents.
    void SetDocumentTree(RDocument* document);

    virtual uint32_t GetClassSignature() { return kClassSignature; }
    virtual void FinishCreate(RDocument*) {}
    virtual void GetCoordinateOffset(LongPoint* offset);
    virtual void SetTranslation(const LongPoint& point, bool redraw);
    // A screen point into local coordinates.
    virtual void GlobalToLocal(LongPoint* point);
    virtual void AddSubview(RView* view);
    virtual void RemoveSubview(RView* view);
    virtual RView* FindSubview(uint32_t identifier);
    virtual void Activate(bool active);
    virtual void Open();
    virtual void Close();
    virtual void SetDocument(RDocument* document);
    virtual void AttachNativeWindow(RNativeWindow* window);
    virtual void SetFrame(const LongRect& rect, bool invalidate);
    virtual void SetSize(const LongPoint& size, bool invalidate);
    virtual void GetLayoutFrame(LongRect* frame);
    virtual void ComputeFrame(LongRect* rect);
    virtual void GetPreferredSize(int32_t kind, ShortPoint* size, bool apply);
    virtual void SuperviewFrameChanged(const LongRect& oldRect, const LongRect& newRect,
                                       bool invalidate);
    virtual void SubviewFrameChanged(RView* subview, const LongRect& oldRect,
                                     const LongRect& newRect, bool invalidate);
    bool Focus(bool clip) override;
    virtual void Unfocus() {}
    virtual bool FocusSuperview();
    virtual void ComputePortMapping();
    virtual void SetDimmed(bool dimmed, bool redraw, bool recurse);
    virtual void GetExtent(LongRect* extent);
    virtual void RedrawHilite() {}
    virtual void HiliteSelection(uint8_t, uint8_t) {}
    virtual void Draw(const LongRect&) {}
    virtual void DrawAll(const LongRect& rect);
    virtual void SelectionChanged(RObject* source);
    virtual void ScrollIntoView(bool redraw);
    virtual bool NeedsUpdate();
    void UpdateNow() override;
    virtual void Invalidate();
    virtual void ScrollRectIntoView(const LongRect& rect, const LongPoint& minimumVisible,
                                    bool redraw);
    virtual int32_t GetHitEventNumber() { return 0; }
    bool ContainsPoint(const LongPoint& localPoint) override;
    virtual bool DispatchMouseDown(const LongPoint& localPoint, REvent* event, void* data);
    virtual void TrackMouseDown(const LongPoint& localPoint, REvent* event, void* data);
    virtual void MouseDown(const LongPoint&, REvent*, void*) {}
    virtual void ShowContextMenu(const ShortPoint& windowPoint, REvent* event, void* data);
    virtual bool AcceptsMouse();
    virtual bool SubviewsAcceptMouse();
    virtual bool AcceptsSecondKind();
    virtual bool SubviewsAcceptSecondKind();
    virtual void SetCursorAt(const LongPoint& localPoint);
    virtual void AdjustCursor(const LongPoint& point);
    virtual int16_t GetCursorID() { return cursorID_; }
    virtual RNativeWindow* GetNativeWindow();
    RGDPort* GetPort() override;
    virtual RView* GetScroller(bool directOnly);
    virtual RView* GetRootView();
    virtual RWindow* GetWindowView();
    virtual void GetFrame(LongRect* frame);
    virtual void Show(bool shown, bool redraw);
    virtual bool IsShown();
    // The view's own shown flag, whatever its superviews show.
    bool IsShownItself() const { return shown_; }
    virtual bool IsActive();
    virtual bool TabsIntoSubviews() { return tabsIntoSubviews_; }
    virtual int32_t CheckValue() { return 0; }
    int32_t Validate() override;
    virtual void ViewRemoved(RView* view);
    virtual RView* FindViewAt(int32_t kind, const LongPoint& localPoint, RView* current);
    virtual bool EndDragTracking(int32_t, const LongPoint&, RView*) { return true; }
    // The fields of the view's template record after the handler part.
    virtual void ReadFields(RObjectStream& stream);
    virtual bool ConvertsSizeFromDialogUnits() { return true; }
    virtual bool ConvertsLocationFromDialogUnits() { return true; }
    virtual bool DistributeKey(uint16_t character);
    virtual int16_t GetContextMenuID() { return static_cast<int16_t>(contextMenuID_); }

    bool IsEnabled() override;
    bool DoKeyEvent(REvent* event) override;
    bool WantsToBeTarget() override { return wantsTarget_; }
    void BecomeTarget() override;
    void ResignTarget() override;
    void BringIntoView(bool redraw) override { ScrollIntoView(redraw); }
    RWindow* GetWindow() override { return GetWindowView(); }
    RCommandContext* GetCommandContext() override;

    // RViewInterface
    void GetLocalExtent(LongRect* extent) override { GetExtent(extent); }
    void ScreenToLocal(const ShortPoint& screenPoint, LongPoint* point) override;
    void LocalToRoot(LongPoint* point) override;
    void RootToLocal(LongPoint* point) override;

    // Tree.
    RView* GetSuperview() const { return superview_; }
    const PointerList& GetSubviews() const { return subviews_; }
    RView* GetSubviewAt(int32_t index) const { return static_cast<RView*>(subviews_.At(index)); }
    int16_t CountSubviews() const { return static_cast<int16_t>(subviews_.Count()); }
    bool IsDescendant(const RView* view) const;
    RView* FindFirstWantingTarget();
    RDocument* GetDocument() const { return document_; }
    uint32_t GetViewIdentifier();

    // Frame and coordinates.
    const LongPoint& GetLocation() const { return location_; }
    const LongPoint& GetSize() const { return size_; }
    void SetLocation(const LongPoint& location, bool invalidate);
    void RecomputeFrame(bool invalidate);
    void RelayoutTree();
    void SetDeterminers(int32_t horizontal, int32_t vertical);
    int32_t GetHorizontalDeterminer() const { return horizontalDeterminer_; }
    int32_t GetVerticalDeterminer() const { return verticalDeterminer_; }
    void LocalToSuper(LongPoint* point);
    void SuperToLocal(LongPoint* point);
    void LocalToSuperRect(LongRect* rect);
    void SuperToLocalRect(LongRect* rect);
    void LocalToWindowPoint(const LongPoint& point, ShortPoint* out) const;
    void LocalToWindowRect(const LongRect& rect, ShortRect* out) const;
    // The packed point has v in its high half and h in its low half.
    void WindowToLocalPoint(int32_t packed, LongPoint* out) const;
    void WindowToLocalRect(const ShortRect& rect, LongRect* out) const;
    const LongRect& GetVisibleExtent() const { return visibleRect_; }
    // All zero when nothing is visible.
    void GetVisibleRectInWindow(ShortRect* out) const;
    void GetExtentInWindow(ShortRect* out);
    const ShortPoint& GetPortOrigin() const { return portOrigin_; }
    const LongPoint& GetPortOffset() const { return portOffset_; }
    void SetClipsToVisible(bool clips) { clipsToVisible_ = clips; }
    bool ClipsToVisible() const { return clipsToVisible_; }

    // Focus and drawing.
    FocusRef* GetFocusRef();
    bool IsFocused() const;
    static RView* GetFocusedView();
    // Runs the focused view's Unfocus and forgets it.
    static void ClearFocus();
    void Redraw();
    void InvalidateLocalRect(const LongRect& rect);
    void InvalidateWindowRect(const ShortRect& rect);
    bool CanDrawNow();
    bool IsVisibleOnScreen();
    bool IsDimmed() const { return dimmed_; }
    void SetEnabled(bool enabled, bool redraw);
    void DimExtent();
    void SetOwnPort(RGDPort* port) { ownPort_ = port; }

    // Drawers.
    RDrawerList* GetDrawerList();
    RDrawerList* GetDrawerListIfAny() const { return drawers_; }
    void AddDrawer(RDrawer* drawer, int8_t position, bool notify);
    void RemoveDrawer(RDrawer* drawer, bool notify);
    RDrawer* FindDrawer(uint32_t identifier);
    RDrawer* FindEraseDrawer();
    RDrawer* GetEraseDrawer();
    // Forgets the cached erase drawer here and in every subview.
    void ClearEraseDrawerCache();
    void DrawBackground(const ShortRect& rect);
    // With the erase flag, drawing first erases the part being drawn through the erase
    // drawer, so that a view which paints only some of its pixels leaves no stale ones.
    bool GetEraseFlag() const { return eraseFlag_; }
    void SetEraseFlag(bool erase) { eraseFlag_ = erase; }
    // Eight bytes of 0xFF without an erase drawer.
    void GetEraseColor(RGB16* color);
    // Sends WindowChanged to the drawers of the view and of its subviews.
    void NotifyDrawersDetached();
    // Sends the hilite change to the drawers in the order the change asks for.
    void SendHiliteChange(const LongRect& rect, uint8_t from, uint8_t to);
    // Grows a port rectangle by the outsets of the drawers that draw before the view.
    void AddOutsets(ShortRect* rect);

    // Mouse, keys, cursor, help.
    void SetCursorID(int16_t id) { cursorID_ = id; }
    int16_t GetHelpID() const { return helpID_; }
    void SetHelpID(int16_t id) { helpID_ = id; }
    int16_t FindHelpID();
    void SetContextMenuID(int32_t id) { contextMenuID_ = id; }
    void SetWantsTarget(bool wants) { wantsTarget_ = wants; }
    void SetTargetAfterSubviews(bool after) { targetAfterSubviews_ = after; }
    void SetButtonFlag(bool button) { buttonFlag_ = button; }
    void SetSubviewsAcceptMouse(bool accepts) { subviewsAcceptMouse_ = accepts; }
    void SetAcceptsMouse(bool accepts) { acceptsMouse_ = accepts; }
    bool ValidateAll();
    void ScrollSizeIntoView(bool redraw);
    void ScrollEmptyRectIntoView(bool redraw);
    // Hands the far corner (location + size) to the scroll view, whose scrolling range
    // then reaches it.
    void ReportFarCorner(RScrollView* scroller);
    int32_t GetTemplateValue() const { return templateValue_; }
    bool IsBeingDestroyed() const { return beingDestroyed_; }
    // The hilite states that selections show while the window is active and inactive.
    uint8_t GetActiveHilite() const { return activeHilite_; }
    uint8_t GetInactiveHilite() const { return inactiveHilite_; }

protected:
    // Location and size as they stand, without any of SetFrame's consequences.
    void StoreFrame(const LongRect& rect);
    // Invalidates, in the superview, the area that changed between the two frames.
    void InvalidateFrameChange(const LongRect& oldFrame, const LongRect& newFrame);
    // Tells the drawers of a frame change when the view can be focused.
    void NotifyDrawersOfFrame(const LongRect& oldFrame, const LongRect& newFrame, bool invalidate);

private:
    void SetSuperview(RView* superview);
    bool DispatchToSubviews(const LongPoint& localPoint, REvent* event, void* data);
    bool TakeTargetForPress();
    void DrawSubviews(const LongRect& rect);
    void DrawPass(bool inside, const LongRect& rect);
    void ReadSubviews(RObjectStream& stream);

    ShortPoint portOrigin_;
    RView* superview_ = nullptr;
    PointerList subviews_;
    RDocument* document_ = nullptr;
    LongPoint location_;
    LongPoint size_;
    LongPoint translation_;
    int32_t verticalDeterminer_ = kDefaultDeterminer;
    int32_t horizontalDeterminer_ = kDefaultDeterminer;
    bool clipsToVisible_ = false;
    uint8_t activeHilite_ = kHiliteActive;
    uint8_t inactiveHilite_ = kHiliteInactive;
    bool acceptsMouse_ = true;
    bool subviewsAcceptMouse_ = true;
    bool secondKind_ = true;
    bool subviewsSecondKind_ = true;
    int16_t cursorID_ = -1;
    int16_t helpID_ = -1;
    bool shown_ = true;
    bool wantsTarget_ = false;
    bool tabsIntoSubviews_ = true;
    LongPoint portOffset_;
    LongRect visibleRect_;
    RDrawerList* drawers_ = nullptr;
    int32_t templateValue_ = 0;
    bool buttonFlag_ = false;
    RDrawer* eraseDrawer_ = nullptr;
    bool eraseFlag_ = false;
    int32_t contextMenuID_ = -1;
    FocusRef* focusRef_ = nullptr;
    bool dimmed_ = false;
    bool beingDestroyed_ = false;
    bool targetAfterSubviews_ = false;
    RGDPort* ownPort_ = nullptr;
};
