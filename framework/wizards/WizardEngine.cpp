/*
 * Runs a wizard from step lists held in a resource file. RunWizardFromResource opens the file and
 * makes it current, RunSteps walks a list and calls itself for the lists that answers open, and
 * RunStep shows a single page. All of them share one WizardState, whose window is created at the
 * first page shown, and a WizardHistory that is pushed going forward and popped going back. The
 * callback receives that history once the window is closed. The functions at the end work on the
 * state's buttons, scroller, window and choice pictures.
 */
#include "framework/wizards/WizardEngine.h"

#include <memory>
#include <optional>
#include <utility>

#include "foundation/failure/Failure.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/resources/ResourceHandle.h"
#include "foundation/resources/ResourceStream.h"
#include "framework/dialogitems/RButton.h"
#include "framework/dialogitems/RStaticText.h"
#include "framework/dialogs/Alerts.h"
#include "framework/progress/BusyFeedback.h"
#include "framework/scrollviews/RScrollView.h"
#include "framework/views/ViewServer.h"
#include "framework/windows/RDialogBehavior.h"
#include "framework/windows/RWindow.h"
#include "framework/wizards/RWizardMoreInfo.h"
#include "framework/wizards/WizardGrid.h"
#include "framework/wizards/WizardHistory.h"
#include "framework/wizards/WizardPages.h"
#include "framework/wizards/WizardResources.h"
#include "platform/icons/RIconCache.h"
#include "platform/toolbox/ToolboxCursors.h"

