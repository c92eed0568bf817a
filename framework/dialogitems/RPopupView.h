#pragma once
#include <memory>

#include "foundation/menus/MenuItemList.h"
#include "foundation/strings/FixedStrings.h"
#include "framework/controls/RPlatformControl.h"

class RGDPort;

// A native pop-up menu whose value is the chosen item (1 to the item count). Its items
// come from a 'CMNU' menu, loaded as its tree is finished unless code filled the list
// first; each item is drawn here (an icon from the program's icon cache, its text). An
// item "-" is a separator, and setting the pop-up mixed appends a blank item ("  ") and
// shows it.
class RPopupView : public RPlatformControl {
public:
    static constexpr uint32_t kClassSignature = 0x706F7070;  // 'popp'
    static constexpr int32_t kHitEvent = 11;
    static constexpr int16_t kControlHeightItem = -1;

    RPopupView();

    // Building in code (title list -1: no title); a failure deletes the pop-up and passes on.
    static void InitPopup(RPopupView* popup, RView* superview, const LongPoint& location,
                          const LongPoint& size, int32_t horizontalDeterminer,
                          int32_t verticalDeterminer, int16_t menuID, int16_t initialItem,
                          int16_t titleList, int16_t titleIndex, const UITextStyle& style);

    bool DoKeyEvent(REvent* event) override;
    bool WantsToBeTarget() override;
    uint32_t GetClassSignature() override { return kClassSignature; }
    void FinishCreate(RDocument* document) override;
    void Open() override;
    void AttachNativeWindow(RNativeWindow* window) override;
    bool Focus(bool erase) override;
    void Draw(const LongRect& rect) override;
    void MouseDown(const LongPoint& localPoint, REvent* event, void* data) override;
    void ReadFields(RObjectStream& stream) override;
    void SetMixed(bool mixed, bool redraw) override;
    void CreateNativeControl(const RString& title, int32_t value, int32_t minimum, int32_t maximum,
                             int32_t kind) override;

    // The height of an item in the open menu: 0 for a separator or an item that is not
    // there, else at least 15 and the icon's height; item -1 is the control's own height.
    virtual int16_t GetItemHeight(int16_t item);
    virtual void DrawItem(int16_t item, RGDPort* port, const ShortRect& rect, bool selected);
    // Makes the native control anew for the items as they stand.
    virtual void RebuildNativeMenu();

    void LoadItemsFromMenu(int16_t menuID, bool redraw);
    // Appending and removing select item 1 again; callers rebuild the native menu.
    void AppendItem(const RString& text, bool redraw);
    void RemoveItem(int16_t item, bool redraw);
    // Leaves the value 0.
    void RemoveAllItems(bool redraw);
    int16_t GetItemCount() const { return static_cast<int16_t>(items_->Count()); }
    // The empty text for an item that is not there.
    void GetItemText(int16_t item, RString* text) const;
    int16_t GetCurrentItem() { return GetNativeValue(); }
    void SetShortValue(int16_t item, bool redraw) { SetValue(item, redraw); }
    int16_t GetMenuID() const { return menuID_; }

    // RNativeControlOwner
    int16_t CountMenuItems() override { return GetItemCount(); }
    void GetMenuItemText(int16_t item, RString* text) override { GetItemText(item, text); }
    int16_t GetMenuItemHeight(int16_t item) override { return GetItemHeight(item); }
    bool DrawMenuItem(HDC dc, const RECT& rect, int16_t item, bool selected) override;

private:
    void ApplyTextStyle();
    // Draws the item's icon and narrows the text area past it; false when no text follows.
    bool DrawItemIcon(int16_t item, const RString& text, RGDPort* port, ShortRect* textArea,
                      bool selected);

    RString63 title_;
    int16_t menuID_ = -1;
    std::unique_ptr<MenuItemList> items_;
};
