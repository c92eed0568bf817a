/*
 * Finds program windows by handle through the toolbox client, and calls a function for each live
 * native window that has a handle.
 */
#include "platform/windowprocs/WindowObjects.h"

#include <vector>

#include "platform/toolbox/ToolboxClient.h"
#include "platform/windows/RWinNativeWindow.h"

RWindow* FindWindowObject(HWND handle) {
    if (handle == nullptr) return nullptr;
    return GetToolboxClient().FindWindowObject(handle);
}

void ForEachProgramWindow(void (*function)(HWND window, void* data), void* data) {
    // The function may make or drop native windows: the handles are taken first.
    std::vector<HWND> handles;
    // LiveWindowAt gives null past the last window, which ends the loop.
    for (size_t i = 0; RWinNativeWindow* native = RWinNativeWindow::LiveWindowAt(i); ++i)
        if (native->GetHandle() != nullptr) handles.push_back(native->GetHandle());
    // A handle may have been destroyed by an earlier call of the function, hence the test.
    for (HWND handle : handles)
        if (IsWindow(handle)) function(handle, data);
}
