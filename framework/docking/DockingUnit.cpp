/*
 * Registers the docking classes and owns the single dock manager: null until the unit is
 * initialised, one instance however often that call is repeated, and null again once freed, so
 * callers test for null.
 */
#include "foundation/objects/ClassRegistry.h"
#include "framework/docking/DockManager.h"
#include "framework/docking/RDockableWindow.h"
#include "framework/docking/RToolbarListView.h"

REGISTER_CLASS(RDockableWindow)
REGISTER_CLASS_AS(RDockableWindow, TDockableWindow)
REGISTER_CLASS(RResizableDockableWindow)
REGISTER_CLASS(RSimpleToolbarWindow)
REGISTER_CLASS(RStatusBarWindow)
REGISTER_CLASS(RToolbarListView)

namespace {

DockManager* gManager = nullptr;

}  // namespace

DockManager* InitDockingUnit() {
    if (gManager == nullptr) gManager = new DockManager;
    return gManager;
}

DockManager* GetDockManager() {
    return gManager;
}

void FreeDockManager() {
    delete gManager;
    gManager = nullptr;
}
