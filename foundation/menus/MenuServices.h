#pragma once
#include <cstdint>

class RMenuBar;
class RNativeWindow;

// What the menus need from the platform and the application. Each service starts as a
// stand-in and is replaced by the layer that provides it (or by a test).
struct MenuServices {
    // A new bar; main for the frame's menu bar. Stand-in: a bar kept in memory only
    // (RCommandMenuBar).
    RMenuBar* (*newMenuBar)(bool main);
    // The application's menu set-up, which enables the items through the menu set.
    // Stand-in: nothing.
    void (*runMenuSetup)();
    // Pops the installed bar's menu up at (h, v) in the window's coordinates (the frame
    // window when null), tracks it and answers the chosen command, 0 for none. Stand-in: 0.
    int32_t (*popUpMenu)(RMenuBar& bar, RNativeWindow* window, int16_t h, int16_t v);
    // Whether view templates give sizes in dialog units. Stand-in: false.
    bool (*usesDialogUnits)();
    // Converts template values (made for base units 8 x 16) to the system's dialog units.
    // Stand-in: unchanged.
    void (*scaleFromDialogUnits)(int16_t* h, int16_t* v);
    // Adds an icon resource to the icon cache with the variant flags; answers its key, 0
    // when there is none. Stand-in: 0.
    int32_t (*addIconToCache)(int16_t iconID, uint32_t variantFlags);
};

// The services in use; assign a field to replace one.
MenuServices& GetMenuServices();
