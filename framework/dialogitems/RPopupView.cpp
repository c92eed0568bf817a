/*
 * Keeps a list of menu items beside a native pop-up control and draws the items itself. The list
 * is filled from a menu by InitPopup or FinishCreate, or item by item in code. Changing the list
 * resets the value and its range, but the native control follows only when RebuildNativeMenu makes
 * it anew, which LoadItemsFromMenu does and AppendItem and RemoveItem leave to their caller. The
 * native side asks for the count, texts, heights and drawing through the owner methods, which lead
 * to GetItemHeight and DrawItem.
 */
#include "framework/dialogitems/RPopupView.h"

#include <algorithm>

#include "foundation/events/REvent.h"
#include "foundation/failure/Failure.h"
#include "foundation/objects/ClassRegistry.h"
#include "foundation/objects/RObjectStream.h"
#include "foundation/utilities/UISettings.h"
#include "framework/dialogitems/ItemTexts.h"
#include "framework/windows/RWindow.h"
#include "platform/icons/RIconCache.h"
#include "platform/ports/RWinGDPort.h"

namespace {

constexpr uint16_t kDownArrow = 31;
constexpr int16_t kMinimumItemHeight = 15;
constexpr int16_t kIconLeft = 3;
constexpr int16_t kIconTextGap = 6;
constexpr int32_t kTextFlags = 14;  // one line, centred vertically, "&" as a mnemonic
constexpr char kBlankItemText[] = "  ";
// Colours of the user-interface settings.
constexpr int kLightColor = 5;
constexpr int kHighlightColor = 6;
constexpr int kHighlightTextColor = 7;
constexpr int kGrayTextColor = 9;
constexpr int kButtonTextColor = 10;

// Only a lone "-" counts; "--" or "-x" is an ordinary item.
bool IsSeparator(const RString& text) {
    return text.GetByteLength() == 1 && text.GetBuffer()[0] == '-';
}

// Texts that are empty or start with a space show no text, only a centred icon.
bool ShowsText(const RString& text) {
    // The length is tested first, so the first byte of an empty text is not read. The blank item
    // of a mixed pop-up starts with a space and so shows no text either.
    return text.GetByteLength() > 0 && text.GetBuffer()[0] != ' ';
}

const RGB16& SettingsColor(int index) {
    return GetUISettings().colors[index];
}

// Selection comes before dimming: a dimmed item that is selected gets the highlight text colour.
const RGB16& ItemColor(bool selected, bool dimmed) {
    return SettingsColor(selected ? kHighlightTextColor
                         : dimmed ? kGrayTextColor
                                  : kButtonTextColor);
}

void FillOrErase(RGDPort* port, const ShortRect& rect, bool selected) {
    if (!selected) {
        port->EraseRect(rect);
        return;
    }
    const RGB16& color = SettingsColor(kHighlightColor);
    port->FillRectWithColor(rect, color.red, color.green, color.blue);
}

}  // namespace

RPopupView::RPopupView() : items_(new MenuItemList(-1)) {
    SetHitEvent(kHitEvent);
}

void RPopupView::InitPopup(RPopupView* popup, RView* superview, const LongPoint& location,
                           const LongPoint& size, int32_t horizontalDeterminer,
                           int32_t verticalDeterminer, int16_t menuID, int16_t initialItem,
                           int16_t titleList, int16_t titleIndex, const UITextStyle& style) {
    // The pop-up is not in the tree yet, so nothing else would free it.
    CatchFrame frame;
    try {
        if (titleList != -1) LoadListText(titleList, titleIndex, &popup->title_);
        popup->SetTextStyle(style);
        popup->menuID_ = menuID;
        popup->items_->RemoveAll();
        popup->LoadItemsFromMenu(menuID, false);
    } catch (const FailureException& failure) {
        delete popup;
        // The pop-up is already deleted here, so the caller must not use its pointer after the
        // failure.
        RaiseFailure(failure.code, failure.message);
        return;
    }
    // The menu is loaded by now, so the item count passed as the maximum is that of the finished
    // list.
    InitPlatformControl(popup, superview, location, size, horizontalDeterminer, verticalDeterminer,
                        popup->title_, initialItem, 1, popup->GetItemCount(), kPopupKind);
    popup->SetKeyboardTarget(false);
}

void RPopupView::ReadFields(RObjectStream& stream) {
    RPlatformControl::ReadFields(stream);
    menuID_ = stream.ReadShort();
    // Reserved fields: two shorts, a byte, a short, a byte and a code.
    stream.ReadShort();
    // The reserved values are read only to move the stream on; leaving one out would make the
    // title be read from the wrong place.
    stream.ReadShort();
    stream.ReadByte();
    stream.ReadShort();
    stream.ReadByte();
    stream.ReadLong();
    ReadTextFromList(stream, &title_);
    // The empty list is what makes FinishCreate load the menu; items appended before then keep it
    // from doing so.
    RemoveAllItems(false);
}

