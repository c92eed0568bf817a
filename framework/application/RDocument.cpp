/*
 * Gives documents their defaults: an empty title, and a window that closes directly without
 * asking.
 */
#include "framework/application/RDocument.h"

#include "foundation/strings/RString.h"
#include "framework/windows/RWindow.h"

void RDocument::GetTitle(RString* title) {
    title->AssignBytes("", 0);
}

void RDocument::CloseWindowOf(RWindow* window) {
    window->CloseWindow();
}
