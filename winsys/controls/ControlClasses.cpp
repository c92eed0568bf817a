/*
 * Builds one static table of window classes on the first call and answers a reference to that same
 * table each time, so it lasts until the program ends.
 */
#include "winsys/controls/ControlClasses.h"

#include "winsys/controls/Button.h"
#include "winsys/controls/ComboBox.h"
#include "winsys/controls/Edit.h"
#include "winsys/controls/ScrollBar.h"
#include "winsys/controls/Static.h"
#include "winsys/dialogs/FileList.h"

// Each control keeps its own object in its first window bytes.
const std::vector<SystemClass>& ControlClasses() {
    // Room for one pointer to the control's object; "ComboLBox" is the entry that asks for no
    // bytes of its own.
    constexpr int kObject = sizeof(LONG_PTR);
    static const std::vector<SystemClass> classes = {
        {"BUTTON", SystemButtonProc, CS_DBLCLKS, kObject, IDC_ARROW},
        {"STATIC", StaticProc, 0, kObject, IDC_ARROW},
        {"EDIT", SystemEditProc, CS_DBLCLKS, kObject, IDC_IBEAM},
        {"SCROLLBAR", SystemScrollBarProc, CS_DBLCLKS, kObject, IDC_ARROW},
        {"COMBOBOX", SystemComboBoxProc, CS_DBLCLKS, kObject, IDC_ARROW},
        {"ComboLBox", ComboListProc, CS_SAVEBITS, 0, IDC_ARROW},
        {kFileListClass, FileListProc, CS_DBLCLKS, kObject, IDC_ARROW},
        {kListBoxClass, FileListProc, CS_DBLCLKS, kObject, IDC_ARROW},
    };
    return classes;
}
