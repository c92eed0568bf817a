#pragma once
#include "foundation/strings/FixedStrings.h"
#include "framework/views/RView.h"
#include "platform/windows/RNativeWindow.h"

class RDialogBehavior;
class RStream;

// The root view of every window: document windows in the frame, dialogs and floating
// palettes. It binds its view tree to a native window, which it creates when it is shown
// and deletes when it is hidden, keeping title, frame and show state in its NativeWindowSpec
// meanwhile. It turns native window events into view operations, carries the target with
// activation, keeps floating windows out of the target chain and runs modal dialogs through its
// dialog behaviour. Every window that was read or opened and not yet destroyed is in the window
// list (WindowList.h).
//
// Placement when opening: centring happens once per axis, staggering until a stagger has
// once moved the window, forcing on screen and auto positioning at every opening.
class RWindow : public RView, public RNativeWindowOwner {
public:
    static constexpr uint32_t kClassSignature = 0x77696E64;    // 'wind'
    static constexpr uint32_t kDialogBehaviorID = 0x646C6F67;  // 'dlog'
    static constexpr uint32_t kCloseBoxItem = 0x474F4157;      // 'GOAW'
    static constexpr uint32_t kBlankItem = 0x20202020;
    static constexpr int16_t kZoomIn = 8;
    static constexpr int16_t kZoomOut = 9;

    RWindow();
    ~RWindow() override;

    // RView
    REventHandler* GetNextHandler() override;
    void* DoEvent(int32_t number, RObject* source, void* data) override;
    bool DoMenuCommand(int32_t number) override;
    void PrepareMenus() override;
    uint32_t GetClassSignature() override { return kClassSignature; }
    void FinishCreate(RDocument* document) override;
    void GlobalToLocal(LongPoint* point) override;
    void Activate(bool active) override;
    void Open() override;
    void Close() override;
    void SetDocument(RDocument* document) override;
    void SetFrame(const LongRect& rect, bool invalidate) override;
    void ComputeFrame(LongRect* rect) override;
    bool Focus(bool clip) override;
    bool FocusSuperview() override { return false; }
    bool NeedsUpdate() override;
    void UpdateNow() override;
    bool AcceptsMouse() override;
    bool SubviewsAcceptMouse() override;
    bool AcceptsSecondKind() override;
    bool SubviewsAcceptSecondKind() override;
    RNativeWindow* GetNativeWindow() override { return nativeWindow_; }
    RWindow* GetWindowView() override { return this; }
    void Show(bool shown, bool redraw) override;
    bool IsShown() override;
    bool IsActive() override { return active_; }
    void ViewRemoved(RView* view) override;
    void ReadFields(RObjectStream& stream) override;
    bool ConvertsSizeFromDialogUnits() override { return true; }
    bool ConvertsLocationFromDialogUnits() override { return false; }

    virtual void CloseWindow();
    virtual void RequestClose();
    virtual void HandleCloseBox();
    virtual void NativeMoved(const LongPoint& location);
    virtual void NativeResized(const LongPoint& size);
    virtual void OtherWindowActivated() {}
    virtual void StatusBarToggled() {}
    virtual void Zoom(int16_t kind);
    virtual bool HandleNativeEvent(REvent* event);
    virtual int16_t HitTestWindow(const LongPoint& point);
    virtual bool WindowQueryA() { return true; }
    virtual void SetTarget(RView* view);
    virtual RView* GetTarget() { return target_ != nullptr ? target_ : this; }
    virtual void HideForSuspend();
    virtual void ShowAfterResume();
    virtual void BringToFront();
    virtual void SetTitle(const RString& text);
    virtual void GetTitle(RString* text);
    virtual void SetTitleParameter(const RString& text);
    virtual void AutoPosition() {}
    virtual void ForceOnScreen(bool wholeWindow);
    virtual void CenterOnScreen(bool horizontally, bool vertically, bool modal);
    virtual void Stagger();
    // Minimum and maximum size, each packed with v in the high half and h in the low.
    virtual void SetSizeLimits(int32_t minimum, int32_t maximum);
    virtual bool WindowQueryB() { return false; }
    virtual bool HidesOnSuspend() { return hidesOnSuspend_; }
    virtual bool IsDismissed();
    virtual bool IsVisibleDocumentWindow() { return IsShown() && !spec_.floating; }
    virtual void EndModal(uint32_t item, bool validate);
    virtual RDialogBehavior* GetDialogBehavior();
    virtual void SetModal(bool modal);
    virtual void SetDefaultAndCancelItems(uint32_t defaultItem, uint32_t cancelItem);
    virtual uint32_t RunModal();
    virtual bool IsModal();
    virtual bool IsInModalLoop();
    // The frame's far corner moved by M1 - M2 - 1 per axis: the last pixel FitFrameIntoRect
    // leaves inside a rectangle ending at that corner.
    virtual void GetEdgeCorrection(LongPoint* correction);
    // Where the window's frame goes to fit inside the rectangle less 2 on every side.
    virtual void FitFrameIntoRect(const LongRect& rect, LongRect* out);
    virtual void GetSizeLimits(ShortRect* limits) { *limits = sizeLimits_; }
    virtual void AdjustFloatingSize(ShortPoint*) {}
    virtual void GetPlacement(NativeWindowSpec* placement);
    virtual int16_t GetBackgroundPatternID() { return backgroundPatternID_; }
    virtual void SetShowState(int16_t state, bool apply);
    virtual int16_t GetShowState();
    virtual void GetGrowBoxRect(ShortRect* rect);
    virtual void CreateNativeWindow();
    virtual void AdjustStatusText(RString*) {}
    virtual bool AddWindowMenus(void*) { return false; }
    virtual void SetPlacement(const NativeWindowSpec& placement);
    virtual uint32_t GetTemplateID() { return templateID_; }
    // The window's own part of a saved workspace, as tagged text.
    virtual void WriteWorkspaceState(RStream&) {}
    virtual void ReadWorkspaceState(RStream&) {}