void RPopupView::FinishCreate(RDocument* document) {
    RPlatformControl::FinishCreate(document);
    if (GetItemCount() == 0) LoadItemsFromMenu(menuID_, false);
}

void RPopupView::Open() {
    RPlatformControl::Open();
    RebuildNativeMenu();
}

void RPopupView::AttachNativeWindow(RNativeWindow* window) {
    RPlatformControl::AttachNativeWindow(window);
    if (window != nullptr) RebuildNativeMenu();
}

void RPopupView::ApplyTextStyle() {
    if (RGDPort* port = GetPort()) port->SetTextStyle(GetTextStyle());
}

void RPopupView::CreateNativeControl(const RString& title, int32_t value, int32_t minimum,
                                     int32_t maximum, int32_t kind) {
    ApplyTextStyle();
    RPlatformControl::CreateNativeControl(title, value, minimum, maximum, kind);
    // The range is set again from the item list, so it does not depend on the minimum and maximum
    // passed in.
    SetValues(value, 1, GetItemCount(), false);
}

void RPopupView::RebuildNativeMenu() {
    // The present value is handed to the new control, so a rebuild keeps the chosen item.
    CreateNativeControl(title_, GetValue(), 1, GetItemCount(), kPopupKind);
    // Parked like every native control until an update places it in the window.
    GetNativeControl()->AttachToView(nullptr);
    Invalidate();
}

void RPopupView::LoadItemsFromMenu(int16_t menuID, bool redraw) {
    items_.reset(new MenuItemList(menuID));
    // The value and range are set before the rebuild, which reads both. Loading therefore selects
    // item 1 and drops items appended earlier.
    SetValues(1, 1, GetItemCount(), redraw);
    RebuildNativeMenu();
}

void RPopupView::AppendItem(const RString& text, bool redraw) {
    items_->AddItem(text, 0, false, true);
    SetValues(1, 1, GetItemCount(), redraw);
}

void RPopupView::RemoveItem(int16_t item, bool redraw) {
    // Items count from 1; a number outside the list changes nothing, not even the value.
    if (item < 1 || item > GetItemCount()) return;
    items_->RemoveItem(item);
    SetValues(1, 1, GetItemCount(), redraw);
}

void RPopupView::RemoveAllItems(bool redraw) {
    items_->RemoveAll();
    SetValues(1, 0, 0, redraw);
}

void RPopupView::GetItemText(int16_t item, RString* text) const {
    items_->GetItemText(item, *text);
}

void RPopupView::MouseDown(const LongPoint& localPoint, REvent* event, void* data) {
    // Focus also fails when no part of the pop-up is visible, and the text style is then applied
    // here instead.
    if (!Focus(false)) ApplyTextStyle();
    RPlatformControl::MouseDown(localPoint, event, data);
    // The native control holds the choice once the base class has handled the press, so its value
    // is copied back into the view.
    StoreValue(GetNativeValue());
}

bool RPopupView::DoKeyEvent(REvent* event) {
    if (event->character == kDownArrow) {
        // The down arrow acts as a press at a point just inside the pop-up, so the keyboard takes
        // the same path as the mouse, including the copying back of the value.
        MouseDown({5, 5}, event, nullptr);
        return true;
    }
    return RView::DoKeyEvent(event);
}

bool RPopupView::WantsToBeTarget() {
    RWindow* window = GetWindowView();
    // A pop-up in a floating window refuses to be the target; one without a window is treated as
    // if its window did not float.
    return RPlatformControl::WantsToBeTarget() && (window == nullptr || !window->IsFloating());
}

bool RPopupView::Focus(bool erase) {
    return RPlatformControl::Focus(erase) && !GetVisibleExtent().IsEmpty();
}

void RPopupView::Draw(const LongRect& rect) {
    ApplyTextStyle();
    if (IsDimmed())
        if (RGDPort* port = GetPort()) port->SetForeColor(SettingsColor(kLightColor));
    RPlatformControl::Draw(rect);
}

