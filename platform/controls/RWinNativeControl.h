#pragma once
#include <utility>
#include <vector>

#include "platform/controls/RNativeControl.h"
#include "winsys/api/WinUser.h"

// Embeds a native child (through its container: itself or a Clipper) in the window of its
// view, or parks it under the repository window when the window is null. Shared by the
// native controls and the edit text engine.
struct EmbedRequest {
    HWND container;
    HWND control;
    RNativeControlOwner* view;
    RNativeWindow* window;
    int16_t dropDownHeight = 0;
    bool focusByMessage = false;
    bool focusToFrame = false;
    bool takeFocus = false;
};
void Embed(const EmbedRequest& request);

// The nested loops of tracking take the paints of windows other than the tracked one's
// and give their areas back, to be painted, when the tracking ends: the program's windows
// answer paints without painting while a control tracks, so they would come back forever.
class DeferredPaints {
public:
    explicit DeferredPaints(HWND tracked) : tracked_(tracked) {}
    ~DeferredPaints();
    DeferredPaints(const DeferredPaints&) = delete;
    DeferredPaints& operator=(const DeferredPaints&) = delete;
    // True when the message is another window's paint, now kept for later.
    bool Defer(const MSG& message);

private:
    HWND tracked_;
    std::vector<std::pair<HWND, RECT>> kept_;
};

// A pop-up control's drop-down is being tracked.
bool IsPopupControlTracking();

// The Win32 form of a native control: one child window of a system control class, kept in
// its view's window or parked under the repository window.
class RWinNativeControl : public RNativeControl {
public:
    ~RWinNativeControl() override;
    RWinNativeControl(const RWinNativeControl&) = delete;
    RWinNativeControl& operator=(const RWinNativeControl&) = delete;

    bool IsVisible() override;
    void Show() override;
    void Hide() override;
    void SetHilite(int16_t) override {}
    void SetEnabled(bool enabled) override;
    int16_t GetMaximum() override { return 0; }
    int16_t GetMinimum() override { return 0; }
    void GetTitle(RString* title) override;
    int16_t GetValue() override { return 0; }
    void MoveTo(int16_t h, int16_t v) override;
    void SetSize(int16_t width, int16_t height) override;
    void SetMaximum(int16_t) override {}
    void SetMinimum(int16_t) override {}
    void SetTitle(const RString& title) override;
    void SetValue(int16_t) override {}
    void SetVisible(bool visible) override;
    void Draw() override;
    void Flash() override;
    void AttachToView(RNativeWindow* window) override;
    bool TrackClick(const ShortPoint& point) override;
    void SetDefault(bool isDefault) override;
    void NotifyEvent(int32_t event) override;
    void SetTextStyle(const UITextStyle& style) override;
    void SetActive(bool) override {}
    void SetDefaultStyle(bool) override {}

    HWND GetControlHandle() const { return control_; }
    HWND GetContainer() const { return container_; }
    int32_t GetKind() const { return kind_; }

protected:
    RWinNativeControl(int32_t kind, RNativeControlOwner* owner);
    // Creates the control window of the class in the parent; raises -5 when refused.
    void CreateControl(const char* className, const RString& title, DWORD style, const RECT& rect,
                       HWND parent);
    // The handle, raising -5 without one.
    HWND Handle() const;
    // Pop-ups track their drop-down: the filter decides what the tracking loop dispatches.
    virtual bool IsPopup() const { return false; }
    virtual bool FilterTrackingMessage(const MSG&) { return true; }
    virtual int16_t GetDropDownHeight() const { return 0; }
    // Draws the control now, keeping what else the parent had to update.
    void RedrawKeepingUpdate();
    RNativeControlOwner* Owner() const { return owner_; }

private:
    bool NeedsOwnContainer() const;
    void DrawTextOverTexture(const ShortRect& extent);

    HWND control_ = nullptr;
    HWND container_ = nullptr;
    int32_t kind_;
    RNativeControlOwner* owner_;
    bool default_ = false;
};

// Push buttons, check boxes and radio buttons: "BUTTON" windows subclassed with ButtonProc.
class RWinButtonControl : public RWinNativeControl {
public:
    RWinButtonControl(RNativeWindow* window, const RECT& rect, const RString& title, int16_t value,
                      int32_t kind, RNativeControlOwner* owner);
    void SetHilite(int16_t state) override;
    int16_t GetValue() override;
    void SetValue(int16_t value) override;
    void SetDefaultStyle(bool on) override;

private:
    RNativeWindow* window_;
};

class RWinScrollBar : public RWinNativeControl {
public:
    RWinScrollBar(RNativeWindow* window, const RECT& rect, RNativeControlOwner* owner);
    void Hide() override {}
    int16_t GetMaximum() override;
    int16_t GetMinimum() override;
    int16_t GetValue() override;
    void SetMaximum(int16_t maximum) override;
    void SetMinimum(int16_t minimum) override;
    void SetValue(int16_t value) override;
    bool TrackClick(const ShortPoint& point) override;

private:
    void ReadRange();
    void SetRange(int16_t minimum, int16_t maximum);
    // Both arrows off for an empty range, on otherwise.
    void UpdateArrows();

    int16_t minimum_ = 0;
    int16_t maximum_ = 0;
};

// A drop-down list of a menu's items, owner-drawn through the view; values are the menu's
// item numbers, separators left out.
class RWinPopupControl : public RWinNativeControl {
public:
    RWinPopupControl(RNativeWindow* window, const RECT& rect, const RString& title,
                     RNativeControlOwner* owner);
    ~RWinPopupControl() override;
    int16_t GetMaximum() override { return itemCount_; }
    int16_t GetMinimum() override { return 1; }
    int16_t GetValue() override;
    void SetValue(int16_t value) override;
    void GetTitle(RString* title) override;
    void SetTitle(const RString& title) override;

    // Entries shown at a time before the list scrolls.
    static constexpr int16_t kVisibleEntries = 9;

protected:
    bool IsPopup() const override { return true; }
    bool FilterTrackingMessage(const MSG& message) override;
    int16_t GetDropDownHeight() const override { return dropDownHeight_; }

private:
    int16_t dropDownHeight_ = 0;
    std::vector<int16_t> items_;
    int16_t itemCount_ = 0;
    HWND ownClipper_ = nullptr;
};
