/*
 * Counts the work of a long operation and shows it while it runs. Start puts the task on a shared
 * list and notes the tick; Update adds units and, when enough ticks have passed, opens a display,
 * refreshes it and polls for a cancel; Finish takes the display away and leaves the list, which is
 * freed with its last entry. The display is either the application's status bar or a window made
 * for the task, as the UI settings decide. Update does nothing before Start or after Finish.
 */
#include "framework/progress/ProgressTask.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "foundation/containers/PointerList.h"
#include "foundation/failure/Failure.h"
#include "foundation/utilities/UISettings.h"
#include "foundation/utilities/ValueRecords.h"
#include "framework/application/RApplication.h"
#include "framework/dialogitems/RStaticText.h"
#include "framework/drawing/PortSaver.h"
#include "framework/progress/TProgressBar.h"
#include "framework/views/ViewServer.h"
#include "framework/windows/RDialogBehavior.h"
#include "framework/windows/RWindow.h"
#include "framework/windows/WindowList.h"
#include "platform/toolbox/ToolboxInput.h"
#include "platform/toolbox/ToolboxTime.h"

ProgressTask* currentProgressTask = nullptr;

namespace {

constexpr uint32_t kBarID = FourCharCode("PBAR");
constexpr uint32_t kPercentID = FourCharCode("PERC");
constexpr uint32_t kPromptID = FourCharCode("PROM");
constexpr uint32_t kMessageID = FourCharCode("MESS");
constexpr uint32_t kStatusTextID = FourCharCode("STTX");
// The same command shows and hides the status bar, so it is sent only after looking at whether the
// bar is there.
constexpr int32_t kStatusBarCommand = 68;
constexpr uint32_t kDialogDelayTicks = 120;
constexpr uint32_t kRefreshTicks = 30;
constexpr int kCancellableShowSteps = 20;

// Made by the first Start, freed when its last task finishes.
PointerList* gActiveTasks = nullptr;

// Read from the settings at each use and not kept in the task. The setting has to stay the same
// while a task shows, because Finish chooses by it between closing a window and hiding parts of
// the status bar.
bool InStatusBarMode() {
    return GetUISettings().progressAtOnce != 0;
}

// Null both when no subview has the identifier and when it is another kind of view, so callers
// test the result.
RStaticText* FindText(RView* root, uint32_t identifier) {
    return dynamic_cast<RStaticText*>(root->FindSubview(identifier));
}

// A text cut to the 63 characters of a task's texts.
void AssignCut(RString63* to, const char* bytes, int32_t length) {
    to->AssignBytes(bytes, std::clamp(length, int32_t{0}, int32_t{63}));
}

// Progress windows may be narrower than windows usually are.
class NarrowWindowsAllowed {
public:
    // The former override is kept as an optional, so that having none is restored as none. It has
    // to be read before the limits are set below.
    NarrowWindowsAllowed() : saved_(GetDefaultSizeLimitsOverride()) {
        ShortRect limits = GetDefaultSizeLimits();
        limits.left = 1;
        SetDefaultSizeLimits(limits);
    }
    ~NarrowWindowsAllowed() { SetDefaultSizeLimits(saved_); }
    NarrowWindowsAllowed(const NarrowWindowsAllowed&) = delete;
    NarrowWindowsAllowed& operator=(const NarrowWindowsAllowed&) = delete;

private:
    std::optional<ShortRect> saved_;
};

// Floating windows included, which UpdateAllWindows leaves out: the status bar floats.
void UpdateEveryWindow() {
    PointerList& windows = GetWindowList();
    // The list counts from 1, and its count is read anew on each pass in case drawing a window
    // changes it.
    for (int32_t i = 1; i <= windows.Count(); ++i) {
        auto* window = static_cast<RWindow*>(windows.At(i));
        if (window->IsShown()) window->UpdateNow();
    }
}

}  // namespace

bool IsProgressActive() {
    return gActiveTasks != nullptr && gActiveTasks->Count() > 0;
}

ProgressTask::ProgressTask() : ProgressTask(100, "", false) {}

// Steps are kept as sixteenths: 100 steps give a total of 1600. The shift is done unsigned because
// a signed one could overflow.
ProgressTask::ProgressTask(int32_t steps, const char* title, bool cancellable)
    : total_(static_cast<int32_t>(static_cast<uint32_t>(steps) << 4)), cancellable_(cancellable) {
    title_.AssignNulTerminated(title != nullptr ? title : "");
}

ProgressTask::~ProgressTask() {
    // A failure must not leave a destructor, so one raised while finishing is caught and dropped
    // here.
    if (active_) CatchFailure([&] { Finish(); });
    if (currentProgressTask == this) currentProgressTask = nullptr;
}

