/*
 * Keeps a row of tabs, where a list of entries, the buttons in the strip and the selected ID must
 * agree. Entries and buttons are linked by ID and not by pointer, so inserting or removing a tab
 * can call for renumbering both. FinishCreate builds the row first, because adding a tab needs the
 * strip, and then adds the tabs of the resource. A click comes in as a hit event, SelectTab moves
 * the hilite and ShowTabPane swaps the panes when pane management is on.
 */
#include "framework/tabs/TTabsView.h"

#include <algorithm>

#include "foundation/events/REvent.h"
#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureCodes.h"
#include "foundation/utilities/UISettings.h"
#include "framework/drawers/FrameDrawers.h"
#include "framework/tabs/RTabButton.h"
#include "framework/tabs/TabsResource.h"
#include "framework/views/ViewCodes.h"
#include "framework/views/ViewServer.h"
#include "framework/windows/RWindow.h"

namespace {

constexpr int16_t kRowWithArrows = 552;
constexpr int16_t kRowWithStyledArrows = 553;
constexpr int16_t kRowWithoutArrows = 554;
constexpr uint16_t kTabStyleBits = 0x0006;
constexpr int32_t kStandardHeightDeterminer = 2;
constexpr int8_t kFramePosition = 95;
constexpr uint32_t kStripIdentifier = MakeCode("TABS");
constexpr uint16_t kTabKey = 9;
constexpr uint16_t kLeftArrowKey = 28;
constexpr uint16_t kRightArrowKey = 29;
constexpr int32_t kButtonInitialWidth = 60;
constexpr int32_t kMinimumRowWidth = 50;

}  // namespace

TTabsView::TTabsView() = default;

// The current pane lives in the host, which frees it with its other subviews.
TTabsView::~TTabsView() = default;

RTabButton* TTabsView::NewTabButton() {
    auto* button = new RTabButton;
    // The flags are copied when the button is made, so SetFramed has to be called before tabs are
    // added; buttons already in the strip keep what they had.
    button->SetFramed(framed_);
    button->SetRounded(flat_);
    return button;
}

int32_t TTabsView::CountButtons() const {
    return strip_ != nullptr ? strip_->CountSubviews() : 0;
}

RTabButton* TTabsView::ButtonAt(int32_t position) const {
    // Positions count from 1. Callers must expect null, both for a position out of range and for a
    // view in the strip that is not a tab button.
    if (strip_ == nullptr || position < 1 || position > strip_->CountSubviews()) return nullptr;
    return dynamic_cast<RTabButton*>(strip_->GetSubviewAt(position));
}

RTabButton* TTabsView::FindTabButton(int32_t id) {
    for (int32_t position = 1; position <= CountButtons(); ++position) {
        RTabButton* button = ButtonAt(position);
        if (button != nullptr && button->GetViewIdentifier() == static_cast<uint32_t>(id))
            return button;
    }
    return nullptr;
}

const TTabsView::TabEntry* TTabsView::FindTab(int32_t id) const {
    for (const TabEntry& tab : tabs_)
        if (tab.id == id) return &tab;
    return nullptr;
}

RView* TTabsView::GetHostView() {
    RView* superview = GetSuperview();
    // The host is looked up at each call, so null is a normal answer while this view has no
    // superview or the host is not there.
    return superview != nullptr ? superview->FindSubview(hostIdentifier_) : nullptr;
}

void TTabsView::BuildTabRow() {
    const UISettings& settings = GetUISettings();
    // The style bits matter only with arrows on, and either bit is enough: option bits of 4 choose
    // row 553, option bits of 1 choose row 552.
    const int16_t row = !arrows_                                     ? kRowWithoutArrows
                        : (settings.optionBits & kTabStyleBits) != 0 ? kRowWithStyledArrows
                                                                     : kRowWithArrows;
    RView* root = GetViewServer().CreateViews(GetDocument(), this, row, {0, 0}, true);
    const int32_t height = GetSize().v;
    root->SetSize({height, root->GetSize().h}, false);
    // The row's template must hold a 'TABS' view; without it creation fails here, before a tab can
    // be added.
    strip_ = FailIfNull(root->FindSubview(kStripIdentifier));
    strip_->SetSize({height, strip_->GetSize().h}, false);
    strip_->SetClipsToVisible(true);
}

