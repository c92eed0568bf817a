#pragma once
#include "framework/controls/RControl.h"
#include "platform/controls/RNativeControl.h"

// A control shown through a native control of a kind (push button 0, check box 1, radio
// button 2, scroll bar 16, pop-up 1016). It keeps 32-bit values and hands the native control
// 16-bit copies shifted right by scaleShift, which brings the maximum to 0x7FFF or below.
class RPlatformControl : public RControl, public RNativeControlOwner {
public:
    static constexpr int32_t kNoKind = 99;

    RPlatformControl();
    ~RPlatformControl() override;

    // Building in code; a failure deletes the control and passes on.
    static void InitPlatformControl(RPlatformControl* control, RView* superview,
                                    const LongPoint& location, const LongPoint& size,
                                    int32_t horizontalDeterminer, int32_t verticalDeterminer,
                                    const RString& title, int32_t value, int32_t minimum,
                                    int32_t maximum, int32_t kind);

    void* DoEvent(int32_t number, RObject* source, void* data) override;
    void BecomeTarget() override;
    void ResignTarget() override;
    void Activate(bool active) override;
    void SetFrame(const LongRect& rect, bool invalidate) override;
    bool Focus(bool erase) override;
    void Unfocus() override {}
    void ComputePortMapping() override;
    void SetDimmed(bool dimmed, bool redraw, bool recurse) override;
    void Draw(const LongRect& rect) override;
    void MouseDown(const LongPoint& localPoint, REvent* event, void* data) override;
    void SetHilite(uint8_t state, bool redraw) override;
    void OffsetInset(const LongPoint& delta, bool redraw) override;
    void SetInset(const LongRect& inset, bool redraw) override;
    void SetTextStyle(const UITextStyle& style) override;

    // Makes the native control of the kind; raises -5 when the factory makes none.
    virtual void CreateNativeControl(const RString& title, int32_t value, int32_t minimum,
                                     int32_t maximum, int32_t kind);
    virtual int32_t GetMaximum() { return maximum_; }
    virtual int32_t GetMinimum() { return minimum_; }
    virtual int32_t GetValue() { return value_; }
    virtual void SetMaximum(int32_t maximum, bool redraw);
    virtual void SetMinimum(int32_t minimum, bool redraw);
    virtual void SetValue(int32_t value, bool redraw);
    virtual void SetValues(int32_t value, int32_t minimum, int32_t maximum, bool redraw);
    virtual int16_t GetNativeMaximum();
    virtual int16_t GetNativeMinimum();
    virtual void GetNativeText(RString* text);
    virtual int16_t GetNativeValue();
    virtual void SetNativeMaximum(int16_t maximum, bool redraw);
    virtual void SetNativeMinimum(int16_t minimum, bool redraw);
    virtual void SetNativeText(const RString& text, bool redraw);
    virtual void SetNativeValue(int16_t value, bool redraw);
    virtual void SetNativeValues(int16_t value, int16_t minimum, int16_t maximum, bool redraw);
    virtual void UpdateNativeBounds();

    RNativeControl* GetNativeControl() const { return native_; }
    int16_t GetScaleShift() const { return scaleShift_; }
    int16_t GetPressValue() const { return pressValue_; }
    int32_t GetNativeKind() const { return nativeKind_; }

    // RNativeControlOwner
    RNativeWindow* GetControlWindow() override { return GetNativeWindow(); }
    bool LiesInClippingView() override;
    void GetControlExtentInWindow(ShortRect* rect) override;
    void GetVisibleExtentInWindow(ShortRect* rect) override { GetVisibleRectInWindow(rect); }
    bool IsApplicationTarget() override;
    bool HasDefaultOutline() override;
    bool HasTexturedBackground() override;
    void DrawBackgroundBehind(const ShortRect& rect) override { DrawBackground(rect); }
    void HandleOwnCommand() override;
    uint32_t GetViewClassSignature() override { return GetClassSignature(); }
    void AddFrameDrawer() override { RControl::AddFrameDrawer(); }
    REventHandler* GetHandler() override { return this; }
    void DoScrollPart(int16_t) override {}

protected:
    // Stores the value without passing it to the native control.
    void StoreValue(int32_t value) { value_ = value; }

private:
    RNativeControl* native_ = nullptr;
    int16_t scaleShift_ = 0;
    int32_t value_ = 0;
    int32_t minimum_ = 0;
    int32_t maximum_ = 0;
    int16_t pressValue_ = 0;
    int32_t nativeKind_ = kNoKind;
    LongPoint lastPortOffset_;
    ShortPoint lastPortOrigin_;
};

// A guard around every change made to a native control: a control that is not shown is
// attached to its view's window for a change to be shown and parked again afterwards.
class NativeControlUpdate {
public:
    NativeControlUpdate(RPlatformControl* control, bool show);
    ~NativeControlUpdate();
    NativeControlUpdate(const NativeControlUpdate&) = delete;
    NativeControlUpdate& operator=(const NativeControlUpdate&) = delete;

private:
    RPlatformControl* control_;
    bool wasVisible_;
};
