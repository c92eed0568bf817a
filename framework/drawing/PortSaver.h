#pragma once

class FocusRef;
class RView;

// Saves the drawing focus while code draws into another view and puts it back after:
// the saved view is focused again, or, when it was destroyed meanwhile, the focus is
// cleared. Restores when it goes, unless restored already.
class PortSaver {
public:
    PortSaver();
    // Saves the focused view all the same; the view is the one about to be drawn into.
    explicit PortSaver(RView* view);
    ~PortSaver() { RestoreIfSaved(); }
    PortSaver(const PortSaver&) = delete;
    PortSaver& operator=(const PortSaver&) = delete;

    void Restore();
    void RestoreIfSaved();
    bool HasSaved() const { return saved_ != nullptr; }

private:
    FocusRef* saved_ = nullptr;
};
