#pragma once
#include <cstdint>

#include "foundation/strings/FixedStrings.h"
#include "foundation/strings/RHeapString.h"

class RStaticText;
class RWindow;
class TProgressBar;

// The progress of a long operation, counted in 1/16 steps. A task shows nothing for its
// first 120 ticks; then, at most every 30 ticks, it shows a bar, a percentage and a text,
// either in the status bar window (status-bar mode, where it shows at the first update)
// or in a progress window of its own ('View' 4001, or 4002 with a Cancel button).
//
// Any Update of a cancellable task may raise the silent cancel (code 0, 0x820000) when the
// user pressed Escape in the status bar or the window's Cancel button. The task is finished
// before the failure leaves Update, so the caller only has to release what it holds, which
// it does through destructors. A task that is destroyed while active finishes first.
class ProgressTask {
public:
    static constexpr int16_t kProgressWindow = 4001;
    static constexpr int16_t kCancellableProgressWindow = 4002;

    // 100 steps, no title, not cancellable.
    ProgressTask();
    ProgressTask(int32_t steps, const char* title, bool cancellable);
    ~ProgressTask();
    ProgressTask(const ProgressTask&) = delete;
    ProgressTask& operator=(const ProgressTask&) = delete;

    // Joins the end of the active list with nothing done; an Escape pressed before is
    // forgotten.
    void Start();
    // Counts the increment (steps scaled by 2 to the exponent); opens the display when
    // due and refreshes it when 30 ticks passed, with dots while no value arrives.
    void Update(int32_t increment, bool force);
    void SetStep(int32_t step);
    // Both in 1/16 units.
    void SetRawProgress(int32_t current, int32_t total);
    void SetStatusText(const RString& text);
    // The progress window's 'MESS' text.
    void SetMessage(const RString& text);
    // Takes the display away and leaves the active list.
    void Finish();

    void SetScaleExponent(int16_t exponent) { scaleExponent_ = exponent; }
    int16_t GetScaleExponent() const { return scaleExponent_; }
    bool IsActive() const { return active_; }
    bool IsCancellable() const { return cancellable_; }
    int32_t GetCurrent() const { return current_; }
    int32_t GetTotal() const { return total_; }
    // The window showing the task: the status bar or the progress window; null before
    // the task shows.
    RWindow* GetDisplay() const { return display_; }
    const RString& GetStatusText() const { return statusText_; }

private:
    void OpenDisplay();
    void BuildDisplay();
    void ShowValue(int32_t value);
    void ShowNextDots();
    // Raises the silent cancel when the user asked to stop.
    void CheckCancel();

    RString63 statusText_;
    int32_t dotCount_ = 0;
    RString63 promptText_;
    RStaticText* textView_ = nullptr;
    int32_t total_ = 0;
    int16_t scaleExponent_ = 0;
    int32_t current_ = 0;
    float pixelsPerUnit_ = 0;
    RWindow* display_ = nullptr;
    TProgressBar* bar_ = nullptr;
    RStaticText* percentText_ = nullptr;
    uint32_t startTick_ = 0;
    uint32_t lastUpdateTick_ = 0;
    uint32_t lastDisplayTick_ = 0;
    RHeapString title_;
    bool active_ = false;
    bool cancellable_ = false;
    bool openedStatusBar_ = false;
};

// True while any task is active.
bool IsProgressActive();

// The task that the host callbacks and the scene and library readers and writers advance;
// whoever starts such a task stores it here and clears it after Finish.
extern ProgressTask* currentProgressTask;
