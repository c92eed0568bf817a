#pragma once
#include "foundation/events/RCommand.h"

// Undo/Redo (101) of a context's last command: undoes it when it is done, else redoes it.
// It neither undoes nor changes anything itself, so performing it commits nothing. When
// the undo or redo fails, the last command counts as not done and is committed.
class RUndoCommand : public RCommand {
public:
    explicit RUndoCommand(RCommandContext* context);

    void DoIt() override;
};
