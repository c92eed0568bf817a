/*
 * Keeps the installed message hooks in one list and runs them by type. A call enters at the newest
 * hook of the wanted type; older ones run only if that hook passes the call on through
 * CallNextHookEx, which finds the given handle and searches onward from it. Each hook's result
 * goes back to whoever called it, so a newer hook can replace an older one's answer.
 */
#include "winsys/messages/Hooks.h"

#include <algorithm>
#include <vector>

#include "winsys/api/WinBase.h"
#include "winsys/system/StateReset.h"

namespace {

struct Hook {
    HHOOK handle;
    int type;
    HOOKPROC procedure;
};

struct HookState {
    std::vector<Hook> hooks;  // newest first: the first to be called
    // Counts up with each hook installed, so a handle is not reused until ResetHooks starts again
    // at 0x4000.
    uintptr_t nextHandle = 0x4000;
};

HookState state;

bool IsSupported(int type) {
    return type == WH_MSGFILTER || type == WH_SYSMSGFILTER || type == WH_GETMESSAGE;
}

// Calls the first hook of the type after position `from`; 0 when there is none.
LRESULT CallFrom(size_t from, int type, int code, WPARAM wParam, LPARAM lParam) {
    // The list is not read again after the call, so a hook may remove itself while it runs.
    for (size_t i = from; i < state.hooks.size(); ++i)
        if (state.hooks[i].type == type) return state.hooks[i].procedure(code, wParam, lParam);
    return 0;
}

}  // namespace

HHOOK SetWindowsHookExA(int hookType, HOOKPROC procedure, HINSTANCE, DWORD) {
    if (!IsSupported(hookType) || procedure == nullptr) {
        SetLastError(procedure == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HOOK_FILTER);
        return nullptr;
    }
    HHOOK handle = reinterpret_cast<HHOOK>(state.nextHandle++);
    state.hooks.insert(state.hooks.begin(), Hook{handle, hookType, procedure});
    return handle;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    auto found = std::find_if(state.hooks.begin(), state.hooks.end(),
                              [hook](const Hook& entry) { return entry.handle == hook; });
    if (found == state.hooks.end()) {
        SetLastError(ERROR_INVALID_HOOK_HANDLE);
        return FALSE;
    }
    state.hooks.erase(found);
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
    auto found = std::find_if(state.hooks.begin(), state.hooks.end(),
                              [hook](const Hook& entry) { return entry.handle == hook; });
    if (found == state.hooks.end()) return 0;
    // If the list holds WH_GETMESSAGE, WH_MSGFILTER, WH_GETMESSAGE, the first hook's call starts
    // at 1, skips that entry and runs the one at 2.
    size_t next = static_cast<size_t>(found - state.hooks.begin()) + 1;
    return CallFrom(next, found->type, code, wParam, lParam);
}

BOOL CallMsgFilterA(MSG* message, int code) {
    if (message == nullptr) return FALSE;
    LPARAM parameter = reinterpret_cast<LPARAM>(message);
    // A nonzero result ends the filtering here, and the WH_MSGFILTER hooks are not asked.
    if (CallFrom(0, WH_SYSMSGFILTER, code, 0, parameter) != 0) return TRUE;
    return CallFrom(0, WH_MSGFILTER, code, 0, parameter) != 0 ? TRUE : FALSE;
}

void CallGetMessageHooks(UINT removeFlags, MSG& message) {
    CallFrom(0, WH_GETMESSAGE, HC_ACTION, removeFlags & PM_REMOVE,
             reinterpret_cast<LPARAM>(&message));
}

void ResetHooks() {
    state = HookState{};
}
