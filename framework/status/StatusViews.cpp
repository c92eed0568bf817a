/*
 * Shows status lines and makes room for them in windows. Update compares the supplied text with
 * the one shown and merely invalidates the view; Draw then fetches the text again and stores it in
 * current_. The window function switches a window's own status view on or off, depending on
 * whether the application has a status bar.
 */
#include "framework/status/StatusViews.h"

#include <algorithm>

#include "foundation/utilities/UISettings.h"
#include "foundation/utilities/ValueRecords.h"
#include "framework/application/RApplication.h"
#include "framework/dialogitems/ItemTexts.h"
#include "framework/dialogitems/RStaticText.h"
#include "framework/drawing/PortSaver.h"
#include "framework/progress/ProgressTask.h"
#include "framework/scrollviews/RScrollView.h"
#include "framework/windows/RWindow.h"
#include "platform/ports/Bevels.h"
#include "platform/ports/RGDPort.h"

void TStatusView::FinishCreate(RDocument* document) {
    RView::FinishCreate(document);
    stringList_ = kStringList;
    // A text view that came with the template is kept as it is.
    if (GetTextView() != nullptr) return;
    auto* text = new RStaticText;
    const LongPoint& size = GetSize();
    // The text sits 2 pixels inside on every side, hence 4 less each way: a view 20 by 100 gets a
    // text of 16 by 96.
    RStaticText::InitStaticText(text, this, {2, 2},
                                {WrapLong(int64_t{size.v} - 4), WrapLong(int64_t{size.h} - 4)},
                                kStoredLength, kStoredLength, -1, 0);
    text->SetIdentifier(kTextViewID);
    text->SetJustification(1, false);
    text->SetTextStyle(GetUISettings().textStyle);
    text->SetOpaque(true);
}

RStaticText* TStatusView::GetTextView() {
    return dynamic_cast<RStaticText*>(FindSubview(kTextViewID));
}

bool TStatusView::GetStatusText(RString* text) {
    LoadListText(stringList_, GetStatusIndex(), text);
    return true;
}

void TStatusView::Draw(const LongRect&) {
    RStaticText* view = GetTextView();
    // When no text is supplied, the text view is left untouched. The hold flag is tested first, so
    // a held text is not even asked for.
    if (!holds_ && view != nullptr && GetStatusText(&current_)) {
        PortSaver saver;
        view->SetText(current_, true);
    }
    ShortRect area;
    GetExtentInWindow(&area);
    area.top = static_cast<int16_t>(area.top + 1);
    area.Inset({1, 1});
    if (RGDPort* port = GetPort()) DrawSunkenBevel(port, area, false);
}

void TStatusView::Update(bool redrawNow, bool force) {
    RString255 text;
    // Without a new text the current one stands in, so the comparison finds no change and only a
    // forced update goes on.
    if (!GetStatusText(&text)) text.Assign(current_);
    if (!force && SameText(text, current_)) return;
    // An update that goes through ends the hold; otherwise Draw would skip fetching the new text.
    holds_ = false;
    {
        PortSaver saver;
        Invalidate();
        if (redrawNow) Redraw();
    }
    if (RGDPort* port = GetPort()) port->ResetPen();
}

void TStatusViewInBar::FinishCreate(RDocument* document) {
    TStatusView::FinishCreate(document);
    RString255 text;
    LoadListText(kIdleTextList, 1, &text);
    // Cuts the text to the 63 bytes that idleText_ holds.
    idleText_.AssignBytes(text.GetBuffer(), std::min(text.GetByteLength(), int32_t{63}));
}

bool TStatusViewInBar::GetStatusText(RString* text) {
    // Answering false keeps Draw from writing over the progress message.
    if (IsProgressActive()) return false;
    text->Assign(idleText_);
    RApplication* application = GetApplication();
    if (RWindow* window = application != nullptr ? application->GetActiveWindow() : nullptr)
        window->AdjustStatusText(text);
    return true;
}

namespace {

constexpr uint32_t kApplyViewID = FourCharCode("APLY");
constexpr uint32_t kScrollViewID = FourCharCode("SCRL");
constexpr uint32_t kContentViewID = FourCharCode("VIEW");
constexpr uint32_t kBottomBarID = FourCharCode("BOTL");

}  // namespace

void UpdateWindowStatusArea(RWindow* window, uint32_t statusViewID) {
    RApplication* application = GetApplication();
    // A missing application counts as having no status bar, so the window shows its own view.
    const bool show = application == nullptr || application->GetStatusBar() == nullptr;
    RView* status = window->FindSubview(statusViewID);
    // The view's own flag: a window that is not on screen shows none of its views, and
    // must still not shift its neighbours twice.
    if (status == nullptr || status->IsShownItself() == show) return;
    RView* apply = window->FindSubview(kApplyViewID);
    RView* scroller = window->FindSubview(kScrollViewID);
    // 'VIEW' is tried only when 'SCRL' is absent. If the view found is not a scroll view, the
    // insets are left alone.
    if (scroller == nullptr) scroller = window->FindSubview(kContentViewID);
    auto* scrollView = dynamic_cast<RScrollView*>(scroller);
    RView* bottom = window->FindSubview(kBottomBarID);

    // Frames wrap at 32 bits, as every coordinate sum of views does.
    const int32_t width =
        WrapLong(show ? int64_t{status->GetSize().h} : -int64_t{status->GetSize().h});
    const LongPoint& at = status->GetLocation();
    if (apply != nullptr)
        apply->SetLocation(show ? LongPoint{at.v, WrapLong(int64_t{at.h} + width)} : at, true);
    if (scrollView != nullptr) {
        LongRect insets = scrollView->GetBarInsets();
        insets.left = WrapLong(int64_t{insets.left} + width);
        scrollView->SetBarInsets(insets);
    }
    if (bottom != nullptr) {
        const LongPoint& size = bottom->GetSize();
        bottom->SetSize({size.v, WrapLong(int64_t{size.h} + width)}, false);
    }
    // The scroll bars are laid out after the insets and the bottom bar have their new sizes.
    if (scrollView != nullptr) scrollView->LayoutScrollBars(false);
    status->Show(show, false);
    (bottom != nullptr ? bottom : status)->Invalidate();
}

void UpdateStatusBarText() {
    RApplication* application = GetApplication();
    RWindow* bar = application != nullptr ? application->GetStatusBar() : nullptr;
    if (bar == nullptr) return;
    // Unforced, so an unchanged text causes no redraw.
    if (auto* status = dynamic_cast<TStatusView*>(bar->FindSubview(TStatusViewInBar::kIdentifier)))
        status->Update(false, false);
}
