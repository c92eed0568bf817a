#pragma once
#include <cstdint>

#include "foundation/containers/PointerList.h"
#include "images/batch/QueueBehavior.h"

class PlugInRecord;

// The image module's batch queue: its jobs enhance or filter image files. It accepts
// every file type that some format plug-in reads and keeps the list of the format
// plug-ins that write, in the application's order, for the jobs' settings.
class TAAQueueBehavior : public TQueueBehavior {
public:
    // Also registers the settings dialog's classes.
    TAAQueueBehavior();

    // The reading formats' file types; the writing formats refreshed.
    void AddFileTypes(PointerList* types) override;
    // A new job whose name is the file's full path.
    TQueueItem* MakeItem(RFileSpec* file, bool plainChoice) override;

    // The application's format plug-ins that write files, again.
    void RefreshWritingFormats();
    const PointerList& GetWritingFormats() const { return writers_; }

private:
    PointerList writers_;
};

// Puts the queue into the image application's makers and registers the queue's classes;
// the program calls it before start-up.
void InstallBatchQueue();
