#include <deque>

#include "winsys/control/WinsysControl.h"
#include "winsys/painting/HostAccess.h"
#include "winsys/system/StateReset.h"

namespace {

std::deque<std::function<void()>> steps;

}  // namespace

void ScriptInput(std::function<void()> step) {
    if (step) steps.push_back(std::move(step));
}

size_t PendingScriptSteps() {
    return steps.size();
}

bool InputCanArrive() {
    MSG waiting;
    return PeekMessageA(&waiting, nullptr, 0, 0, PM_NOREMOVE) || PendingScriptSteps() > 0 ||
           CurrentHost().WaitForInput(0);
}

// The step leaves the script before it runs, so it may script further steps itself.
bool RunNextScriptStep() {
    if (steps.empty()) return false;
    std::function<void()> step = std::move(steps.front());
    steps.pop_front();
    step();
    return true;
}

void ResetScript() {
    steps.clear();
}