void TTabsView::FinishCreate(RDocument* document) {
    RView::FinishCreate(document);
    const UISettings& settings = GetUISettings();
    if (GetVerticalDeterminer() == kStandardHeightDeterminer) {
        const LongPoint size = GetSize();
        const int32_t height = settings.tabRowHeight;
        const LongPoint& location = GetLocation();
        // The bottom edge stays and the top moves: a view at 10 with a height of 30 and a row
        // height of 20 ends up from 20 to 40. This comes before BuildTabRow, which copies the
        // height into the row and the strip.
        StoreFrame(
            {location.v + size.v - height, location.h, location.v + size.v, location.h + size.h});
    }
    BuildTabRow();
    std::vector<TabsResourceEntry> resource;
    // If the resource does not load, the row simply starts without tabs. The IDs given here are
    // the entries' positions from 1, and the layout waits until the loop is over so that it runs
    // once.
    if (LoadTabsResource(static_cast<int16_t>(GetTemplateValue()), &resource)) {
        for (size_t index = 0; index < resource.size(); ++index) {
            int32_t id = static_cast<int32_t>(index) + 1;
            AddTabButton(&id, resource[index].paneTemplateID, resource[index].title, false, false);
            SetTabState(id, false);
        }
    }
    LayoutTabs();
    if (!framed_) return;
    // Framed tabs cannot do without a host: it is shifted to make room for the frame and carries
    // the drawer, so a missing one is a failure.
    RView* host = FailIfNull(GetHostView());
    LongPoint location = host->GetLocation();
    const bool threeD = settings.threeDLook != 0;
    location.v += threeD ? 1 : 0;
    location.h += threeD ? 2 : 1;
    host->SetLocation(location, false);
    host->AddDrawer(new RTabContentDrawer, kFramePosition, true);
    flat_ = settings.flag9 != 0;
}

void TTabsView::AddTabButton(int32_t* id, int16_t paneTemplateID, const RString& title,
                             bool relayout, bool insert) {
    // Both checks come before a button is made, so a failure leaves the strip and the list
    // untouched. The limit is in bytes: 63 pass, 64 fail.
    if (title.GetByteLength() > kMaxTitle) return RaiseFailure(kFailStringTooLong);
    FailIfNull(strip_);
    // The selected button is held as a pointer, because its ID may change in Renumber below.
    RTabButton* selected = FindTabButton(selectedTab_);
    RTabButton* button = NewTabButton();
    newestButton_ = button;
    // The width of 60 only lasts until LayoutTabs sizes the button from its title.
    RControl::InitControl(button, strip_, {0, 0},
                          {WrapLong(int64_t{GetSize().v} - 4), kButtonInitialWidth}, kStoredLength,
                          kStoredLength);
    button->SetTitle(title);
    // The tab's frame runs on below it: only its open top shows.
    button->SetClipsToVisible(true);
    button->SetEnabled(true, false);
    button->SetCapitalise(capitalise_);
    // This has to be worked out before -1 is replaced: a request for the next ID goes at the end
    // even when insert is set. With three tabs it becomes 4.
    const bool inserting = insert && *id != -1;
    if (*id == -1) *id = GetTabCount() + 1;
    button->SetIdentifier(static_cast<uint32_t>(*id));
    TabEntry entry;
    entry.id = *id;
    entry.paneTemplateID = paneTemplateID;
    entry.title.Assign(title);
    if (inserting) {
        // The list does not hold the new tab yet, so one past its count means the end: with three
        // tabs, an ID of 9 goes to position 4 and 0 to position 1.
        const int32_t position = std::clamp(*id, 1, GetTabCount() + 1);
        tabs_.insert(tabs_.begin() + (position - 1), entry);
        MoveButtonTo(button, position);
    } else {
        tabs_.push_back(entry);
    }
    if (RView* host = GetHostView()) {
        RGB16 color;
        host->GetEraseColor(&color);
        button->SetTabColor(color);
        // A pure white host gives rounded tabs, any other colour square ones; this replaces the
        // shape chosen in NewTabButton.
        button->SetRounded(color.red == 0xFFFF && color.green == 0xFFFF && color.blue == 0xFFFF);
    }
    button->SetOutline(flat_ || GetUISettings().threeDLook == 0);
    // Inserting at 2 among tabs 1, 2 and 3 leaves two tabs with ID 2 until this call makes them 1
    // to 4, so nothing may look a tab up by ID in between.
    if (insert) Renumber(selected);
    if (relayout) LayoutTabs();
    UpdateArrows();
}

void TTabsView::MoveButtonTo(RTabButton* button, int32_t position) {
    // The strip keeps its buttons in tab order: those after the place go behind the new one.
    std::vector<RView*> after;
    // The views are collected before any is removed, since each removal shifts the positions. With
    // A, B, C and a new N at the end, position 2 collects B and C; taking them out and adding them
    // again gives A, N, B, C.
    for (int32_t index = position; index <= CountButtons(); ++index) {
        RView* view = strip_->GetSubviewAt(index);
        if (view != button) after.push_back(view);
    }
    for (RView* view : after) strip_->RemoveSubview(view);
    for (RView* view : after) strip_->AddSubview(view);
}

