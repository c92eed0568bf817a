#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What the failure alert needs from the layers above the Foundation: the alert itself,
// command texts of the menus, resources and the program tick. Each service starts as a
// stand-in and is replaced by the layer that provides it (or by a test).
struct AlertServices {
    // Shows an alert with texts for ^0, ^1 and ^2, taken from the application's own
    // resource file when asked; answers the item that ended it. Stand-in: writes the
    // three texts to standard error and answers 1.
    int16_t (*showAlertWithParams)(int16_t alertID, std::string_view text0, std::string_view text1,
                                   std::string_view text2, bool fromApplicationFile);
    // The menu text of a command number. Stand-in: no text.
    std::string (*getCommandText)(uint16_t command);
    // Item `index` (from 1) of a 'STR#' list along the resource chain; empty when absent.
    std::string (*getIndexedString)(int16_t listID, int16_t index);
    // The data of an 'RERR' resource along the resource chain; false when there is none.
    bool (*loadErrorTable)(int16_t resourceID, std::vector<uint8_t>* data);
    // The program tick: milliseconds shifted right by 4.
    uint32_t (*readTickCount)();
    // The system beep. Stand-in: a bell character on standard error.
    void (*beep)();
};

// The services in use; assign a field to replace one.
AlertServices& GetAlertServices();
