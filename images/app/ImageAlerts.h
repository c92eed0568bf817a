#pragma once
#include <cstdint>

#include "foundation/hooks/FoundationHooks.h"

// An alert of the program's file without texts, through whoever answers alerts (the
// dialogs, or a test); answers the item chosen.
inline int16_t AskAlert(int16_t alertID) {
    return GetFoundationHooks().alerts.showAlertWithParams(alertID, "", "", "", true);
}
