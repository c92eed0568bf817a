#pragma once
#include "foundation/files/FileSelection.h"
#include "winsys/api/WinDef.h"

// Choosing several files: the old-style open dialog on its "KVMULTIGET" template, whose
// hook adds the files the user picks to the chosen list (shown in list 1902) and removes
// them again. "Close" ends the choice; "Cancel" ends it unfinished. The filter offers the
// given file types (not owned; none: none) before all files.
class RWinMultipleFileDialog : public RFileSelection {
public:
    using RFileSelection::RFileSelection;
    void Run() override;
    void Cancel() override {}
    void SetFileTypes(const PointerList* types) { types_ = types; }
    // The dialog's title; empty: the template's.
    void SetTitle(const RString& title) { title_.Assign(title); }

    // The hook's work, on the dialog window.
    void Started(HWND dialog);
    bool Command(HWND dialog, int control, int notification);
    void SetFinished(bool finished) { finished_ = finished ? 1 : 0; }

private:
    const PointerList* types_ = nullptr;
    RString255 title_;
};

// Null when memory runs out.
RWinMultipleFileDialog* NewWinMultipleFileDialog(PointerList* givenList, void* userData,
                                                 RFileSelection::ItemMaker maker,
                                                 bool useGivenList);
