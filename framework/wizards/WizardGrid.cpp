/*
 * Lays out a page's choices as table cells and draws them all with one shared cell view, refilled
 * for each cell just before drawing. SetupGrid stores the page, step and wizard that drawing,
 * selecting and hit testing read later, and ForgetPage drops the page and step again. Each
 * selection passes through SelectCell, which asks IsChoiceEnabled and relabels the default button,
 * so that state must be stored before the first cell is selected.
 */
#include "framework/wizards/WizardGrid.h"

#include <algorithm>

#include "foundation/events/REvent.h"
#include "foundation/failure/Failure.h"
#include "foundation/objects/ClassRegistry.h"
#include "framework/dialogitems/RButton.h"
#include "framework/dialogitems/RIconControl.h"
#include "framework/dialogitems/RStaticText.h"
#include "framework/windows/RWindow.h"
#include "framework/wizards/WizardEngine.h"
#include "framework/wizards/WizardResources.h"
#include "platform/ports/RGDPort.h"

REGISTER_CLASS(TWizardCell)
REGISTER_CLASS(TWizardGridView)

namespace {

constexpr uint32_t kPreviousButton = 0x50726576;  // 'Prev'
constexpr int16_t kHiliteFrameWidth = 2;

}  // namespace

void TWizardCell::FinishCreate(RDocument* document) {
    RView::FinishCreate(document);
    // A subview that is missing or of another class leaves its pointer null, and SetContent skips
    // that part.
    picture_ = dynamic_cast<RIconControl*>(FindSubview(kPictureView));
    title_ = dynamic_cast<RStaticText*>(FindSubview(kTitleView));
    help_ = dynamic_cast<RStaticText*>(FindSubview(kHelpView));
}

void TWizardCell::SetContent(RIconCache* cache, int32_t key, const RString& title,
                             const RString& help) {
    if (picture_ != nullptr) picture_->SetIconCache(key != 0 ? cache : nullptr, key);
    if (title_ != nullptr) title_->SetText(title, false);
    if (help_ != nullptr) help_->SetText(help, false);
}

TWizardGridView::~TWizardGridView() {
    FreeCellView();
}

void TWizardGridView::FreeCellView() {
    auto* cell = dynamic_cast<TWizardCell*>(cellView_);
    // Emptied before deletion, so the picture view lets go of the page's icon cache first. Without
    // a cell view nothing happens here, and deleting null is harmless.
    if (cell != nullptr) cell->SetContent(nullptr, 0, RString15(), RString15());
    delete cellView_;
    cellView_ = nullptr;
}

int32_t TWizardGridView::ChoiceCount() const {
    return page_ != nullptr ? static_cast<int32_t>(page_->choices.size()) : 0;
}

void TWizardGridView::SetupGrid(RView* cellView, bool lastStep, WizardState* wizard,
                                ChoicePage* page, const WizardStep* step, int16_t firstChoice) {
    // The old cells go before the arguments are checked: a refused call leaves the grid empty and
    // does not take over the cell view passed in.
    DeleteFirstRows(GetRowCount());
    DeleteFirstColumns(GetColumnCount());
    if (page == nullptr || cellView == nullptr) {
        RaiseFailure(kFailNullObject, 0);
        return;
    }
    // A caller may pass the current cell view again, and then it must not be freed.
    if (cellView != cellView_) FreeCellView();
    cellView_ = cellView;
    page_ = page;
    step_ = step;
    wizard_ = wizard;
    lastStep_ = lastStep;
    const LongPoint cellSize = cellView->GetSize();
    const int32_t count = ChoiceCount();
    if (count > 0 && cellSize.h > 0 && cellSize.v > 0) {
        // The grid's own frame follows its columns; the width to fill is its superview's.
        const int32_t width = GetSuperview() != nullptr ? GetSuperview()->GetSize().h : GetSize().h;
        // At least one column is made even when a cell is wider than the view. With a width of 330
        // and cells 100 wide there are 3 columns, and 7 choices need (7 + 2) / 3 = 3 rows.
        const auto columns =
            static_cast<int16_t>(std::clamp<int32_t>(width / cellSize.h, 1, kMaxCount));
        AppendColumns(columns, static_cast<int16_t>(cellSize.h));
        AppendRows(
            static_cast<int16_t>(std::min<int32_t>((count + columns - 1) / columns, kMaxCount)),
            static_cast<int16_t>(cellSize.v));
        // An out-of-range choice is moved to the nearest valid one. The cell is given as column,
        // then row: choice 5 in 3 columns has index 4 and becomes column 2, row 2.
        const int32_t first = std::clamp<int32_t>(firstChoice, 1, count) - 1;
        SelectCell(
            {static_cast<int16_t>(first % columns + 1), static_cast<int16_t>(first / columns + 1)},
            false, false, true);
        ScrollIntoView(false);
    } else if (wizard != nullptr) {
        // Nothing can be picked: the page leads on only when it is not the last.
        SetNextLabel(wizard, lastStep);
    }
    if (wizard != nullptr)
        SetScrollStep(wizard, static_cast<int16_t>(cellSize.h), static_cast<int16_t>(cellSize.v));
}

