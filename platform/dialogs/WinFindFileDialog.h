#pragma once
#include "foundation/files/FileRequests.h"

class RFileSpec;

// Asks the user where a missing file went: an open dialog on the missing file's name,
// offering the request's file types. A request already skipped (the user chose "Skip
// All" before) shows nothing.
class RWinFindFileDialog : public RFindFileRequest {
public:
    void Run(RFileSpec* missing);
};

// A request for the file types (not owned) with the message shown; null when memory runs
// out.
RWinFindFileDialog* NewWinFindFileDialog(PointerList* fileTypes, const char* message);
