#pragma once
#include <cstdint>
#include <string>

#include "foundation/events/RCommand.h"
#include "framework/dialogitems/RStaticText.h"
#include "platform/controls/RNativeControl.h"

class RTextEngine;

// Validation problems of fields, each explained by the text of that index in 'STR#' 300.
enum FieldProblem : int32_t {
    kFieldValid = 0,
    kFieldProblemGeneral = 1,
    kFieldProblemBelowMinimum = 2,
    kFieldProblemAboveMaximum = 3,
    kFieldProblemNotANumber = 4,
    kFieldProblemTooLong = 5,
};

// Events that fields send through their own handler chain.
inline constexpr int32_t kFieldValueAcceptedEvent = 1500;
inline constexpr int32_t kFieldEditedEvent = 1600;

// An editable text field. The static text keeps the accepted text; the platform's text
// engine holds the text being edited, and is attached to the view's window only for the
// length of each call, so a field costs no native window while it is idle. A field read
// from a template owns an engine; one made in code has none until the caller gives it one,
// and then answers its engine questions as an empty field would.
class REditText : public RStaticText, public RNativeControlOwner {
public:
    static constexpr uint32_t kClassSignature = 0x65646974;  // 'edit'
    static constexpr int16_t kProblemTextsList = 300;
    static constexpr int16_t kProblemAlert = 300;
    static constexpr int32_t kProblemAlertCommand = 256;
    static constexpr uint32_t kMultiLineFlag = 0x2000;

    REditText();
    ~REditText() override;

    // Building in code; a failure deletes the field and passes on.
    static void InitEditText(REditText* field, RView* superview, const LongPoint& location,
                             const LongPoint& size, int16_t maximumLength);

    bool DoIdle(int32_t phase) override;
    bool DoKeyEvent(REvent* event) override;
    bool DoMenuCommand(int32_t number) override;
    void PrepareMenus() override;
    int32_t Validate() override;
    void ReportValidationProblem(int32_t problem) override;
    void BecomeTarget() override;
    void ResignTarget() override;
    uint32_t GetClassSignature() override { return kClassSignature; }
    void FinishCreate(RDocument* document) override;
    void Open() override;
    void Close() override;
    void ComputePortMapping() override;
    void SetDimmed(bool dimmed, bool redraw, bool recurse) override;
    void Draw(const LongRect& rect) override;
    void MouseDown(const LongPoint& localPoint, REvent* event, void* data) override;
    int32_t CheckValue() override;
    void ReadFields(RObjectStream& stream) override;
    void SetTextStyle(const UITextStyle& style) override;
    void GetText(RString* text) const override;
    void SetText(const RString& text, bool redraw) override;

    void GetSelection(int16_t* start, int16_t* end);
    void ActivateEngine(bool active);
    // Start below 1 becomes 0, else it keeps 15 bits; end stops at the text's length.
    void SetSelection(int32_t start, int32_t end, bool redraw);
    virtual void StoreEngineText();
    int16_t GetMaximumLength() const { return maximumLength_; }
    bool IsMultiLine() const { return multiLine_; }
    RTextEngine* GetEngine() const { return engine_; }
    // The field takes the engine, which it deletes with itself.
    void SetEngine(RTextEngine* engine);
    // The accepted text, as the field last stored it.
    void GetAcceptedText(RString* text) const { RStaticText::GetText(text); }

    // RNativeControlOwner
    RNativeWindow* GetControlWindow() override { return GetNativeWindow(); }
    bool LiesInClippingView() override;
    void GetControlExtentInWindow(ShortRect* rect) override;
    void GetVisibleExtentInWindow(ShortRect* rect) override { GetVisibleRectInWindow(rect); }
    bool IsApplicationTarget() override { return IsTarget(); }
    bool HasDefaultOutline() override { return false; }
    bool HasTexturedBackground() override { return false; }
    void DrawBackgroundBehind(const ShortRect& rect) override { DrawBackground(rect); }
    void HandleOwnCommand() override {}
    uint32_t GetViewClassSignature() override { return GetClassSignature(); }
    void AddFrameDrawer() override { RControl::AddFrameDrawer(); }
    REventHandler* GetHandler() override { return this; }
    void DoScrollPart(int16_t) override {}

private:
    // Keys that belong to the dialog or the menus rather than to the text.
    bool PassesKeyOn(const REvent& event) const;
    void SetInsetAll(int32_t inset);

    friend class EngineAttachment;

    int16_t maximumLength_ = 255;
    bool multiLine_ = false;
    RTextEngine* engine_ = nullptr;
    int32_t engineAttachments_ = 0;
};

// Shows a field's problem in alert 300 when the queue reaches it, after the event that found
// the problem has finished.
class RProblemAlertCommand : public RCommand {
public:
    explicit RProblemAlertCommand(std::string text);
    void DoIt() override;
    const std::string& GetText() const { return text_; }

private:
    std::string text_;
};

// The engine shows in the field's window for the life of this guard and is parked again
// afterwards. Guards nest: a paint during a click must not park the engine under the click.
class EngineAttachment {
public:
    explicit EngineAttachment(REditText* field);
    ~EngineAttachment();
    EngineAttachment(const EngineAttachment&) = delete;
    EngineAttachment& operator=(const EngineAttachment&) = delete;

private:
    REditText* field_;
};
