#pragma once
#include <functional>
#include <string>
#include <vector>

#include "winsys/api/WinDef.h"

// The answers of the common file dialogs, queued by tests in the order the dialogs will
// take them. A dialog takes answers until one closes it: a cancel, or a path it accepts
// (one it refuses, such as a missing file that must exist, leaves it open for the next).
// With no answer left a dialog is cancelled.
//
// An answer acts as the user would: it presses `presses` first (each a WM_COMMAND from
// that control to the hook's dialog, which may close the dialog itself), then chooses the
// filter entry, lets `during` look at the dialog (given its frame) and act in it as the user
// (a double click on a file ends it), then types the path (an empty one keeps the name
// shown) and presses OK (or Cancel). OK on a folder's path enters the folder and one on a
// pattern shows the files it matches; several quoted names choose several files. A hook,
// or a flag's check, may refuse the name on OK: the dialog stays open for the next answer.
struct FileDialogAnswer {
    bool cancel = false;
    std::string path;
    // The 1-based filter entry the path was chosen under; 0 keeps the one shown.
    DWORD filterIndex = 0;
    std::vector<int> presses;
    std::function<void(HWND frame)> during;
};
void QueueFileDialogAnswer(const FileDialogAnswer& answer);

// What the program handed to the last file dialog it opened.
struct FileDialogRequest {
    bool save = false;
    DWORD flags = 0;
    std::string title;
    // Every part of the filter, NULs included, up to the final empty part.
    std::string filter;
    DWORD filterIndex = 0;
    std::string initialFile;
    std::string defaultExtension;
    std::string templateName;
};
const FileDialogRequest& GetLastFileDialogRequest();
int CountFileDialogsShown();
// Forgets the answers and the requests (ResetWinsys does this).
void ResetFileDialogs();
