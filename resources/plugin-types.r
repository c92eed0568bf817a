// Layouts of the plug-in chooser's views.

include "types.r";

// The chooser's list: the names of the plug-ins of one kind.
type TPlugListView : RTextTableFields {
    array subviews: count16 {
        any view;
    } = {};
}
