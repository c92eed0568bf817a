#pragma once
#include "framework/views/RView.h"

class RNativeWindow;

// The root of a window's view tree, as the views and drawers use it: it answers its own
// native window and active state, and knows whether and where it draws a grow box. The
// window layer derives the full window from it.
class RWindow : public RView {
public:
    RNativeWindow* GetNativeWindow() override { return nativeWindow_; }
    RWindow* GetWindowView() override { return this; }
    bool IsActive() override { return active_; }
    // The grow box's rectangle in window coordinates.
    virtual void GetGrowBoxRect(ShortRect* rect) = 0;

    bool HasGrowBox() const { return hasGrowBox_; }
    // The number of the template the window was built from; '****' until it is known.
    uint32_t GetTemplateID() const { return templateID_; }
    void SetTemplateID(uint32_t id) { templateID_ = id; }
    // The identifier of the subview that becomes the target; four blanks for none.
    uint32_t GetTargetViewIdentifier() const { return targetViewIdentifier_; }
    // The view that receives keys and commands; null for the window itself.
    virtual void SetTarget(RView* view) { target_ = view; }
    RView* GetTargetView() const { return target_; }

protected:
    RNativeWindow* nativeWindow_ = nullptr;
    bool active_ = false;
    bool hasGrowBox_ = false;
    uint32_t templateID_ = 0x2A2A2A2A;
    uint32_t targetViewIdentifier_ = 0x20202020;
    RView* target_ = nullptr;
};
