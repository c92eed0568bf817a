/*
 * Runs an editable text field around a text engine that holds the text being edited, while the
 * RStaticText base holds the accepted text. GetText reads the engine; RStaticText::GetText reads
 * the accepted copy. SetText writes both, ResignTarget copies the engine's text to the accepted
 * one, and ReportValidationProblem goes the other way to discard an edit. Calls that make the
 * engine draw or handle input are wrapped in an EngineAttachment, which ties it to the native
 * window for that time. Most methods accept a field whose engine has not been set.
 */
#include "framework/fields/REditText.h"

#include <algorithm>
#include <string>

#include "foundation/events/REvent.h"
#include "foundation/menus/MenuSet.h"
#include "foundation/objects/RObjectStream.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/strings/RHeapString.h"
#include "foundation/utilities/UISettings.h"
#include "framework/application/RApplication.h"
#include "framework/dialogs/Alerts.h"
#include "platform/controls/RTextEngine.h"
#include "platform/toolbox/ToolboxInput.h"

namespace {

constexpr int16_t kUnlimitedLength = 0x7FFF;
constexpr int32_t kStandardSizeDeterminer = 2;
constexpr int32_t kEditCommands[] = {101, 103, 104, 105, 106};
constexpr int32_t kSelectAllCommand = 110;
constexpr uint16_t kEnterKey = 3;
constexpr uint16_t kHelpKey = 5;
constexpr uint16_t kTabKey = 9;
constexpr uint16_t kReturnKey = 13;
constexpr uint16_t kEscapeKey = 27;
constexpr uint16_t kSpaceKey = 32;

bool IsEditCommand(int32_t number) {
    return std::find(std::begin(kEditCommands), std::end(kEditCommands), number) !=
           std::end(kEditCommands);
}

}  // namespace

// Attachments nest: the first one attaches the engine and the last one to go detaches it, so an
// inner one cannot cut off an outer one. The count changes even without an engine, which keeps
// both ends balanced.
EngineAttachment::EngineAttachment(REditText* field) : field_(field) {
    if (field_->engineAttachments_++ == 0 && field_->engine_ != nullptr)
        field_->engine_->AttachToWindow(field_->GetNativeWindow());
}

EngineAttachment::~EngineAttachment() {
    if (--field_->engineAttachments_ == 0 && field_->engine_ != nullptr)
        field_->engine_->AttachToWindow(nullptr);
}

REditText::REditText() {
    SetKeyboardTarget(true);
}

REditText::~REditText() {
    delete engine_;
}

// Makes no engine itself; until SetEngine is called, SetText only stores the accepted text.
void REditText::InitEditText(REditText* field, RView* superview, const LongPoint& location,
                             const LongPoint& size, int16_t maximumLength) {
    InitStaticText(field, superview, location, size, kStoredLength, kStoredLength, -1, 0);
    field->AddFrameDrawer();
    field->maximumLength_ = maximumLength;
    field->OffsetInset({2, 2}, false);
    field->SetEnabled(true, false);
}

// The field owns its engine. A new one is not given the field's text, style or enabled state here;
// ReadFields does that itself after the call.
void REditText::SetEngine(RTextEngine* engine) {
    delete engine_;
    engine_ = engine;
}

void REditText::SetInsetAll(int32_t inset) {
    SetInset({inset, inset, inset, inset}, false);
}

void REditText::ReadFields(RObjectStream& stream) {
    RStaticText::ReadFields(stream);
    const UISettings& settings = GetUISettings();
    if (GetVerticalDeterminer() == kStandardSizeDeterminer) {
        const LongPoint oldSize = GetSize();
        const int32_t height = settings.metric7;
        LongPoint location = GetLocation();
        // Keeps the field's vertical centre: a field at 100 with height 20 that becomes 16 high
        // moves to 102, so the centre stays at 110.
        location.v = WrapLong(location.v + (int64_t{oldSize.v} - height) / 2);
        StoreFrame({location.v, location.h, WrapLong(int64_t{location.v} + height),
                    WrapLong(int64_t{location.h} + oldSize.h)});
        RControl::SetTextStyle(settings.textStyle);
        const bool threeD = settings.threeDLook != 0;
        // At height 16 the inset is 1 with the 3D look and 2 without it; at 17 it is 3 and 2.
        SetInsetAll(threeD && height > 16 ? 3 : (!threeD && height >= 16 ? 2 : 1));
    }
    const int16_t length = stream.ReadShort();
    // Zero or a negative length means no limit, stored as the largest 16-bit value.
    maximumLength_ = length <= 0 ? kUnlimitedLength : length;
    multiLine_ = (stream.ReadLong() & kMultiLineFlag) != 0;
    SetEngine(NewTextEngine(this, multiLine_, false));
    engine_->SetTextStyle(GetTextStyle());
    RHeapString accepted;
    // Asks the base class, since GetText would return the text of the engine just made instead of
    // the text read from the stream.
    RStaticText::GetText(&accepted);
    engine_->SetText(accepted);
    engine_->SetEnabled(!IsDimmed());
    if (!multiLine_) RControl::AddFrameDrawer();
}

