/*
 * Keeps one process-wide record of the listed toolbars and the tool settings around them, and
 * passes tool changes on by walking that list. A selection first goes to the application's target,
 * and on approval two passes over the list select the tool in its holders and clear the rest.
 * While the target is being asked, the proposal is kept in the shared record, so a query for the
 * current tool made from inside that call sees the new tool. List positions run from 1 to the
 * count. The work that must be undone on failure catches the failure, restores the state and
 * raises it again.
 */
#include "framework/toolbars/ToolbarList.h"

#include <algorithm>

#include "foundation/containers/PointerList.h"
#include "foundation/failure/Failure.h"
#include "foundation/strings/RString.h"
#include "foundation/utilities/UISettings.h"
#include "framework/application/RApplication.h"
#include "framework/toolbars/ButtonCommands.h"
#include "framework/toolbars/TToolbarView.h"
#include "framework/windows/RWindow.h"

namespace {

// The user-interface option that makes the space bar toggle tools and tool keys switch
// for good.
constexpr uint16_t kSpaceBarTogglesBit = 2;

// A nonzero pendingNew marks a question to the target in progress. In the three tool fields 0
// stands for no tool.
struct ToolbarState {
    PointerList toolbars;
    int16_t pendingNew = 0;
    int16_t commandSpaceTool = 0;
    int16_t spaceTool = 0;
    bool palettesShown = false;
};

// The object is created on the first call and is not deleted, so toolbars destroyed late in
// program shutdown can still reach the list.
ToolbarState& State() {
    static ToolbarState* state = new ToolbarState;
    return *state;
}

TToolbarView* ToolbarAt(int32_t index) {
    return static_cast<TToolbarView*>(State().toolbars.At(index));
}

template <typename Visit>
void ForEachToolbar(Visit visit) {
    // The count is read at every step, since a visit may change the list.
    const PointerList& list = State().toolbars;
    for (int32_t i = 1; i <= list.Count(); ++i) visit(static_cast<TToolbarView*>(list.At(i)));
}

}  // namespace

// Hands out the live list, so a change made through the reference is seen by the next walk here.
PointerList& GetToolbarList() {
    return State().toolbars;
}

int16_t GetCurrentToolCommand() {
    // The proposal outranks what the toolbars show, because they are switched after the target has
    // agreed.
    if (State().pendingNew != 0) return State().pendingNew;
    for (int32_t i = 1; i <= State().toolbars.Count(); ++i) {
        if (int16_t selected = ToolbarAt(i)->GetSelectedCommand(); selected != 0) return selected;
    }
    return 0;
}

bool AskTargetToolChange(int16_t command) {
    RApplication* application = GetApplication();
    REventHandler* target = application != nullptr ? application->GetTarget() : nullptr;
    if (target == nullptr) return true;
    // Read before pendingNew is set; afterwards the same call would return the proposal instead of
    // the old tool.
    const int16_t old = GetCurrentToolCommand();
    bool allowed = true;
    int16_t proposal = command;
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        State().pendingNew = command;
        allowed = target->AskNext(old, &proposal);
    });
    // Cleared on success and failure alike, before a failure is raised again. A leftover value
    // would keep hiding the toolbars' real selection from GetCurrentToolCommand.
    State().pendingNew = 0;
    if (!failure) return allowed;
    // The silent cancel counts as a plain refusal; other failures go on to the caller.
    if (failure->message == kSilentCancelMessage) return false;
    RaiseFailure(failure->code, failure->message);
    return false;
}

// The second pass reads what the first one selected, so the order matters. With command 5, toolbar
// A holding it and toolbar B showing 7, A selects 5 first, then B is cleared because 7 differs
// from 5. A holder that did not take the selection is cleared too.
void SelectToolInToolbars(int16_t command, bool redraw) {
    if (command != 0 && !AskTargetToolChange(command)) return;
    ForEachToolbar([&](TToolbarView* toolbar) {
        if (toolbar->HoldsCommand(command, false)) toolbar->SelectToolHere(command, redraw);
    });
    ForEachToolbar([&](TToolbarView* toolbar) {
        if (command == 0 || toolbar->GetSelectedCommand() != command)
            toolbar->SelectToolHere(0, redraw);
    });
}

void EnableToolInToolbars(int16_t command, bool enabled) {
    ForEachToolbar([&](TToolbarView* toolbar) {
        if (toolbar->HoldsCommand(command, true)) toolbar->EnableTool(command, enabled);
    });
}