void TWizardGridView::ForgetPage() {
    DeleteFirstRows(GetRowCount());
    DeleteFirstColumns(GetColumnCount());
    // The cell view itself stays for the next page; only its content is cleared, so it holds no
    // pointer into the page being forgotten.
    if (auto* cell = dynamic_cast<TWizardCell*>(cellView_))
        cell->SetContent(nullptr, 0, RString15(), RString15());
    page_ = nullptr;
    step_ = nullptr;
}

int32_t TWizardGridView::ChoiceIndex(ShortPoint cell) {
    // Choices run along the rows: column 2, row 2 of 3 columns gives 1 * 3 + 2 - 1 = 4. This must
    // stay the inverse of the cell computed in SetupGrid.
    return (cell.v - 1) * GetColumnCount() + cell.h - 1;
}

bool TWizardGridView::IsValidCell(ShortPoint cell) {
    if (cell.h < 1 || cell.v < 1 || cell.h > GetColumnCount() || cell.v > GetRowCount())
        return false;
    // The last row may be partly filled: 7 choices in a 3 by 3 grid leave its last two cells
    // invalid.
    return ChoiceIndex(cell) < ChoiceCount();
}

bool TWizardGridView::IsChoiceEnabled(ShortPoint cell) {
    if (!lastStep_) return true;
    const int32_t index = ChoiceIndex(cell);
    // No cell picked (a page without choices): nothing can open a sub-sequence.
    if (step_ != nullptr && index < 0) return false;
    if (step_ == nullptr || index >= static_cast<int32_t>(step_->entries.size())) {
        RaiseFailure(kFailGeneral, 0);
        return false;
    }
    // Entries match choices by position, and a subSequence of 0 means the choice leads nowhere
    // further.
    return step_->entries[static_cast<size_t>(index)].subSequence != 0;
}

void TWizardGridView::SetCellHilite(const CellSet& cells, uint8_t, uint8_t to) {
    if (to != kHiliteNormal && to != kHiliteActive) return;
    if (!Focus(true)) return;
    CellSet rects;
    SetSelectionHilite(cells, &rects);
    RGDPort* port = GetPort();
    if (port == nullptr) return;
    RGB16 color;
    // Returning to normal draws the same frame in the erase colour, which makes it disappear.
    if (to == kHiliteNormal) GetEraseColor(&color);
    port->SetPen(RGDPort::kPenCopy, RGDPort::kPenSolid, kHiliteFrameWidth, color.red, color.green,
                 color.blue);
    rects.DrawEach(port);
    port->ResetPen();
}

void TWizardGridView::DrawCell(ShortPoint cell, const LongRect& rect) {
    const int32_t index = ChoiceIndex(cell);
    auto* cellView = dynamic_cast<TWizardCell*>(cellView_);
    // Cells after the last choice stay blank.
    if (index < 0 || index >= ChoiceCount() || cellView == nullptr) return;
    WizardChoice& choice = page_->choices[static_cast<size_t>(index)];
    // The key must be fetched before page_->iconCache is read below, because the first call
    // creates that cache.
    const int32_t key = GetChoiceIcon(page_, index);
    // The cell view is a subview only while it draws, so between draws the grid can delete it
    // without detaching it.
    AddSubview(cellView);
    cellView->SetLocation({rect.top, rect.left}, false);
    cellView->SetContent(page_->iconCache, key, choice.name, choice.description);
    LongRect own;
    // The rectangle is moved to the cell view's own origin: top 100, left 200 becomes 0, 0 with
    // the size unchanged.
    rect.OffsetNegative(&own, {rect.top, rect.left});
    cellView->DrawAll(own);
    RemoveSubview(cellView);
    Focus(true);
}

void TWizardGridView::SelectCell(ShortPoint cell, bool extend, bool hilite, bool select) {
    RTableView::SelectCell(cell, extend, hilite, select);
    if (wizard_ == nullptr) return;
    ShortPoint first;
    // Read after the table has changed its selection, so the label follows the new choice.
    GetFirstSelectedCell(&first);
    SetNextLabel(wizard_, !IsChoiceEnabled(first));
}

void TWizardGridView::MouseDown(const LongPoint& point, REvent* event, void* data) {
    if (event != nullptr && event->clickCount == 2) {
        if (event->IsOptionKeyDown()) {
            RWindow* window = GetWindowView();
            RView* previous = window != nullptr ? window->FindSubview(kPreviousButton) : nullptr;
            if (previous != nullptr && previous->IsEnabled() && previous->IsShown())
                previous->DoEvent(RButton::kHitEvent, previous, nullptr);
            // An option double click ends here even when 'Prev' is missing, hidden or disabled,
            // and never selects a cell.
            return;
        }
        ShortPoint cell;
        // A double click on an empty or unselected cell falls through and is handled as an
        // ordinary click.
        if (FindCell(point, &cell) == kInContent && IsValidCell(cell) && IsCellSelected(cell)) {
            DoEvent(kEndPageEvent, this, event);
            return;
        }
    }
    RTableView::MouseDown(point, event, data);
}
