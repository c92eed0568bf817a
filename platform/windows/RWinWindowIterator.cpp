/*
 * Walks the live native windows by an index kept between calls, giving one accepted rectangle a
 * call, then the document area once.
 */
#include "platform/windows/RWinWindowIterator.h"

#include "platform/toolbox/ScreenGeometry.h"
#include "platform/toolbox/ShellWindows.h"
#include "platform/windows/RWinNativeWindow.h"

bool RWinWindowIterator::Next(ShortRect* rect) {
    // The index advances before the tests, so a skipped window is not tested again.
    while (RWinNativeWindow* window = RWinNativeWindow::LiveWindowAt(index_++)) {
        if (!window->HasFloatingFrame() || !window->IsVisible() || window->IsDocked()) continue;
        if (predicate_ != nullptr && !predicate_(window->GetOwner(), data_)) continue;
        RECT outer;
        GetWindowRect(window->GetHandle(), &outer);
        RectToShortRect(outer, rect);
        return true;
    }
    if (done_) return false;
    done_ = true;
    GetDocumentAreaScreenRect(rect);
    return true;
}
