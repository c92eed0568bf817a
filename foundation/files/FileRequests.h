#pragma once
#include <cstdint>

#include "foundation/containers/PointerList.h"
#include "foundation/memory/PooledObject.h"
#include "foundation/strings/FixedStrings.h"

// What a find-a-missing-file dialog is asked and answers: the path found, whether the
// user cancelled or skipped the file, the file types to offer (not owned) and the
// message shown.
class RFindFileRequest : public PooledObject {
public:
    virtual ~RFindFileRequest() = default;
    // Marks the request skipped while the user's "skip all" choice stands.
    virtual void PollCancel();

    RString255 foundPath;
    uint8_t cancelled = 0;
    uint8_t skipped = 0;
    PointerList* fileTypes = nullptr;
    RString1023 message;
};

// The process-wide "skip all" choice of the find dialogs.
void SetFindSkipAll();
void ClearFindCancel();

// Lets the user choose a folder; the platform's chooser derives from it.
class RFolderChooser : public PooledObject {
public:
    virtual ~RFolderChooser() = default;
    virtual void Run() = 0;
    virtual bool WasChosen() const { return chosen_ != 0; }
    virtual void GetFolderPath(RString& path) const { path.Assign(folderPath_); }

protected:
    RString255 folderPath_;
    uint8_t chosen_ = 0;
};
