/*
 * Gives controls their shared behaviour: the control rectangle, the hilite, the shortcut and the
 * route from a press to the hit event. A press posts an RControlTracker, which follows the mouse
 * and, on a release inside, sends a hilite event and then the hit event through HandleEvent. A
 * matching shortcut key takes a shorter way and hands the hit event straight to DoEvent. Hit
 * testing and hilite drawing both rest on GetControlRect, so a change of inset_ moves them
 * together. For a control read from a template, ReadFields has to run before FinishCreate, which
 * applies the dimming it stored.
 */
#include "framework/controls/RControl.h"

#include <algorithm>
#include <cstdint>

#include "foundation/hooks/FoundationHooks.h"
#include "foundation/objects/RObjectStream.h"
#include "foundation/strings/RString.h"
#include "foundation/utilities/UISettings.h"
#include "framework/drawers/FrameDrawers.h"
#include "framework/drawers/SharedDrawers.h"
#include "platform/ports/RGDPort.h"
#include "platform/toolbox/ToolboxTime.h"
#include "winsys/api/WinBase.h"

namespace {

constexpr int32_t kHiliteDrawerIndex = 4;
constexpr int8_t kHiliteDrawerPosition = 122;
constexpr int8_t kFrameDrawerPosition = 95;
constexpr uint32_t kFrameDrawerIdentifier = 0x6672616D;  // 'fram'
constexpr uint32_t kHelpIdentifier = 0x68656C70;         // 'help'
constexpr uint32_t kFlashTicks = 8;
constexpr int16_t kNoTextStyle = -1;
constexpr int16_t kNoTextList = -1;

// Returns the byte after the first "&" that has one, with a to z raised to upper case: "&open"
// gives 'O'. An "&" in last place is passed over, and 0 means no shortcut.
uint8_t ShortcutAfterAmpersand(const RString& text) {
    const char* bytes = text.GetBuffer();
    for (int32_t index = 0; index + 1 < text.GetByteLength(); ++index) {
        if (bytes[index] != '&') continue;
        auto character = static_cast<uint8_t>(bytes[index + 1]);
        if (character >= 'a' && character <= 'z')
            character = static_cast<uint8_t>(character - 'a' + 'A');
        return character;
    }
    return 0;
}

}  // namespace

RControl::RControl() = default;

void RControl::InitControl(RControl* control, RView* superview, const LongPoint& location,
                           const LongPoint& size, int32_t horizontalDeterminer,
                           int32_t verticalDeterminer) {
    RDocument* document = superview != nullptr ? superview->GetDocument() : nullptr;
    InitFromValues(control, document, superview, location, size, horizontalDeterminer,
                   verticalDeterminer);
}

// Insets come from templates: a huge one saturates instead of overflowing.
void RControl::GetControlRect(LongRect* rect) {
    GetExtent(rect);
    const auto saturate = [](int64_t value) {
        return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
    };
    rect->top = saturate(int64_t{rect->top} + inset_.top);
    rect->left = saturate(int64_t{rect->left} + inset_.left);
    rect->bottom = saturate(int64_t{rect->bottom} - inset_.bottom);
    rect->right = saturate(int64_t{rect->right} - inset_.right);
}

bool RControl::ContainsPoint(const LongPoint& localPoint) {
    LongRect rect;
    GetControlRect(&rect);
    // All four edges count as inside: a rectangle from 0 to 10 accepts both 0 and 10.
    return localPoint.v >= rect.top && localPoint.v <= rect.bottom && localPoint.h >= rect.left &&
           localPoint.h <= rect.right;
}

void RControl::GetExtent(LongRect* extent) {
    RView::GetExtent(extent);
}

void RControl::SetHilite(uint8_t state, bool redraw) {
    // A repeat of the same state has to stop here, because RedrawHilite inverts pixels and a
    // second pass would wipe the hilite out.
    if (state == hilite_) return;
    hilite_ = state;
    if (RDrawer* drawer = GetSharedDrawer(kHiliteDrawerIndex)) {
        if (state != 0)
            AddDrawer(drawer, kHiliteDrawerPosition, false);
        else
            RemoveDrawer(drawer, false);
    }
    if (redraw && CanDrawNow()) RedrawHilite();
}

