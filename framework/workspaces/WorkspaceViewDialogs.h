#pragma once
#include <cstdint>

#include "framework/tables/TextTableViews.h"
#include "framework/workspaces/WorkspaceDialogs.h"

// The list of the Manage dialog: one row per workspace of a list, showing its name.
class TWSListView : public RTextListView {
public:
    static constexpr uint32_t kClassSignature = 0x77736C76;  // 'wslv'

    uint32_t GetClassSignature() override { return kClassSignature; }
    void GetItemText(int16_t item, RString& text) override;
    // One row per workspace (the list stays the caller's); the selection is dropped.
    void SetWorkspaces(const PointerList* workspaces);

private:
    const PointerList* workspaces_ = nullptr;
};

// The Save and Manage dialogs built from their templates of the current resource chain and
// run modally by the templates' dialog behaviour. The Save dialog does not end with 'ok  '
// while its name is empty: it runs again. A template without its dialog behaviour or its
// view raises -5. The window goes when the dialog ends, also on failure.
class RWorkspaceViewDialogs : public WorkspaceDialogs {
public:
    uint32_t RunSaveDialog(RString& name) override;
    uint32_t RunManageDialog(const PointerList& workspaces, int32_t* selectedRow) override;
};

// The dialogs a manager runs unless it was given others.
WorkspaceDialogs& GetWorkspaceViewDialogs();
