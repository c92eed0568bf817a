/*
 * Runs the dialog that shows and hides dockable windows. FinishCreate copies the manager's list
 * into rows_, drawing and presses work on that copy, and ApplyChecks carries differences over to
 * the windows once the dialog ends with kOkItem. Ending it otherwise leaves the windows as they
 * were. Table rows count from 1 and rows_ from 0, hence the repeated subtraction.
 */
#include "framework/docking/RToolbarListView.h"

#include "foundation/failure/Failure.h"
#include "framework/docking/DockManager.h"
#include "framework/docking/RDockableWindow.h"
#include "framework/views/ViewServer.h"
#include "platform/ports/RGDPort.h"

namespace {

constexpr int16_t kToolbarsDialogID = 852;
constexpr uint32_t kOkItem = 0x6F6B2020;  // 'ok  '
constexpr int16_t kDefaultRowHeight = 18;

}  // namespace

void RToolbarListView::FinishCreate(RDocument* document) {
    RTextListView::FinishCreate(document);
    // Read before the rows are deleted, since the template's first row supplies the height for the
    // new ones.
    const int16_t height = GetRowCount() > 0 ? GetRowHeight(1) : kDefaultRowHeight;
    if (GetRowCount() > 0) DeleteRows(1, GetRowCount());
    rows_.clear();
    DockManager* manager = GetDockManager();
    if (manager == nullptr) return;
    for (int32_t i = 1; i <= manager->GetWindows().Count(); ++i) {
        Row row;
        row.window = manager->WindowAt(i);
        row.window->GetDockName(&row.name);
        row.checked = row.window->IsShown();
        rows_.push_back(row);
    }
    if (!rows_.empty()) AppendRows(static_cast<int16_t>(rows_.size()), height);
}

void RToolbarListView::GetItemText(int16_t item, RString& text) {
    // An item outside the list leaves the caller's text untouched.
    if (item < 1 || item > static_cast<int16_t>(rows_.size())) return;
    text.Assign(rows_[static_cast<size_t>(item - 1)].name);
}

void RToolbarListView::DrawCell(ShortPoint cell, const LongRect& content) {
    RGDPort* port = GetPort();
    if (port == nullptr || cell.v < 1 || cell.v > static_cast<int16_t>(rows_.size())) return;
    const Row& row = rows_[static_cast<size_t>(cell.v - 1)];
    ShortRect area;
    LocalToWindowRect(content, &area);
    ShortRect text = area;
    text.left = static_cast<int16_t>(text.left + kTextInset);
    port->DrawTextInRect(text, row.name, GetJustification(), 0);
    if (!row.checked) return;
    port->ResetPen();
    // The check mark fits left of the text, which starts 10 in. In an 18-high row at the origin it
    // runs from (1, 5) down to (4, 15) and up to (7, 3), given as h, v.
    port->MoveTo(static_cast<int16_t>(area.left + 1), static_cast<int16_t>(area.top + 5));
    port->LineTo(static_cast<int16_t>(area.left + 4), static_cast<int16_t>(area.bottom - 3));
    port->LineTo(static_cast<int16_t>(area.left + 7), static_cast<int16_t>(area.top + 3));
}

void RToolbarListView::MouseDown(const LongPoint& point, REvent*, void*) {
    ShortPoint cell;
    PointToCell(point, &cell);
    // Presses outside the filled rows change nothing.
    if (cell.v < 1 || cell.v > static_cast<int16_t>(rows_.size())) return;
    Row& row = rows_[static_cast<size_t>(cell.v - 1)];
    row.checked = !row.checked;
    InvalidateCell(cell);
}

void RToolbarListView::ApplyChecks() {
    DockManager* manager = GetDockManager();
    for (Row& row : rows_) {
        // A window freed while the dialog ran has left the manager's list.
        if (manager == nullptr || manager->GetWindows().IndexOf(row.window) == 0) continue;
        // Windows already in the wanted state are skipped, which avoids a needless docking change.
        if (row.window->IsShown() != row.checked) row.window->Show(row.checked, true);
    }
}

void RunToolbarsDialog() {
    RWindow* dialog = FailIfNull(GetViewServer().CreateViewsByID(kToolbarsDialogID, nullptr));
    if (dialog == nullptr) return;
    auto* list =
        dynamic_cast<RToolbarListView*>(dialog->FindSubview(RToolbarListView::kIdentifier));
    if (list == nullptr) {
        // Closed before the failure is raised, because FailIfNull may not return and the dialog
        // would stay behind.
        dialog->CloseWindow();
        FailIfNull(list);
        return;
    }
    // Modal whatever the template says, so the loop runs and the window is still there
    // after it (RunModal closes it itself only when its loop fails).
    dialog->SetModal(true);
    const uint32_t item = dialog->RunModal();
    // The list is a subview of the dialog, so its checks have to be applied before the dialog
    // closes.
    if (item == kOkItem) list->ApplyChecks();
    dialog->CloseWindow();
}