void RControl::RedrawHilite() {
    LongRect rect;
    GetControlRect(&rect);
    ShortRect inWindow;
    LocalToWindowRect(rect, &inWindow);
    if (RGDPort* port = GetPort()) port->InvertRect(inWindow);
}

void RControl::Flash() {
    // The ticks are unsigned, so the elapsed time stays right when the counter wraps: from
    // 0xFFFFFFFE to 7 is 9, which ends the wait.
    const uint32_t start = ReadTickCount();
    SetHilite(1, true);
    // Sleeps through the system, whose virtual clock (in tests) moves with the sleep.
    while (ReadTickCount() - start <= kFlashTicks) Sleep(1);
    SetHilite(0, true);
}

void RControl::SetInset(const LongRect& inset, bool redraw) {
    // Without sizesWithFrame_ the inset belongs to ComputeFrame, which adjusts it on every resize,
    // so requests from outside are ignored.
    if (!sizesWithFrame_) return;
    inset_ = inset;
    if (redraw) Invalidate();
}

void RControl::OffsetInset(const LongPoint& delta, bool redraw) {
    if (!sizesWithFrame_) return;
    inset_.OffsetInPlace(delta);
    if (redraw) Invalidate();
}

void RControl::SetTextStyle(const UITextStyle& style) {
    textStyle_ = style;
}

void RControl::SetMixed(bool mixed, bool redraw) {
    mixed_ = mixed;
    if (redraw) Invalidate();
}

bool RControl::Focus(bool erase) {
    if (!RView::Focus(erase)) return false;
    if (RGDPort* port = GetPort()) port->SetTextStyle(textStyle_);
    return true;
}

void RControl::TakeShortcutFrom(const RString& text) {
    shortcut_ = ShortcutAfterAmpersand(text);
}

void RControl::ReadTextFromList(RObjectStream& stream, RString* text) {
    const int16_t listID = stream.ReadShort();
    const int16_t index = stream.ReadShort();
    // Tested only after both shorts are read, so that the stream stands at the next field even
    // when there is no list.
    if (listID == kNoTextList) return;
    const std::string item = GetFoundationHooks().alerts.getIndexedString(listID, index);
    text->AssignBytes(item.data(), static_cast<int32_t>(item.size()));
    TakeShortcutFrom(*text);
}

void RControl::AddFrameDrawer() {
    if (FindDrawer(kFrameDrawerIdentifier) != nullptr) return;
    AddDrawer(new RFrameDrawer, kFrameDrawerPosition, true);
}

void* RControl::DoEvent(int32_t number, RObject* source, void* data) {
    switch (number) {
        case kHiliteOnEvent:
            SetHilite(1, true);
            return nullptr;
        case kHiliteOffEvent:
            SetHilite(0, true);
            return nullptr;
        case kToggleHiliteEvent:
            SetHilite(hilite_ == 0 ? 1 : 0, true);
            return nullptr;
        default:
            return REventHandler::DoEvent(number, source, data);
    }
}

// keyboardTarget_ counts only while the controlsTakeFocus setting is not 0; a yes from RView
// stands either way.
bool RControl::WantsToBeTarget() {
    if (GetUISettings().controlsTakeFocus == 0) return RView::WantsToBeTarget();
    return RView::WantsToBeTarget() || keyboardTarget_;
}

void RControl::FinishCreate(RDocument* document) {
    RView::FinishCreate(document);
    // ReadFields merely stores the template's dimming. It takes effect here, once RView has
    // finished, and the flag is cleared so that it is used once.
    const bool dimmed = templateDimmed_;
    templateDimmed_ = false;
    SetDimmed(dimmed, false, true);
    if (GetViewIdentifier() == kHelpIdentifier && GetUISettings().showHelp == 0) Show(false, false);
}