void RPopupView::SetMixed(bool mixed, bool redraw) {
    // A pop-up that is already mixed needs no new blank item. Nothing here removes the blank when
    // the mixed state ends, so the last item is compared first and an existing blank is used
    // again. With four items the blank becomes item 5, and the value becomes 5.
    if (mixed && !IsMixed()) {
        RString63 last;
        GetItemText(GetItemCount(), &last);
        if (std::string_view(last.GetBuffer(), last.GetByteLength()) != kBlankItemText) {
            RString63 blank;
            blank.AssignBytes(kBlankItemText, 2);
            AppendItem(blank, false);
            RebuildNativeMenu();
        }
        // Selected after appending, because AppendItem sets the value to 1.
        SetShortValue(GetItemCount(), false);
    }
    RPlatformControl::SetMixed(mixed, redraw);
}

int16_t RPopupView::GetItemHeight(int16_t item) {
    if (item == kControlHeightItem) {
        LongRect rect;
        GetControlRect(&rect);
        // The subtraction is done in 64 bits so that extreme coordinates cannot overflow, and the
        // result is then limited to what a short holds.
        return static_cast<int16_t>(
            std::clamp<int64_t>(int64_t{rect.bottom} - rect.top, 0, 0x7FFF));
    }
    if (item <= 0 || item > GetItemCount()) return 0;
    RString63 text;
    GetItemText(item, &text);
    if (IsSeparator(text)) return 0;
    const int32_t icon = items_->GetItemValue(item);
    int16_t width = 0;
    int16_t height = 0;
    if (icon != 0) GetIconCache()->GetIconSize(icon, &width, &height);
    // An item without an icon has height 0 up to here and gets 15; an icon 12 high also gives 15,
    // one 32 high gives 32.
    return std::max(kMinimumItemHeight, height);
}

bool RPopupView::DrawItemIcon(int16_t item, const RString& text, RGDPort* port, ShortRect* textArea,
                              bool selected) {
    const int32_t icon = items_->GetItemValue(item);
    // Without an icon nothing is painted and the text area stays whole; DrawItem then fills it if
    // there is text.
    if (icon == 0) return ShowsText(text);
    // The whole row is filled before the icon is drawn, since DrawItem returns without filling
    // when only an icon shows.
    FillOrErase(port, *textArea, selected);
    port->SetForeColor(ItemColor(selected, IsDimmed()));
    RIconCache* cache = GetIconCache();
    int16_t width = 0;
    int16_t height = 0;
    cache->GetIconSize(icon, &width, &height);
    const int16_t rowHeight = static_cast<int16_t>(textArea->bottom - textArea->top);
    // Centres the icon in the row: with the row's top at 10, a height of 20 and an icon 16 high,
    // it starts at 12. An icon taller than the row starts above it.
    const auto top = static_cast<int16_t>(textArea->top + (rowHeight - height) / 2);
    ShortPoint at = {top, static_cast<int16_t>(textArea->left + kIconLeft)};
    if (!ShowsText(text))
        at.h =
            static_cast<int16_t>(textArea->left + (textArea->right - textArea->left - width) / 2);
    if (IsDimmed())
        cache->DrawIconDimmedAt(port, at, icon);
    else if (selected)
        cache->DrawIconHighlightedAt(port, at, icon);
    else
        cache->DrawIconAt(port, at, icon);
    if (!ShowsText(text)) return false;
    // The gap is added to the icon's width, not to its right edge. An icon 16 wide covers 3 to 19
    // from the left and the text area starts at 22, so 3 pixels stay free between them.
    textArea->left = static_cast<int16_t>(textArea->left + width + kIconTextGap);
    return true;
}

void RPopupView::DrawItem(int16_t item, RGDPort* port, const ShortRect& rect, bool selected) {
    RString63 text;
    GetItemText(item, &text);
    // A separator has height 0 and nothing is painted for it here, not even a background.
    if (IsSeparator(text)) return;
    ShortRect textArea = rect;
    if (!DrawItemIcon(item, text, port, &textArea, selected)) return;
    port->SetTextStyle(GetTextStyle());
    // The area has been narrowed past the icon by now, so this fill does not cover the icon.
    FillOrErase(port, textArea, selected);
    port->SetForeColor(ItemColor(selected, IsDimmed()));
    port->DrawTextInRect(textArea, text, 0, kTextFlags);
    // The port goes back to the button text colour, so a highlight or gray colour does not carry
    // over to the next drawing.
    port->SetForeColor(SettingsColor(kButtonTextColor));
}

bool RPopupView::DrawMenuItem(HDC dc, const RECT& rect, int16_t item, bool selected) {
    RWinGDPort port(dc);
    // ShortRect takes its sides in the order top, left, bottom, right, unlike RECT, so the fields
    // are passed by name.
    const ShortRect area = {static_cast<int16_t>(rect.top), static_cast<int16_t>(rect.left),
                            static_cast<int16_t>(rect.bottom), static_cast<int16_t>(rect.right)};
    DrawItem(item, &port, area, selected);
    return true;
}