namespace {

// RunStep casts the numbers answered by the page functions to this type, so the values must stay
// in step with theirs.
enum StepOutcome : int32_t { kCancelled = 1, kFinished = 2, kBackedOut = 3 };

constexpr uint32_t kExplanationView = 0x4578706C;  // 'Expl'
constexpr uint32_t kQuestionView = 0x51757374;     // 'Qust'
constexpr uint32_t kGridView = 0x47726964;         // 'Grid'
constexpr uint32_t kPreviousButton = 0x50726576;   // 'Prev'
constexpr uint32_t kScrollerView = 0x7363726C;     // 'scrl'
constexpr uint32_t kScrollBarView = 0x76657274;    // 'vert'
constexpr uint32_t kDefaultButton = 0x6F6B2020;    // 'ok  '

// Shared by all wizards and never null, since SetWizardZoom puts the standard animation in place
// of null.
WizardZoom gZoom = AnimateZoomFromView;

// A view that is missing or of another class raises a failure, so the window template must hold
// every view that OpenWizardWindow asks for.
template <typename View>
View* RequireSubview(RWindow* window, uint32_t identifier) {
    auto* view = dynamic_cast<View*>(window->FindSubview(identifier));
    if (view == nullptr) RaiseFailure(kFailNullObject, 0);
    return view;
}

// Does nothing while a window is open, so RunStep can call it for each page and keep using the
// same window.
void OpenWizardWindow(WizardState& state) {
    if (state.window != nullptr) return;
    RWindow* window = GetViewServer().CreateViewsByIDFromFile(state.file, kWizardWindowID, nullptr);
    if (window == nullptr) {
        RaiseFailure(kFailNullObject, 0);
        return;
    }
    // Stored before the checks below, so that after a failure CloseWizardWindow still finds the
    // window and disposes of it.
    state.window = window;
    // Without a dialog behaviour a modal run would close the window at once.
    RDialogBehavior* dialog = window->GetDialogBehavior();
    if (dialog == nullptr) {
        RaiseFailure(kFailNullObject, 0);
        return;
    }
    dialog->SetModal(true);
    if (state.hasSavedLocation) {
        // Centring must be off, or opening the window would move it away from the saved location.
        window->SetCentring(false, false);
        window->SetLocation(state.savedLocation, false);
    } else {
        window->SetCentring(true, true);
    }
    state.explanation = RequireSubview<RStaticText>(window, kExplanationView);
    state.question = RequireSubview<RStaticText>(window, kQuestionView);
    state.previous = RequireSubview<RButton>(window, kPreviousButton);
    state.defaultButton = RequireSubview<RButton>(window, kDefaultButton);
    state.scroller = RequireSubview<RScrollView>(window, kScrollerView);
    state.scrollBar = RequireSubview<RView>(window, kScrollBarView);
    state.grid = RequireSubview<TWizardGridView>(window, kGridView);
}

// Replaces the state by a fresh one before the window closes, so no pointer to its views remains.
// A second call finds no window and returns, which lets the failure path call it at any time.
void CloseWizardWindow(WizardState& state) {
    RWindow* window = state.window;
    if (window == nullptr) return;
    // The window's views go with it; what outlives the window stays.
    WizardState after;
    after.savedLocation = window->GetLocation();
    after.hasSavedLocation = true;
    after.file = state.file;
    after.firstListID = state.firstListID;
    after.nesting = state.nesting;
    state = std::move(after);
    // Must be read before CloseWindow, after which a window that frees itself is gone.
    const bool frees = window->FreesOnClose();
    window->CloseWindow();
    if (!frees) delete window;
}

// The page's more-information view replaces the last page's, at the window's bottom left.
void ShowMoreInfo(WizardState& state, int16_t pageID) {
    // The old view goes even when the new page has no text of its own, or it would show the last
    // page's information.
    if (state.moreInfo != nullptr) {
        state.moreInfo->GetSuperview()->RemoveSubview(state.moreInfo);
        delete state.moreInfo;
        state.moreInfo = nullptr;
    }
    std::unique_ptr<RResourceStream> text(OpenMoreInfo(state.file, pageID));
    if (!text) return;
    RView* view = GetViewServer().CreateViewsFromFile(state.file, nullptr, state.window,
                                                      RWizardMoreInfo::kTemplateID, {0, 0});
    auto* moreInfo = dynamic_cast<RWizardMoreInfo*>(view);
    if (moreInfo == nullptr) {
        if (view != nullptr) state.window->RemoveSubview(view);
        delete view;
        RaiseFailure(kFailNullObject, 0);
        return;
    }
    state.moreInfo = moreInfo;
    const RResourceHandle* handle = text->GetHandle();
    // SetText copies the bytes, so the stream and its handle may go when this function ends.
    moreInfo->SetText(reinterpret_cast<const char*>(handle->data), handle->size);
    moreInfo->SetResourceFile(state.file);
    // In a window 300 high, a view 40 high gets its top at 260.
    moreInfo->SetLocation({state.window->GetSize().v - moreInfo->GetSize().v, 0}, true);
}

StepOutcome RunStep(WizardState& state, const WizardStep& step, bool first, bool last,
                    int16_t& choice, PageAnswers& answers) {
    // A step without a page finishes before the window is opened, so leading steps of this kind
    // show nothing.
    if (step.pageID == 0) return kFinished;
    OpenWizardWindow(state);
    state.previous->Show(!first, true);
    state.previous->SetEnabled(!first, true);
    ShowMoreInfo(state, step.pageID);
    // 'Prev' is hidden on the first page, so the target is put on the default button, also when
    // the user comes back to that page.
    if (first) state.defaultButton->MakeTarget();
    if (HasWizardResource(state.file, kChoicePageType, step.pageID))
        return static_cast<StepOutcome>(RunChoicePage(state, last, step, choice));
    // A data page offers no choice, so its step is looked up with choice 1.
    choice = 1;
    return static_cast<StepOutcome>(RunDataPage(state, last, step, answers));
}

// Counts the step lists open inside each other, so that lists naming each other in a
// circle end in a failure instead of exhausting the stack.
class NestingGuard {
public:
    explicit NestingGuard(WizardState& state) : state_(state) {
        if (++state_.nesting > kMaxWizardNesting) RaiseFailure(kFailGeneral, 0);
    }
    // Counts down again on each way out of a list, so lists run one after another do not add up.
    ~NestingGuard() { --state_.nesting; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

private:
    WizardState& state_;
};

// atStart: no page was shown before this list (the first list, or one that a skipped step
// opened at the start); 'Prev' is offered only once a page lies behind.
StepOutcome RunSteps(WizardState& state, int16_t listID, bool notLast, bool atStart,
                     WizardHistory& history, int16_t& choice) {
    NestingGuard nesting(state);
    if (state.nesting > kMaxWizardNesting) return kCancelled;
    WizardStepList list;
    if (!ReadStepList(state.file, listID, &list)) {
        RaiseFailure(kFailNullObject, 0);
        return kCancelled;
    }
    const auto count = static_cast<int32_t>(list.steps.size());
    const auto isSkipped = [&list](int32_t n) {
        return list.steps[static_cast<size_t>(n)].pageID == 0;
    };
    // Index of the first step with a page, or count when there is none. Up to and including this
    // step no page of this list lies behind.
    int32_t firstShown = 0;
    while (firstShown < count && isSkipped(firstShown)) ++firstShown;
    StepOutcome result = kFinished;
    int32_t i = 0;
    // The index moves on after a finished step, but stays when a sub-list was backed out of, so
    // that the step which opened it runs again. A cancel inside a sub-list ends every list above
    // it.
    while (result != kCancelled && i < count) {
        const WizardStep& step = list.steps[static_cast<size_t>(i)];
        PageAnswers answers;
        const bool last = !notLast && i == count - 1;
        const bool first = atStart && i <= firstShown;
        const StepOutcome outcome = RunStep(state, step, first, last, choice, answers);
        if (outcome == kCancelled) return kCancelled;
        if (outcome == kBackedOut) {
            // The choice made here is kept one past the depth, for coming forward again.
            const WizardEntry entry = step.EntryFor(choice);
            history.Push(entry.resultA, entry.resultB, answers.values, answers.texts, choice);
            history.Pop();
            // Skipped steps are passed over: stepping back onto one would only come forward
            // here again. With none shown before, back leaves the list.
            int32_t to = i - 1;
            // With steps 0 shown, 1 skipped and 2 shown, and no sub-lists, going back from 2 pops
            // the entry of step 1 here. The Pop below then removes that of step 0 and gives back
            // the choice made there, and i becomes 0.
            for (; to >= 0 && isSkipped(to); --to) history.Pop();
            choice = history.Pop();
            if (to < 0) return kBackedOut;
            i = to;
            result = kFinished;
            continue;
        }
        const WizardEntry entry = step.EntryFor(choice);
        choice = history.Push(entry.resultA, entry.resultB, answers.values, answers.texts, choice);
        // A choice can open a list of its own, which runs to its end before this list goes on. It
        // counts as the start only when no page has been shown, that is, when this step was itself
        // a skipped one at the start.
        result = entry.subSequence != 0 ? RunSteps(state, entry.subSequence, i < count - 1,
                                                   first && isSkipped(i), history, choice)
                                        : kFinished;
        if (result != kBackedOut) ++i;
    }
    return result;
}

bool RunWizard(WizardState& state, intptr_t callerValue, WizardCallback callback) {
    // A missing first list is reported to the user and ends quietly, while a missing sub-list
    // raises a failure in RunSteps.
    if (!HasWizardResource(state.file, kStepListType, state.firstListID)) {
        ShowAlert(kMissingWizardAlert);
        return false;
    }
    WizardHistory history;
    int16_t choice = 1;
    const StepOutcome result = RunSteps(state, state.firstListID, false, true, history, choice);
    // The window goes before the callback runs, while the file is still open for it to read.
    CloseWizardWindow(state);
    if (result == kCancelled) return false;
    if (callback != nullptr) callback(callerValue, history, state.file);
    return true;
}

}  // namespace

bool RunWizardFromResource(intptr_t callerValue, int16_t firstListID, const char* path,
                           WizardCallback callback) {
    ResetCursor();
    RResourceFile* file = nullptr;
    // Whatever failure opening the file raises is replaced by kFailNullObject below.
    CatchFailure([&] { file = OpenResourceFile(path); });
    if (file == nullptr) {
        RaiseFailure(kFailNullObject, 0);
        return false;
    }
    // Templates and texts the wizard's file lacks come from the files behind it.
    file->SetNextFile(GetCurrentResourceFile());
    WizardState state;
    state.file = file;
    state.firstListID = firstListID;
    bool finished = false;
    std::optional<CaughtFailure> failure;
    {
        // The file is current only within this block, so the earlier one is back in place before
        // the file is closed.
        CurrentResourceFileScope current(file);
        failure = CatchFailure([&] { finished = RunWizard(state, callerValue, callback); });
        // A failure while cleaning up is dropped, so the caller learns of the first one.
        if (failure) CatchFailure([&] { CloseWizardWindow(state); });
    }
    CloseResourceFile(file);
    // Raised only now, after the window and the file have been closed.
    if (failure) RaiseFailure(failure->code, failure->message);
    return finished;
}

void SetWizardZoom(WizardZoom zoom) {
    gZoom = zoom != nullptr ? zoom : AnimateZoomFromView;
}

void ZoomWizardWindow(const WizardState& state, bool opening) {
    if (state.window != nullptr) gZoom(state.window, opening);
}

void SetNextLabel(WizardState* wizard, bool last) {
    if (wizard == nullptr || wizard->defaultButton == nullptr) return;
    // Entry 2 of the label list is for the last page and entry 1 for the others. The button
    // redraws at once only if its window is already shown.
    RString255 label;
    wizard->file->ReadListString(label, kNextLabelList, last ? 2 : 1);
    wizard->defaultButton->SetNativeText(label,
                                         wizard->window != nullptr && wizard->window->IsShown());
}

void SetScrollStep(WizardState* wizard, int16_t cellWidth, int16_t cellHeight) {
    if (wizard == nullptr || wizard->scroller == nullptr) return;
    // The units are given vertical first, so height comes before width.
    wizard->scroller->SetScrollUnits({cellHeight, cellWidth}, false, false);
}

// Index counts from 0. Both the cache and the icon are made at first use, so pictures that are
// never asked for are not loaded.
int32_t GetChoiceIcon(ChoicePage* page, int32_t index) {
    if (page == nullptr || index < 0 || index >= static_cast<int32_t>(page->choices.size())) {
        RaiseFailure(kFailGeneral, 0);
        return 0;
    }
    WizardChoice& choice = page->choices[static_cast<size_t>(index)];
    if (page->iconCache == nullptr) {
        const auto cells = static_cast<int16_t>(std::max<size_t>(page->choices.size(), 1));
        // The picture asked for first sets the cell size of the whole cache, which gets one cell
        // for each choice.
        page->iconCache = NewPictureCache(GetPictureSize(page->file, choice.pictureID), cells);
    }
    // A key of 0 means not loaded yet, so a picture that yields 0 is tried again at the next call.
    if (choice.iconKey == 0) choice.iconKey = PictureKey(page->file, choice.pictureID);
    return choice.iconKey;
}
