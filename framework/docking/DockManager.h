#pragma once
#include <cstdint>

#include "foundation/containers/PointerList.h"
#include "framework/docking/DockLayout.h"

class RDockableWindow;
class RStream;
class RString;

// The one list of dockable windows, in dock order, and the docking around it: docking at
// a side, laying the bands out over the frame's client area, the side under a dragged
// window, the frame's pop-up menu of windows and the saved dock state. Program thread only.
class DockManager {
public:
    static constexpr int16_t kSnapDistance = 30;
    static constexpr int16_t kDockMenuID = 13100;

    DockManager();

    // Windows join at the end when built and leave when destroyed.
    void AddWindow(RDockableWindow* window);
    void RemoveWindow(RDockableWindow* window);
    const PointerList& GetWindows() const { return windows_; }
    RDockableWindow* WindowAt(int32_t index) const;
    // Puts the window before another in the list; at the end when before is null.
    void MoveWindowBefore(RDockableWindow* window, RDockableWindow* before);

    void DockAt(int16_t side, RDockableWindow* window, bool relayout);
    // The margins first, then the windows moved, over the client size the application
    // last heard of.
    void Relayout();
    void Layout(ShortPoint clientSize, bool marginsOnly);
    int16_t SideForPoint(ShortPoint screenPoint);
    void ShowMenu(int16_t h, int16_t v);

    // The 'dock' block: per window in order a 'name' field and its 'dwin' block.
    void WriteTo(RStream& stream);
    // Windows the block names are placed and shown as saved and move to the end of the
    // list; the others are hidden. A malformed block raises the tagged text's failure and
    // leaves the windows as applied so far.
    void ReadFrom(RStream& stream);

    int16_t GetSnapDistance() const { return snapDistance_; }
    static ShortPoint ClientSize();

private:
    PointerList windows_;
    int16_t snapDistance_ = kSnapDistance;
};

// Registers the dockable classes and makes the manager on the first call.
DockManager* InitDockingUnit();
void FreeDockManager();
// Null before InitDockingUnit.
DockManager* GetDockManager();
void DockWindowAt(RDockableWindow* window, int16_t side, bool relayout);
// The frame's pop-up menu at a point of its client area.
void ShowDockMenu(int16_t h, int16_t v);
