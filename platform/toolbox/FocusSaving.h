#pragma once
#include <cstdint>

#include "foundation/objects/RObject.h"

class RViewInterface;

// A counted reference to a view that can outlive it: code that must draw again into the
// view it interrupted keeps one and refocuses through it. The view's reference is made on
// its first use; when the view is destroyed the reference forgets it and is freed with
// its last count. The cooperative threads save and restore each thread's focused view
// through these references (InstallPlatformHooks makes them their focus hooks).
class FocusRef : public RObject {
public:
    // The view's reference, made on first use; null for null.
    static FocusRef* ForView(RViewInterface* view);
    // Called as the view is destroyed.
    static void ViewDestroyed(RViewInterface* view);

    void AddRef() { ++count_; }
    void Release();
    // Focuses the view again, or lets the application clear the focus when it is gone.
    void Refocus();

    RViewInterface* GetView() const { return view_; }
    uint32_t GetCount() const { return count_; }

private:
    explicit FocusRef(RViewInterface* view) : view_(view) {}

    RViewInterface* view_;
    uint32_t count_ = 0;
};

// The focused view's reference with its count raised by one; null when no view has the
// drawing focus.
FocusRef* SaveFocusedView();
// Refocuses and releases the reference in the holder, then clears the holder.
void RestoreFocusedView(FocusRef** holder);