void REditText::FinishCreate(RDocument* document) {
    RStaticText::FinishCreate(document);
    // Idles at half the caret's blink time, at least 1: 30 ticks give 15, and 1 tick gives 1
    // rather than 0.
    SetIdleFrequency(std::max<int32_t>(1, static_cast<int32_t>(GetCaretBlinkTicks() / 2)));
}

void REditText::GetText(RString* text) const {
    if (engine_ != nullptr) engine_->GetText(text);
}

void REditText::SetText(const RString& text, bool redraw) {
    // Text set by the program counts as accepted at once, so a later rejected edit falls back to
    // it.
    RStaticText::SetText(text, false);
    if (engine_ == nullptr) return;
    // When the field cannot take the focus, the text still reaches the engine at the end, only
    // without drawing.
    if (redraw && Focus(true)) {
        if (!IsShown()) {
            engine_->SetText(text);
            return;
        }
        EngineAttachment attached(this);
        engine_->SetText(text);
        engine_->Draw();
        return;
    }
    engine_->SetText(text);
}

void REditText::StoreEngineText() {
    RHeapString edited;
    GetText(&edited);
    RStaticText::SetText(edited, false);
}

void REditText::GetSelection(int16_t* start, int16_t* end) {
    *start = 0;
    *end = 0;
    if (engine_ != nullptr) engine_->GetSelection(start, end);
}

void REditText::SetSelection(int32_t start, int32_t end, bool redraw) {
    if (engine_ == nullptr) return;
    start = start < 1 ? 0 : (start & 0x7FFF);
    // The end is cut to the text's length, so callers pass 0x7FFF for "to the end": in a text of
    // 12 characters, 0 to 0x7FFF becomes 0 to 12.
    end = std::min(end, engine_->GetTextLength());
    engine_->SetSelection(static_cast<int16_t>(start), static_cast<int16_t>(end));
    if (!redraw || !Focus(true)) return;
    if (IsShown()) {
        EngineAttachment attached(this);
        engine_->Draw();
    }
}

void REditText::ActivateEngine(bool active) {
    if (engine_ == nullptr || !IsShown() || !Focus(true)) return;
    EngineAttachment attached(this);
    // A field losing the target hides its caret before the engine draws, so that the drawing does
    // not leave it behind.
    if (!active) engine_->HideCaret();
    engine_->Draw();
    SetSelection(0, 0x7FFF, false);
}

void REditText::BecomeTarget() {
    ActivateEngine(true);
    RStaticText::BecomeTarget();
}

void REditText::ResignTarget() {
    ActivateEngine(false);
    // From here on the edit is the accepted text. It is stored before the base class resigns, so
    // code run by that call already finds it.
    StoreEngineText();
    RStaticText::ResignTarget();
}

bool REditText::DoIdle(int32_t phase) {
    // Idle time reaches the engine only in the continue phase, and only while the field is enabled
    // and can draw.
    if (phase != kIdleContinue || engine_ == nullptr || !IsEnabled() || !CanDrawNow()) return false;
    EngineAttachment attached(this);
    engine_->Idle();
    return false;
}

void REditText::MouseDown(const LongPoint& localPoint, REvent* event, void*) {
    if (IsRightButtonDown() || engine_ == nullptr) return;
    // The engine takes clicks in window coordinates, the same ones its caret rectangle comes back
    // in.
    ShortPoint inWindow;
    LocalToWindowPoint(localPoint, &inWindow);
    EngineAttachment attached(this);
    engine_->Click(inWindow, event);
}

// Keys that the field leaves to RView's handling. Return belongs to the text only in a multi-line
// field.
bool REditText::PassesKeyOn(const REvent& event) const {
    if (GetUISettings().flag1 != 0 && event.optionKeyDown) return true;
    switch (event.character) {
        case kEnterKey:
        case kHelpKey:
        case kTabKey:
        case kEscapeKey:
            return true;
        case kReturnKey:
            return !multiLine_;
        default:
            return false;
    }
}

bool REditText::DoKeyEvent(REvent* event) {
    if (PassesKeyOn(*event)) return RView::DoKeyEvent(event);
    if (!Focus(true) || engine_ == nullptr) return true;
    // Characters up to the space, such as backspace, go to the engine without this length test;
    // CheckValue measures the whole text later.
    if (event->character > kSpaceKey) {
        int16_t start = 0;
        int16_t end = 0;
        engine_->GetSelection(&start, &end);
        // The typed character replaces the selection. With a limit of 10 and 10 characters, a
        // selection of 2 gives 10 - 2 + 1 = 9 and passes, while no selection gives 11 and is
        // refused.
        const int32_t grown = engine_->GetTextLength() - (end - start) + 1;
        if (grown > maximumLength_) {
            ReportValidationProblem(kFieldProblemTooLong);
            return true;
        }
    }
    ShortRect caret;
    {
        EngineAttachment attached(this);
        engine_->HandleKey(event);
        // The caret is read while the engine is still attached; the block then ends the attachment
        // before the view scrolls.
        engine_->GetCaretRect(&caret);
    }
    LongRect caretInView;
    WindowToLocalRect(caret, &caretInView);
    ScrollRectIntoView(caretInView, {caretInView.bottom - caretInView.top, 1}, true);
    return true;
}