void ProgressTask::Start() {
    startTick_ = ReadTickCount();
    if (gActiveTasks == nullptr) gActiveTasks = new PointerList;
    // A task started again moves to the end instead of standing in the list twice; Finish removes
    // one entry only.
    if (gActiveTasks->IndexOf(this) > 0) gActiveTasks->Remove(this);
    gActiveTasks->Append(this);
    active_ = true;
    current_ = 0;
    // Asked only to use up an earlier Escape, which the first CheckCancel in the status bar could
    // otherwise take as a cancel.
    IsEscapeKeyDown();
}

void ProgressTask::Update(int32_t increment, bool force) {
    if (!active_) return;
    const uint32_t now = ReadTickCount();
    lastUpdateTick_ = now;
    // One step is 16 units, so the exponent adds to 4: with exponent 0 an increment of 3 gives 48
    // units, with 2 it gives 192, and with -4 it counts plain units. The mask keeps the shift
    // within the 0 to 31 that the language allows.
    const uint32_t shift = static_cast<uint32_t>(scaleExponent_ + 4) & 31;
    const int32_t units = static_cast<int32_t>(static_cast<uint32_t>(increment) << shift);
    RApplication* application = GetApplication();
    // The unsigned difference from the start tick stays right when the tick count wraps past zero.
    if (application != nullptr && application->IsInForeground() && display_ == nullptr &&
        (InStatusBarMode() || now - startTick_ > kDialogDelayTicks)) {
        PortSaver saver;
        OpenDisplay();
    }
    if (total_ != 0 && now - lastDisplayTick_ > kRefreshTicks && display_ != nullptr) {
        {
            PortSaver saver;
            // An increment or force shows the value that current_ is about to reach; a bare
            // Update(0, false) only moves the dots.
            if (increment != 0 || force) {
                ShowValue(static_cast<int32_t>(static_cast<uint32_t>(current_) + units));
                UpdateEveryWindow();
            } else {
                ShowNextDots();
            }
        }
        lastDisplayTick_ = now;
        // The failure is held back so that Finish can take the display away first, then raised
        // again for the caller. The increment is not added to current_ in that case.
        if (std::optional<CaughtFailure> failure = CatchFailure([&] { CheckCancel(); })) {
            Finish();
            RaiseFailure(failure->code, failure->message);
            return;
        }
    }
    current_ = static_cast<int32_t>(static_cast<uint32_t>(current_) + units);
}

void ProgressTask::ShowNextDots() {
    if (textView_ == nullptr) return;
    // Runs 1, 2, 3, 0, so the text gains a dot at each refresh and then starts over from the bare
    // prompt.
    dotCount_ = (dotCount_ + 1) % 4;
    RString255 text;
    text.Assign(promptText_);
    for (int32_t i = 0; i < dotCount_; ++i) text.AppendChar('.');
    textView_->SetText(text, true);
    display_->UpdateNow();
}

void ProgressTask::CheckCancel() {
    if (!cancellable_ || display_ == nullptr) return;
    // No modal loop serves the status bar here, so Escape is polled. The progress window instead
    // gets two modal steps and is then asked whether it was dismissed.
    if (InStatusBarMode()) {
        if (IsEscapeKeyDown() != 0) RaiseFailure(0, kSilentCancelMessage);
        return;
    }
    display_->ModalStep();
    display_->ModalStep();
    RDialogBehavior* dialog = display_->GetDialogBehavior();
    if (dialog != nullptr && dialog->IsDismissed()) RaiseFailure(0, kSilentCancelMessage);
}

void ProgressTask::SetStep(int32_t step) {
    current_ = static_cast<int32_t>(static_cast<uint32_t>(step) << 4);
    // Increment 0 leaves the value just stored alone, and force shows it instead of dots.
    // SetStep(50) of 100 steps stores 800 of 1600, shown as 50 %.
    Update(0, true);
}

void ProgressTask::SetRawProgress(int32_t current, int32_t total) {
    current_ = current;
    total_ = total;
    Update(0, true);
}

void ProgressTask::SetStatusText(const RString& text) {
    AssignCut(&statusText_, text.GetBuffer(), text.GetByteLength());
    if (display_ == nullptr) return;
    if (InStatusBarMode() && textView_ != nullptr)
        textView_->SetText(statusText_, true);
    else if (!InStatusBarMode())
        display_->SetTitle(statusText_);
}

void ProgressTask::SetMessage(const RString& text) {
    if (display_ == nullptr) return;
    if (RStaticText* message = FindText(display_, kMessageID)) message->SetText(text, true);
}