void TTabsView::Renumber(RTabButton* selected) {
    // Buttons and entries are numbered separately, each by its own order, so both must already be
    // in the same order or titles and panes would go to the wrong tabs.
    for (int32_t position = 1; position <= CountButtons(); ++position)
        if (RTabButton* button = ButtonAt(position))
            button->SetIdentifier(static_cast<uint32_t>(position));
    for (size_t index = 0; index < tabs_.size(); ++index)
        tabs_[index].id = static_cast<int32_t>(index) + 1;
    // Without a selected button the old ID stays, and the caller has to settle the selection.
    if (selected != nullptr) selectedTab_ = static_cast<int32_t>(selected->GetViewIdentifier());
}

void TTabsView::SetTabState(int32_t id, bool grey) {
    RTabButton* button = FindTabButton(id);
    if (button == nullptr || button->HasGreyTitle() == grey) return;
    button->SetGreyTitle(grey);
    button->Invalidate();
}

void TTabsView::SetCapitaliseTitles(bool capitalise) {
    capitalise_ = capitalise;
    // This reaches the newest button and, through the stored flag, those added later; earlier
    // buttons keep their setting.
    if (newestButton_ != nullptr) newestButton_->SetCapitalise(capitalise);
}

RView* TTabsView::FindTabPane(int32_t id) {
    const TabEntry* tab = FindTab(id);
    if (tab == nullptr || tab->paneTemplateID == kNoPane) return nullptr;
    // The tree is made without a superview; ShowTabPane and RemoveTab pass it to ReplacePane,
    // which puts it in the host.
    return GetViewServer().CreateViews(GetDocument(), nullptr, tab->paneTemplateID, {0, 0}, true);
}

void TTabsView::HiliteSelectedButton() {
    RTabButton* button = FindTabButton(selectedTab_);
    if (button == nullptr) return;
    if (framed_) button->MakeTarget();
    button->SetHilite(1, false);
}

void TTabsView::SelectTab(int32_t id) {
    if (id != selectedTab_) {
        if (RTabButton* old = FindTabButton(selectedTab_)) old->SetHilite(0, false);
        const int32_t previous = selectedTab_;
        // The ID is stored before ShowTabPane, which may put the previous one back when the tab
        // has no pane to show.
        selectedTab_ = id;
        HiliteSelectedButton();
        ShowTabPane(id, previous);
        Redraw();
    }
    // The stored ID is used instead of the argument, since ShowTabPane may have changed it back.
    // Selecting the current tab again skips the switch but still scrolls it into view.
    if (RTabButton* button = FindTabButton(selectedTab_);
        button != nullptr && !button->IsFullyVisible())
        ScrollTabIntoView(button);
}

void TTabsView::ReplacePane(int32_t id, RView* pane, RView* host) {
    delete currentPane_;
    // Cleared at once, so the member does not point to a deleted pane while the next one is being
    // placed. A null pane just empties the host, which itself must not be null.
    currentPane_ = nullptr;
    if (pane != nullptr) {
        pane->SetSize(host->GetSize(), false);
        host->AddSubview(pane);
        // GetCurrentPane still answers null during this call, so an override has to use the pane
        // it is given.
        DidShowTabPane(id, pane);
        currentPane_ = pane;
    }
    host->Invalidate();
}

void TTabsView::ShowTabPane(int32_t id, int32_t previousID) {
    if (!paneManagement_) return;
    RView* host = GetHostView();
    RView* pane = host != nullptr ? FindTabPane(id) : nullptr;
    // The new pane is built before the old one is touched, so when there is none the old pane
    // stays and the previous ID returns.
    if (pane == nullptr) {
        selectedTab_ = previousID;
        return;
    }
    // The hook runs while the old pane still exists; the pane is null if none was shown before.
    WillHideTabPane(previousID, currentPane_);
    ReplacePane(selectedTab_, pane, host);
    RWindow* window = GetWindowView();
    if (window == nullptr) return;
    // A help ID of -1 means none, and the window then keeps the one it has.
    if (const int16_t help = pane->FindHelpID(); help != -1) window->SetHelpID(help);
}

