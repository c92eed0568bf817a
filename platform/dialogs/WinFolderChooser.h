#pragma once
#include "foundation/files/FileRequests.h"

// The folder chooser: the old-style open dialog on its folder template, which closes on
// "Select" with a made-up file name, so that the folder shown is the one chosen.
class RWinFolderChooser : public RFolderChooser {
public:
    void Run() override;
};

// Null when memory runs out.
RFolderChooser* NewWinFolderChooser();
