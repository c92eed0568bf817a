#pragma once
#include <cstdint>

#include "framework/controls/RControl.h"
#include "platform/controls/RNativeControl.h"

class RPlatformDlog;

// A control that hosts a native dialog pane, so that the pane scrolls, clips, draws and
// takes keys and clicks like any other view. Each operation on the pane runs with the view
// focused and the pane embedded in the view's window, and parks the pane again after.
// The pane is shown only while the view is the target. Operations that need the focus do
// nothing when the view cannot take it; keys count as handled all the same.
class RPlatformDlogView : public RControl, public RNativeControlOwner {
public:
    static constexpr uint32_t kClassSignature = 0x47444453;  // 'GDDS'

    ~RPlatformDlogView() override;

    uint32_t GetClassSignature() override { return kClassSignature; }
    // In the superview at the location; the view keeps the size it is given.
    virtual void InitInSuperview(RView* superview, const LongPoint& location,
                                 const LongPoint& size);
    // Replaces the pane with one from the dialog resource and takes the pane's size.
    void CreateNativeDialog(int16_t dialogID);
    virtual void SetPaneShown(bool shown);
    RPlatformDlog* GetPane() const { return pane_; }

    void BecomeTarget() override;
    void ResignTarget() override;
    void Draw(const LongRect& rect) override;
    void MouseDown(const LongPoint& localPoint, REvent* event, void* data) override;
    bool DoKeyEvent(REvent* event) override;
    bool DoIdle(int32_t phase) override;
    bool DoMenuCommand(int32_t number) override;
    void PrepareMenus() override;
    void SetDimmed(bool dimmed, bool redraw, bool recurse) override;
    void ComputePortMapping() override;
    void Close() override;

    // RNativeControlOwner
    RNativeWindow* GetControlWindow() override { return GetNativeWindow(); }
    bool LiesInClippingView() override;
    void GetControlExtentInWindow(ShortRect* rect) override;
    void GetVisibleExtentInWindow(ShortRect* rect) override { GetVisibleRectInWindow(rect); }
    bool IsApplicationTarget() override;
    bool HasDefaultOutline() override { return false; }
    bool HasTexturedBackground() override { return false; }
    void DrawBackgroundBehind(const ShortRect& rect) override { DrawBackground(rect); }
    void HandleOwnCommand() override {}
    uint32_t GetViewClassSignature() override { return GetClassSignature(); }
    void AddFrameDrawer() override { RControl::AddFrameDrawer(); }
    REventHandler* GetHandler() override { return this; }
    void DoScrollPart(int16_t) override {}

private:
    // Runs the operation with the view focused and the pane embedded; false when the view
    // has no pane or cannot take the focus.
    template <typename Operation>
    bool WithPane(Operation&& operation);

    RPlatformDlog* pane_ = nullptr;
};
