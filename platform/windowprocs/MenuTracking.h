#pragma once
#include <cstdint>

// What a pop-up or in-window menu tracking of the program shares with the window
// procedures: while it runs they capture the chosen command instead of executing it.
struct MenuTrackingState {
    bool tracking = false;
    uint16_t capturedCommand = 0;
    bool commandChosen = false;
    bool itemSelected = false;
};
MenuTrackingState& GetMenuTrackingState();

// The in-window menu bar being tracked follows the mouse at a client point of its window;
// it installs the follower while it tracks. Without one the mouse is not followed.
using MenuBarFollower = void (*)(int16_t h, int16_t v);
void SetMenuBarFollower(MenuBarFollower follower);
void FollowMouseInMenuBar(int16_t h, int16_t v);
