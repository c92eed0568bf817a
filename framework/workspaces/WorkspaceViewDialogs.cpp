/*
 * Runs the workspace dialogs modally and returns the item that ended each, with the typed name or
 * the selected row. A run builds its window from a template, looks up the one view it needs, fills
 * it, runs the window and reads the view back before the window closes. The list view borrows the
 * caller's workspaces only for the length of the run.
 */
#include "framework/workspaces/WorkspaceViewDialogs.h"

#include <algorithm>
#include <optional>

#include "foundation/failure/Failure.h"
#include "foundation/objects/ClassRegistry.h"
#include "foundation/strings/RHeapString.h"
#include "framework/dialogitems/RStaticText.h"
#include "framework/views/ViewServer.h"
#include "framework/windows/RWindow.h"
#include "framework/workspaces/RWorkspaceDock.h"

REGISTER_CLASS(TWSListView)

namespace {

// The dialog's window, closed (and freed) when the run ends however it ends.
class DialogWindow {
public:
    explicit DialogWindow(int16_t templateID)
        : window_(GetViewServer().CreateViewsByID(templateID, nullptr)) {}
    // FreesOnClose is asked first because CloseWindow may free the window, after which it can't be
    // asked.
    ~DialogWindow() {
        if (window_ == nullptr) return;
        const bool frees = window_->FreesOnClose();
        window_->CloseWindow();
        if (!frees) delete window_;
    }
    // A copy would close the same window a second time.
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;

    // The view of the identifier as the class asked for; -5 when either it or the dialog
    // behaviour is missing, since without one a modal run would close the window at once.
    template <typename View>
    View* Require(uint32_t identifier) {
        View* view = window_ != nullptr && window_->GetDialogBehavior() != nullptr
                         ? dynamic_cast<View*>(window_->FindSubview(identifier))
                         : nullptr;
        if (view == nullptr) RaiseFailure(kFailNullObject, 0);
        return view;
    }
    // A failed run has already closed the window.
    uint32_t Run() {
        uint32_t item = RWindow::kBlankItem;
        if (std::optional<CaughtFailure> failure =
                CatchFailure([&] { item = window_->RunModal(); })) {
            // Cleared before the failure is raised again, so that the destructor doesn't touch the
            // closed window.
            window_ = nullptr;
            RaiseFailure(failure->code, failure->message);
        }
        return item;
    }

private:
    RWindow* window_;
};

}  // namespace

void TWSListView::GetItemText(int16_t item, RString& text) {
    auto* workspace =
        workspaces_ != nullptr ? static_cast<RWorkspaceDock*>(workspaces_->At(item)) : nullptr;
    // Without a list, or with a null entry in it, the row shows an empty text.
    if (workspace == nullptr) {
        text.AssignBytes("", 0);
        return;
    }
    text.Assign(workspace->name);
}

// The old selection and rows go before the pointer changes. At most kMaxCount rows are added,
// which bounds the narrowing to int16_t; workspaces past that aren't listed.
void TWSListView::SetWorkspaces(const PointerList* workspaces) {
    DeselectAll(false);
    DeleteFirstItems(GetRowCount());
    workspaces_ = workspaces;
    const int32_t count = workspaces != nullptr ? workspaces->Count() : 0;
    if (count > 0)
        AppendRows(static_cast<int16_t>(std::min<int32_t>(count, kMaxCount)), GetLineHeight());
    Invalidate();
}

uint32_t RWorkspaceViewDialogs::RunSaveDialog(RString& name) {
    DialogWindow dialog(kSaveViewID);
    auto* field = dialog.Require<RStaticText>(kNameView);
    if (field == nullptr) return RWindow::kBlankItem;
    field->SetText(name, false);
    RHeapString text;
    uint32_t item = RWindow::kBlankItem;
    do {
        // Typing goes to the name again after OK refused an empty one.
        field->MakeTarget();
        // Each pass runs the same window again, so the text typed so far is still in the field.
        item = dialog.Run();
        field->GetText(&text);
    } while (!TWSSaveDlgBehavior::AllowsEnd(item, text));
    // The name is replaced whichever item ended the dialog, so callers must check the item. Longer
    // text is cut: with a capacity of 31, 40 bytes typed give the first 31.
    name.AssignBytes(text.GetBuffer(), std::min(text.GetByteLength(), name.GetCapacity()));
    return item;
}

uint32_t RWorkspaceViewDialogs::RunManageDialog(const PointerList& workspaces,
                                                int32_t* selectedRow) {
    DialogWindow dialog(kManageViewID);
    auto* list = dialog.Require<TWSListView>(kListView);
    *selectedRow = 0;
    if (list == nullptr) return RWindow::kBlankItem;
    list->SetWorkspaces(&workspaces);
    const uint32_t item = dialog.Run();
    ShortPoint first;
    list->GetFirstSelectedCell(&first);
    *selectedRow = list->HasSelection() ? first.v : 0;
    // Comes after the selection is read, since SetWorkspaces drops it.
    list->SetWorkspaces(nullptr);
    return item;
}

WorkspaceDialogs& GetWorkspaceViewDialogs() {
    static RWorkspaceViewDialogs dialogs;
    return dialogs;
}
