#pragma once
#include <cstdint>

#include "foundation/events/RMouseAction.h"
#include "foundation/geometry/LongRect.h"
#include "foundation/utilities/UITextStyle.h"
#include "framework/views/RView.h"

class RObjectStream;

// Events of controls: hilite on, off and toggled, and the hit events that ask for them.
inline constexpr int32_t kHiliteOnEvent = 31;
inline constexpr int32_t kHiliteOffEvent = 32;
inline constexpr int32_t kToggleHiliteEvent = 33;
inline constexpr int32_t kToggleHitEvent = 4;
inline constexpr int32_t kHiliteOnHitEvent = 12;

// The base of every control: a view with a control rectangle inside its extent (the extent
// less the inset), a hilite state, a text style, a keyboard shortcut and the hit event it
// sends through its own event chain when the mouse or the shortcut operates it.
class RControl : public RView {
public:
    static constexpr uint32_t kClassSignature = 0x636E746C;  // 'cntl'

    RControl();

    // Building in code; a failure deletes the control and passes on.
    static void InitControl(RControl* control, RView* superview, const LongPoint& location,
                            const LongPoint& size, int32_t horizontalDeterminer,
                            int32_t verticalDeterminer);

    void* DoEvent(int32_t number, RObject* source, void* data) override;
    bool WantsToBeTarget() override;
    uint32_t GetClassSignature() override { return kClassSignature; }
    void FinishCreate(RDocument* document) override;
    void SetFrame(const LongRect& rect, bool invalidate) override;
    void ComputeFrame(LongRect* rect) override;
    bool Focus(bool erase) override;
    void GetExtent(LongRect* extent) override;
    void RedrawHilite() override;
    int32_t GetHitEventNumber() override { return hitEvent_; }
    bool ContainsPoint(const LongPoint& localPoint) override;
    void TrackMouseDown(const LongPoint& localPoint, REvent* event, void* data) override;
    void MouseDown(const LongPoint& localPoint, REvent* event, void* data) override;
    void ReadFields(RObjectStream& stream) override;
    bool ConvertsSizeFromDialogUnits() override { return true; }
    bool ConvertsLocationFromDialogUnits() override { return true; }
    bool DistributeKey(uint16_t character) override;

    virtual void GetControlRect(LongRect* rect);
    // Hilites for about 130 ms (more than 8 ticks), waiting on the clock.
    virtual void Flash();
    virtual void SetHilite(uint8_t state, bool redraw);
    virtual void OffsetInset(const LongPoint& delta, bool redraw);
    virtual void SetInset(const LongRect& inset, bool redraw);
    virtual void SetTextStyle(const UITextStyle& style);
    virtual void SetMixed(bool mixed, bool redraw);

    // The item text sub-record (a 'STR#' list ID and a 1-based index; list -1 keeps the
    // text): the character after the first "&" becomes the shortcut.
    void ReadTextFromList(RObjectStream& stream, RString* text);
    // Sets the shortcut from the text's first "&".
    void TakeShortcutFrom(const RString& text);
    // A frame drawer at position 95 unless one is there.
    void AddFrameDrawer();

    uint8_t GetHilite() const { return hilite_; }
    uint8_t GetShortcut() const { return shortcut_; }
    bool IsMixed() const { return mixed_; }
    bool SizesWithFrame() const { return sizesWithFrame_; }
    const LongRect& GetInset() const { return inset_; }
    const UITextStyle& GetTextStyle() const { return textStyle_; }
    void SetHitEvent(int32_t event) { hitEvent_ = event; }
    void SetShortcut(uint8_t shortcut) { shortcut_ = shortcut; }
    void SetSizesWithFrame(bool sizes) { sizesWithFrame_ = sizes; }
    void SetKeyboardTarget(bool wants) { keyboardTarget_ = wants; }

protected:
    // Stores the hilite without drawers or drawing.
    void StoreHilite(uint8_t state) { hilite_ = state; }

private:
    int32_t hitEvent_ = 1;
    UITextStyle textStyle_;
    LongRect inset_;
    bool sizesWithFrame_ = true;
    uint8_t reserved_ = 0;
    bool keyboardTarget_ = false;
    uint8_t hilite_ = 0;
    uint8_t shortcut_ = 0;
    bool mixed_ = false;
    bool templateDimmed_ = false;
};

// The mouse action that follows a press in a control: hilites while the mouse is inside
// and sends the hit event on a release inside.
class RControlTracker : public RMouseAction {
public:
    static constexpr int32_t kCommandNumber = 400;
    RControlTracker(RControl* control, const LongPoint& point);
    RMouseAction* TrackMouse(int32_t phase, LongPoint* anchor, LongPoint* previous,
                             LongPoint* current, bool changed) override;

private:
    RControl* control_;
};
