/*
 * Shows the two alerts a scene read may need and turns their answers into yes or no. Both go
 * through one helper that checks the thread first, so an alert that cannot be shown gives the same
 * -1 as one that the hook reports as not shown.
 */
#include "scene/masters/ReadWarningAlert.h"

#include <cstdint>
#include <string_view>

#include "foundation/hooks/FoundationHooks.h"
#include "foundation/strings/RString.h"
#include "foundation/threads/RThreadScheduler.h"

namespace {

constexpr int16_t kStopItem = 2;
constexpr int16_t kNotShown = -1;

bool IsOffProgramThread() {
    RThreadScheduler* scheduler = GetThreadScheduler();
    // Without a scheduler the caller counts as being on the program thread.
    return scheduler != nullptr && scheduler->GetCurrentThread() != scheduler->GetProgramThread();
}

int16_t ShowAlertOnProgramThread(int16_t alertID, std::string_view text) {
    if (IsOffProgramThread()) return kNotShown;
    return GetFoundationHooks().alerts.showAlertWithParams(alertID, text, "", "", true);
}

}  // namespace

bool AskToGoOnAfterReadWarning(const RString& masterName) {
    const std::string_view name(masterName.GetBuffer(),
                                static_cast<size_t>(masterName.GetByteLength()));
    const int16_t answer = ShowAlertOnProgramThread(kReadWarningAlert, name);
    // Item 1 gives true; 2 and -1 both give false, so silence never counts as consent.
    return answer != kStopItem && answer != kNotShown;
}

bool ShowFarNodeAlert() {
    return ShowAlertOnProgramThread(kFarNodeAlert, "") != kNotShown;
}
