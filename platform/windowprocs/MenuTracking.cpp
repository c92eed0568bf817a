/*
 * Keeps the one shared menu-tracking record and the current mouse follower, which a null pointer
 * turns off.
 */
#include "platform/windowprocs/MenuTracking.h"

namespace {

MenuTrackingState trackingState;
MenuBarFollower menuBarFollower = nullptr;

}  // namespace

MenuTrackingState& GetMenuTrackingState() {
    return trackingState;
}

void SetMenuBarFollower(MenuBarFollower follower) {
    menuBarFollower = follower;
}

void FollowMouseInMenuBar(int16_t h, int16_t v) {
    if (menuBarFollower != nullptr) menuBarFollower(h, v);
}
