#pragma once

// Set while a system dialog runs, so that the window procedures do not take the messages
// it causes for the user's own actions.
bool IsInSystemDialog();

// Sets the flag for its life, or clears it (for a callback that runs inside the dialog),
// and puts the previous value back, also when a failure passes.
class SystemDialogScope {
public:
    explicit SystemDialogScope(bool inDialog = true);
    ~SystemDialogScope();
    SystemDialogScope(const SystemDialogScope&) = delete;
    SystemDialogScope& operator=(const SystemDialogScope&) = delete;

private:
    bool saved_;
};