void ProgressTask::ShowValue(int32_t value) {
    // A task without a total has no share to show.
    const double share =
        total_ != 0 ? static_cast<double>(static_cast<float>(value) / static_cast<float>(total_))
                    : 0.0;
    // Rounded down: 808 of 1600 is 50.5 and shows 50 %. The clamp keeps the conversion to an
    // integer defined when the total is tiny against the value.
    const double percent = std::clamp(std::floor(share * 100.0), -1e9, 1e9);
    if (percentText_ != nullptr) {
        RString63 text;
        const std::string decimal = std::to_string(static_cast<int64_t>(percent)) + " %";
        AssignCut(&text, decimal.c_str(), static_cast<int32_t>(decimal.size()));
        percentText_->SetText(text, true);
    }
    if (bar_ == nullptr) return;
    // With 0.125 pixels per unit, 808 units give 101 pixels. The clamp keeps the width within the
    // 16 bits the bar stores.
    const float width = std::floor(pixelsPerUnit_ * static_cast<float>(value));
    bar_->SetFilledWidth(static_cast<int16_t>(std::clamp(width, 0.0f, 32767.0f)));
    // Focused with its clip, so that it draws over its extent whatever was focused before.
    if (bar_->Focus(true)) bar_->Redraw();
}

void ProgressTask::OpenDisplay() {
    NarrowWindowsAllowed narrow;
    // A failure is dropped, so an operation does not stop because its progress could not be shown.
    CatchFailure([&] { BuildDisplay(); });
}

void ProgressTask::BuildDisplay() {
    RApplication* application = GetApplication();
    const bool inBar = InStatusBarMode();
    if (inBar) {
        display_ = application->GetStatusBar();
        if (display_ == nullptr) {
            application->DoMenuCommand(kStatusBarCommand);
            display_ = application->GetStatusBar();
            // Remembered so that Finish hides only a status bar that this task opened.
            openedStatusBar_ = display_ != nullptr;
        }
        if (display_ == nullptr) return;
        bar_ = dynamic_cast<TProgressBar*>(display_->FindSubview(kBarID));
        percentText_ = FindText(display_, kPercentID);
        textView_ = FindText(display_, kStatusTextID);
        if (bar_ != nullptr) bar_->Show(true, true);
        if (percentText_ != nullptr) percentText_->Show(true, true);
    } else {
        if (display_ == nullptr) {
            display_ = GetViewServer().CreateViewsByID(
                cancellable_ ? kCancellableProgressWindow : kProgressWindow, nullptr);
            // The window frees itself when closed, so Finish closes it and does not delete it.
            display_->SetFreesOnClose(true);
        }
        bar_ = dynamic_cast<TProgressBar*>(display_->FindSubview(kBarID));
        percentText_ = FindText(display_, kPercentID);
        // A progress window must have both parts, while a status bar may lack either one.
        if (bar_ == nullptr || percentText_ == nullptr) RaiseFailure(kFailNullObject, 0);
        textView_ = FindText(display_, kPromptID);
        if (textView_ != nullptr) {
            RString255 prompt;
            textView_->GetText(&prompt);
            AssignCut(&promptText_, prompt.GetBuffer(), prompt.GetByteLength());
        }
    }
    RString63 title;
    AssignCut(&title, title_.GetBuffer(), title_.GetByteLength());
    SetStatusText(title);
    if (openedStatusBar_) display_->Redraw();
    // Pixels for one unit: a bar 200 wide and a total of 1600 give 0.125. Without a bar or a total
    // it is 0, which also avoids dividing by zero.
    pixelsPerUnit_ = bar_ != nullptr && total_ != 0
                         ? static_cast<float>(bar_->GetSize().h) / static_cast<float>(total_)
                         : 0.0f;
    ShowValue(0);
    if (inBar) return;
    if (cancellable_) {
        display_->ShowAsDialog();
        for (int i = 0; i < kCancellableShowSteps; ++i) display_->ModalStep();
    } else {
        display_->Open();
        display_->UpdateNow();
    }
}

void ProgressTask::Finish() {
    if (display_ != nullptr) {
        RWindow* display = display_;
        if (InStatusBarMode()) {
            // Emptied while the pointers are still set: the status bar can outlive the task and
            // would keep the last value.
            ShowValue(0);
            if (bar_ != nullptr) bar_->Show(false, true);
            if (percentText_ != nullptr) percentText_->Show(false, true);
        }
        // Cleared before closing, because closing frees the window and none of these pointers may
        // be used after that.
        display_ = nullptr;
        bar_ = nullptr;
        percentText_ = nullptr;
        textView_ = nullptr;
        if (!InStatusBarMode()) {
            if (cancellable_) display->CancelDialog();
            display->CloseWindow();
        } else if (openedStatusBar_) {
            openedStatusBar_ = false;
            // Hidden again only while it shows: the user may have hidden it meanwhile.
            RApplication* application = GetApplication();
            if (application != nullptr && application->GetStatusBar() == display)
                application->DoMenuCommand(kStatusBarCommand);
        } else {
            display->Invalidate();
        }
    }
    if (gActiveTasks != nullptr) {
        if (gActiveTasks->IndexOf(this) > 0) gActiveTasks->Remove(this);
        if (gActiveTasks->Count() == 0) {
            delete gActiveTasks;
            gActiveTasks = nullptr;
        }
    }
    active_ = false;
}
