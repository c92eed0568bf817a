/*
 * Asks the window to close when the command's turn comes, provided it is still in the window list.
 */
#include "framework/windows/RCloseWindowCommand.h"

#include "framework/windows/RWindow.h"
#include "framework/windows/WindowList.h"

RCloseWindowCommand::RCloseWindowCommand(RWindow* window)
    : RCommandBase(kNumber, window, window), window_(window) {}

void RCloseWindowCommand::Process() {
    if (IsInWindowList(window_)) window_->RequestClose();
}