void SetToolStateInToolbars(int16_t command, bool enabled, bool on) {
    ForEachToolbar([&](TToolbarView* toolbar) {
        if (toolbar->HoldsCommand(command, true)) toolbar->SetToolState(command, enabled, on);
    });
}

void PrepareToolbarsForMenuSetup() {
    ForEachToolbar([](TToolbarView* toolbar) { toolbar->PrepareForMenuSetup(); });
}

// BeginUpdate and EndUpdate must stay paired, so a failure in a toolbar is held back until
// EndUpdate has run. The toolbars after the failing one are then not updated.
void UpdateToolbarsAfterMenuSetup() {
    ButtonCommands& commands = GetButtonCommands();
    commands.BeginUpdate();
    std::optional<CaughtFailure> failure = CatchFailure(
        [] { ForEachToolbar([](TToolbarView* toolbar) { toolbar->UpdateAfterMenuSetup(); }); });
    commands.EndUpdate();
    if (failure) RaiseFailure(failure->code, failure->message);
}

// The first match in list order wins if an ID occurs twice; the result is null when there is none.
TToolbarView* FindToolbarByID(int16_t id) {
    TToolbarView* found = nullptr;
    ForEachToolbar([&](TToolbarView* toolbar) {
        if (found == nullptr && toolbar->GetToolbarID() == id) found = toolbar;
    });
    return found;
}

// Compares bytes, so case counts. "Draw:1" and "Draw:2" match at the colon, and "Draw" matches
// "Drawing" because the shorter name ends first; an empty name therefore matches any other. The
// relation does not carry over: "Draw" matches both "Drawing" and "Drawer", but those two differ.
bool SameToolSet(const RString& a, const RString& b) {
    const int32_t length = std::min(a.GetByteLength(), b.GetByteLength());
    const char* x = a.GetBuffer();
    const char* y = b.GetBuffer();
    for (int32_t i = 0; i < length; ++i) {
        if (x[i] == ':' || y[i] == ':') return true;
        if (x[i] != y[i]) return false;
    }
    return true;
}

bool HasSiblingToolbar(TToolbarView* toolbar) {
    bool found = false;
    ForEachToolbar([&](TToolbarView* other) {
        if (other != toolbar && SameToolSet(other->GetToolSetName(), toolbar->GetToolSetName()))
            found = true;
    });
    return found;
}

bool ToolbarHoldsInOtherSet(const RString& name, int16_t command) {
    bool found = false;
    ForEachToolbar([&](TToolbarView* toolbar) {
        if (toolbar->HoldsCommand(command, true) && !SameToolSet(toolbar->GetToolSetName(), name))
            found = true;
    });
    return found;
}

// The first toolbar in list order that knows the key decides. No default is stored in the two
// results when none does, so check the return value first.
bool FindToolByKeyInToolbars(uint16_t key, int16_t* command, int16_t* menuCommand) {
    for (int32_t i = 1; i <= State().toolbars.Count(); ++i) {
        if (ToolbarAt(i)->FindToolByKey(key, command, menuCommand)) return true;
    }
    return false;
}

void FreeDetachedToolbars() {
    // The walk below runs from the end, so a toolbar that drops out does not shift the entries
    // still to be visited.
    PointerList& list = State().toolbars;
    // Each toolbar leaves the list as it is deleted.
    for (int32_t i = list.Count(); i >= 1; --i) {
        TToolbarView* toolbar = ToolbarAt(i);
        if (toolbar->GetSuperview() == nullptr) delete toolbar;
    }
}

bool ArePalettesShown() {
    return State().palettesShown;
}

// Sets the flag alone: windows that exist already are neither opened nor closed.
void SetPalettesShown(bool shown) {
    State().palettesShown = shown;
}

void OpenOrLayOutPalette(RWindow* window) {
    if (ArePalettesShown()) {
        window->Open();
        return;
    }
    window->ComputePortMapping();
}

void SetCommandSpaceTool(int16_t command) {
    State().commandSpaceTool = command;
}

void SetSpaceTool(int16_t command) {
    State().spaceTool = command;
}

int16_t GetCommandSpaceTool() {
    return State().commandSpaceTool;
}

int16_t GetSpaceTool() {
    return State().spaceTool;
}

bool DoesSpaceBarToggleTools() {
    // The constant is a mask and not a bit position: option bits 3 give true, 5 give false.
    return (GetUISettings().optionBits & kSpaceBarTogglesBit) != 0;
}