void RControl::ComputeFrame(LongRect* rect) {
    const LongPoint oldSize = GetSize();
    RView::ComputeFrame(rect);
    // A control that does not size with its frame keeps its rectangle and lets the inset take up
    // the difference: a frame widened from 100 to 130 raises a right inset of 0 to 30, and the
    // control stays 100 wide.
    if (sizesWithFrame_) return;
    inset_.bottom = WrapLong(int64_t{inset_.bottom} + rect->GetLength(false) - oldSize.v);
    inset_.right = WrapLong(int64_t{inset_.right} + rect->GetLength(true) - oldSize.h);
}

void RControl::SetFrame(const LongRect& rect, bool invalidate) {
    const LongPoint oldSize = GetSize();
    RView::SetFrame(rect, invalidate);
    // A pure move adds no invalidation of its own here; only a changed size does.
    if (invalidate && oldSize != GetSize()) Invalidate();
}

void RControl::TrackMouseDown(const LongPoint& localPoint, REvent* event, void* data) {
    MouseDown(localPoint, event, data);
}

void RControl::MouseDown(const LongPoint& localPoint, REvent*, void*) {
    PostCommand(new RControlTracker(this, localPoint));
}

bool RControl::DistributeKey(uint16_t character) {
    // A shortcut of 0 means none. The key is compared as it comes, so it must be upper case to
    // match a shortcut taken from "&open".
    if (shortcut_ != 0 && character == shortcut_ && IsEnabled()) {
        DoEvent(hitEvent_, this, nullptr);
        MakeTarget();
        return true;
    }
    return RView::DistributeKey(character);
}

// The reads follow the template's layout byte for byte, so a subclass calls this first and reads
// its own fields after it.
void RControl::ReadFields(RObjectStream& stream) {
    RView::ReadFields(stream);
    hitEvent_ = stream.ReadLong();
    const uint8_t hilite = stream.ReadByte();
    templateDimmed_ = stream.ReadByte() != 0;
    sizesWithFrame_ = stream.ReadByte() != 0;
    inset_.top = stream.ReadLong();
    inset_.left = stream.ReadLong();
    inset_.bottom = stream.ReadLong();
    inset_.right = stream.ReadLong();
    const int16_t styleID = stream.ReadShort();
    // A style ID of -1 leaves the current text style alone.
    if (styleID != kNoTextStyle) textStyle_.ReadFromResource(styleID);
    reserved_ = stream.ReadByte();
    SetHilite(hilite, false);
}

RControlTracker::RControlTracker(RControl* control, const LongPoint& point)
    : RMouseAction(kCommandNumber, control->GetCommandContext(), false, false, nullptr, control,
                   nullptr, point),
      control_(control) {
    SetPinToView(false);
    SetTrackBeforeMove(true);
}

RMouseAction* RControlTracker::TrackMouse(int32_t phase, LongPoint*, LongPoint*, LongPoint* current,
                                          bool) {
    switch (phase) {
        case kTrackPress:
            control_->SetHilite(1, true);
            return this;
        case kTrackMove:
            // Dragging out removes the hilite and dragging back restores it; SetHilite ignores
            // moves that change nothing.
            control_->SetHilite(control_->ContainsPoint(*current) ? 1 : 0, true);
            return this;
        // Phases other than press and move fall through to the release code below.
        default:
            break;
    }
    if (!control_->ContainsPoint(*current)) return this;
    const int32_t hit = control_->GetHitEventNumber();
    // The hilite event goes first, so that whoever handles the hit finds the hilite settled. Hit
    // event 4 toggles it (33), 12 leaves it on (31), and another number, such as the default 1,
    // turns it off (32).
    const int32_t hilite = hit == kToggleHitEvent     ? kToggleHiliteEvent
                           : hit == kHiliteOnHitEvent ? kHiliteOnEvent
                                                      : kHiliteOffEvent;
    control_->HandleEvent(hilite, control_, nullptr);
    control_->HandleEvent(hit, control_, nullptr);
    return this;
}