bool REditText::DoMenuCommand(int32_t number) {
    if (IsEditCommand(number)) {
        if (engine_ != nullptr && Focus(true)) {
            {
                EngineAttachment attached(this);
                engine_->DoEditCommand(number);
            }
            // Sent after the inner block, so handlers run once this attachment has gone. The
            // command counts as handled even when no engine or focus was there to carry it out.
            HandleEvent(kFieldEditedEvent, this, nullptr);
        }
        return true;
    }
    if (number == kSelectAllCommand) {
        SetSelection(0, engine_ != nullptr ? engine_->GetTextLength() : 0, true);
        return true;
    }
    return RStaticText::DoMenuCommand(number);
}

void REditText::PrepareMenus() {
    RStaticText::PrepareMenus();
    for (int32_t command : kEditCommands) EnableCommand(command, true);
    EnableCommand(kSelectAllCommand, true);
    if (RApplication* application = GetApplication()) application->SetUndoMenuText(true, 0);
}

int32_t REditText::Validate() {
    // The last command is committed first, so that its effect is part of what CheckValue sees.
    // CheckValue is virtual, which brings in the range test of number fields.
    if (RCommandContext* context = GetCommandContext()) context->CommitLastCommand();
    return CheckValue();
}

int32_t REditText::CheckValue() {
    if (engine_ == nullptr) return kFieldValid;
    return engine_->GetTextLength() > maximumLength_ ? kFieldProblemTooLong : kFieldValid;
}

// Holds its own copy of the text, because the caller's buffer is a local that is gone when the
// command runs later.
RProblemAlertCommand::RProblemAlertCommand(std::string text)
    : RCommand(REditText::kProblemAlertCommand, nullptr, false, false, nullptr),
      text_(std::move(text)) {}

void RProblemAlertCommand::DoIt() {
    ShowAlertWithText(REditText::kProblemAlert, text_);
}

// Posts the alert, puts the accepted text back and makes the field the target again. A valid
// result and -1 are ignored, and codes outside the known range use the general text, so the string
// index stays within the list.
void REditText::ReportValidationProblem(int32_t problem) {
    if (problem == kFieldValid || problem == -1) return;
    if (problem < kFieldProblemGeneral || problem > kFieldProblemTooLong)
        problem = kFieldProblemGeneral;
    RString255 text;
    ReadResourceString(text, kProblemTextsList, problem);
    PostCommand(new RProblemAlertCommand(text.GetBuffer()));
    RHeapString accepted;
    RStaticText::GetText(&accepted);
    SetText(accepted, true);
    MakeTarget();
}

void REditText::ComputePortMapping() {
    // The caret is hidden while the old mapping still holds, before the base class computes the
    // new one.
    if (engine_ != nullptr && IsTarget() && Focus(true)) engine_->HideCaret();
    RStaticText::ComputePortMapping();
}

void REditText::SetDimmed(bool dimmed, bool redraw, bool recurse) {
    if (engine_ != nullptr) engine_->SetEnabled(!dimmed);
    RStaticText::SetDimmed(dimmed, redraw, recurse);
}

void REditText::SetTextStyle(const UITextStyle& style) {
    RStaticText::SetTextStyle(style);
    if (engine_ != nullptr) engine_->SetTextStyle(style);
}

void REditText::Draw(const LongRect& rect) {
    LongRect extent;
    GetExtent(&extent);
    ShortRect area;
    LocalToWindowRect(extent, &area);
    // Background and engine cover the whole extent, whatever part was asked for. RView::Draw
    // follows instead of RStaticText's drawing, as the engine has already drawn the text.
    DrawBackground(area);
    if (engine_ != nullptr) {
        EngineAttachment attached(this);
        engine_->Draw();
    }
    RView::Draw(rect);
}

void REditText::Open() {
    RStaticText::Open();
    if (engine_ == nullptr) return;
    EngineAttachment attached(this);
    engine_->NoteOpened();
}

void REditText::Close() {
    // Reverses the order of Open: the engine hears of the closing before the base class closes the
    // view.
    if (engine_ != nullptr) {
        EngineAttachment attached(this);
        engine_->NoteClosing();
    }
    RStaticText::Close();
}

// Looks at the enclosing views only; whether the field itself clips does not count.
bool REditText::LiesInClippingView() {
    for (RView* view = GetSuperview(); view != nullptr; view = view->GetSuperview())
        if (view->ClipsToVisible()) return true;
    return false;
}

void REditText::GetControlExtentInWindow(ShortRect* rect) {
    LongRect local;
    // GetControlRect is virtual, so for a number field with arrows the result leaves out their
    // strip.
    GetControlRect(&local);
    LocalToWindowRect(local, rect);
}
