// Layouts of the workspace dialogs' views.

include "types.r";

// The Manage dialog's list: the names of the workspaces.
type TWSListView : RTextTableFields {
    array subviews: count16 {
        any view;
    } = {};
}