void TTabsView::RemoveTab(int32_t id, bool relayout, bool renumber) {
    const auto found = std::find_if(tabs_.begin(), tabs_.end(),
                                    [id](const TabEntry& tab) { return tab.id == id; });
    if (found == tabs_.end()) return;
    RTabButton* nextSelected = FindTabButton(selectedTab_);
    if (id == selectedTab_) {
        // The left neighbour takes over, or the right one when the first tab goes: of tabs 1, 2
        // and 3, removing 2 selects 1 and removing 1 selects 2. The last tab leaves no successor.
        const TabEntry* next = found != tabs_.begin()     ? &*(found - 1)
                               : found + 1 != tabs_.end() ? &*(found + 1)
                                                          : nullptr;
        nextSelected = next != nullptr ? FindTabButton(next->id) : nullptr;
        // The ID is copied because next points into the list and is no longer valid after the
        // erase below.
        const int32_t nextID = next != nullptr ? next->id : kNoTab;
        if (paneManagement_) {
            WillHideTabPane(id, currentPane_);
            // With no tab left, FindTabPane finds no entry for kNoTab and gives null, so
            // ReplacePane only deletes the old pane.
            if (RView* host = GetHostView()) ReplacePane(nextID, FindTabPane(nextID), host);
        }
        selectedTab_ = nextID;
    }
    tabs_.erase(found);
    if (RTabButton* button = FindTabButton(id)) {
        // The pointer must go before the button does, or SetCapitaliseTitles would later write to
        // a deleted object.
        if (newestButton_ == button) newestButton_ = nullptr;
        delete button;
    }
    Invalidate();
    if (renumber) Renumber(nextSelected);
    if (relayout) LayoutTabs();
    UpdateArrows();
    if (nextSelected == nullptr) {
        selectedTab_ = kNoTab;
        return;
    }
    // The ID is read from the button again, as Renumber may have changed it: removing tab 2 of
    // three while 3 is selected makes the selected tab 2.
    selectedTab_ = static_cast<int32_t>(nextSelected->GetViewIdentifier());
    nextSelected->SetHilite(1, false);
    nextSelected->MakeTarget();
}

void* TTabsView::DoEvent(int32_t number, RObject* source, void* data) {
    if (number == kTabHitEvent) {
        auto* button = dynamic_cast<RTabButton*>(source);
        // Only a button in this view's own strip selects a tab. The changed event follows every
        // tab hit, even if the selection stayed the same.
        if (button != nullptr && button->GetSuperview() == strip_ && strip_ != nullptr)
            SelectTab(static_cast<int32_t>(button->GetViewIdentifier()));
        return REventHandler::DoEvent(kTabChangedEvent, this, data);
    }
    if (number == kIconHitEvent) {
        if (arrows_) {
            uint32_t identifier = 0;
            if (auto* view = dynamic_cast<RView*>(source)) identifier = view->GetViewIdentifier();
            // Every source other than 'LEFT' scrolls to the right.
            ScrollStrip(identifier == MakeCode("LEFT"));
            UpdateArrows();
        }
        return nullptr;
    }
    return RView::DoEvent(number, source, data);
}

bool TTabsView::DoKeyEvent(REvent* event) {
    if (!framed_) return RView::DoKeyEvent(event);
    const uint16_t key = event->character;
    bool forward = false;
    // The tab key counts only with the command key, and shift turns it back; a left arrow falls
    // through with forward still false.
    if (key == kTabKey && event->commandKeyDown)
        forward = !event->shiftKeyDown;
    else if (key == kRightArrowKey)
        forward = true;
    else if (key != kLeftArrowKey)
        return RView::DoKeyEvent(event);
    const int32_t count = GetTabCount();
    // The step goes by ID and wraps, so it relies on IDs running from 1 to the count: with three
    // tabs, forward from 3 gives 1 and back from 1 gives 3.
    const int32_t next = forward ? (selectedTab_ >= count ? 1 : selectedTab_ + 1)
                                 : (selectedTab_ <= 1 ? count : selectedTab_ - 1);
    SelectTab(next);
    return true;
}

void TTabsView::Open() {
    RView::Open();
    LayoutTabs();
    UpdateArrows();
}

void TTabsView::AttachNativeWindow(RNativeWindow* window) {
    RView::AttachNativeWindow(window);
    LayoutTabs();
    // On detaching there is no window, so nothing is selected or invalidated.
    if (window == nullptr) return;
    // The ID is the current one, so TTabsView::SelectTab switches no pane and only scrolls the
    // selected tab into view.
    SelectTab(selectedTab_);
    Invalidate();
}

void TTabsView::SetFrame(const LongRect& rect, bool invalidate) {
    LongRect old;
    GetFrame(&old);
    RView::SetFrame(rect, invalidate);
    LongRect now;
    GetFrame(&now);
    // The frame is read back after the base call and compared with the old one, so a call that
    // changes nothing costs no repaint.
    if (old == now) return;
    UpdateArrows();
    Invalidate();
}

void TTabsView::GetTabRowRect(LongRect* limits) {
    int64_t spanned = 0;
    for (int32_t position = 1; position <= CountButtons(); ++position)
        if (RTabButton* button = ButtonAt(position)) spanned += button->GetSize().h;
    // The greatest width is twice the strip's left offset, plus the buttons, plus 8: an offset of
    // 20 and three buttons of 60 give 228. The sum is made in 64 bits and narrowed at the end.
    const int32_t stripLeft = strip_ != nullptr ? strip_->GetLocation().h : 0;
    const int32_t height = GetSize().v;
    *limits = {height, kMinimumRowWidth, height, WrapLong(2 * int64_t{stripLeft} + spanned + 8)};
}