    // RNativeWindowOwner
    void GetWindowTitle(RString* title) override { GetTitle(title); }
    void GetFrameInScreen16(ShortRect* frame) override;
    void CloseForSwitch() override { Close(); }
    void NativeMovedTo(const ShortPoint& location) override;
    void ReplaceNativeWindow(const NativeWindowSpec& spec) override;
    void OpenAgain() override { Open(); }
    int16_t GetIconPictureID() override { return GetBackgroundPatternID(); }
    bool TakesCaptionPresses() override { return nativeDragFlag_; }

    void SetTemplateID(uint32_t id) { templateID_ = id; }
    // The identifier of the subview that becomes the target; four blanks for none.
    uint32_t GetTargetViewIdentifier() const { return targetViewIdentifier_; }
    // The view that receives keys and commands; null for the window itself.
    RView* GetTargetView() const { return target_; }
    bool HasGrowBox() const { return spec_.resizable; }
    bool HasCloseBox() const { return spec_.hasCloseBox; }
    bool IsFloating() const { return spec_.floating; }
    bool IsDockable() const { return spec_.floatable; }
    const NativeWindowSpec& GetSpec() const { return spec_; }
    void SetSpec(const NativeWindowSpec& spec) { spec_ = spec; }
    int16_t GetShortcutKey() const { return shortcutKey_; }
    bool IsListedInWindowMenu() const { return listedInWindowMenu_; }
    // The window's item in the Window menu; -1 when it has none.
    int16_t GetWindowMenuItem() const { return windowMenuItem_; }
    void SetWindowMenuItem(int16_t item) { windowMenuItem_ = item; }
    bool OpensWithDocument() const { return opensWithDocument_; }
    bool IsStaggered() const { return staggered_; }
    bool IsSavedWithWorkspace() const { return savedWithWorkspace_; }
    void SetFloating(bool floating);
    void ComputeScreenBounds(ShortRect* bounds, bool mainScreen);
    void GetScreenBoundsForFrame(ShortRect* bounds);
    void ShowAsDialog();
    void ModalStep();
    void CancelDialog();

    // The application's erase and paint passes over the native update area.
    void UpdateErase();
    void UpdatePaint();

    void SetCentring(bool horizontally, bool vertically);
    void SetForceOnScreen(bool force) { forceOnScreen_ = force; }
    void SetStaggers(bool staggers) { staggers_ = staggers; }
    void SetFreesOnClose(bool frees) { freesOnClose_ = frees; }
    bool FreesOnClose() const { return freesOnClose_; }

protected:
    // Reads the window fields of a template after the view's.
    void ReadWindowFields(RObjectStream& stream);
    void DecodeKind(int16_t code);
    // Runs a pass of updating between BeginUpdate and EndUpdate.
    template <typename Pass>
    void RunUpdatePass(Pass&& pass);
    void EraseUpdateRegion(const ShortRect& rect);
    void DeleteNativeWindow();
    void InvalidateGrowBoxCorner(const LongPoint& size);

    bool closesDocument_ = true;
    bool staggers_ = false;
    bool savedClickFlag_ = false;
    uint32_t statusViewID_ = 0x50537420;  // 'PSt '
    uint32_t templateID_ = 0x2A2A2A2A;
    int16_t shortcutKey_ = 0;
    RNativeWindow* nativeWindow_ = nullptr;
    uint32_t targetViewIdentifier_ = kBlankItem;
    ShortRect sizeLimits_;
    ShortRect screenBounds_;
    RView* target_ = nullptr;
    int16_t titleMarkerStart_ = 0;
    int16_t titleKeptLength_ = 0;
    bool freesOnClose_ = true;
    bool active_ = false;
    NativeWindowSpec spec_;
    bool updating_ = false;
    bool opensWithDocument_ = true;
    bool acceptsClicksWhenInactive_ = false;
    bool autoPosition_ = false;
    bool centreHorizontally_ = false;
    bool centreVertically_ = false;
    bool forceOnScreen_ = false;
    bool autoPositioned_ = false;
    bool centredHorizontally_ = false;
    bool centredVertically_ = false;
    bool staggered_ = false;
    bool forced_ = false;
    bool hidesOnSuspend_ = false;
    bool hiddenForSuspend_ = false;
    bool hideDeactivates_ = true;
    ShortPoint frameMargin1_;
    ShortPoint frameMargin2_;
    int16_t titleList_ = -1;
    int16_t titleIndex_ = -1;
    bool nativeUpdatesAllowed_ = true;
    LongPoint zoomSavedSize_;
    LongPoint zoomedSize_;
    int16_t windowMenuItem_ = -1;
    bool nativeDragFlag_ = false;
    int16_t backgroundPatternID_ = 256;
    bool listedInWindowMenu_ = false;
    bool savedWithWorkspace_ = false;
};

// A palette or tool window: small minimum size, hidden in the background, clickable while
// inactive, floating; listed in the Window menu and the workspace when it has a close box.
class RFloatWindow : public RWindow {
public:
    static constexpr uint32_t kClassSignature = 0x66776E64;  // 'fwnd'

    RFloatWindow();
    uint32_t GetClassSignature() override { return kClassSignature; }
    void ReadFields(RObjectStream& stream) override;
};
