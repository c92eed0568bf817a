#pragma once
#include <cstdint>

class PointerList;
class RString;

// The Save and Manage dialogs as the workspace manager runs them: 'View' 10005 with the
// name field 'NAME' and 'View' 10006 with the list 'LIST' of the workspaces' names. Each
// run answers the item that ended the dialog; the dialog window is closed when it returns.
class WorkspaceDialogs {
public:
    static constexpr int16_t kSaveViewID = 10005;
    static constexpr int16_t kManageViewID = 10006;
    static constexpr uint32_t kNameView = 0x4E414D45;  // 'NAME'
    static constexpr uint32_t kListView = 0x4C495354;  // 'LIST'
    static constexpr uint32_t kOKItem = 0x6F6B2020;    // 'ok  '

    virtual ~WorkspaceDialogs() = default;
    // name holds the proposal on entry and the text of 'NAME' when the dialog ended.
    virtual uint32_t RunSaveDialog(RString& name) = 0;
    // selectedRow answers the first selected row (from 1), 0 for none.
    virtual uint32_t RunManageDialog(const PointerList& workspaces, int32_t* selectedRow) = 0;
};

// The Save dialog's behaviour: it refuses to end with 'ok  ' while the name is empty.
class TWSSaveDlgBehavior {
public:
    static bool AllowsEnd(uint32_t item, const RString& name);
};
