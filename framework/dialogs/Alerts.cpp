/*
 * Shows alerts from templates and runs modal alert windows built from views. The short forms lead
 * to ShowAlertWithParams, which picks the resource file and runs the alert modally in the
 * foreground, or shows it briefly and closes it in the background. The variants for the main
 * thread return -1 on another thread instead of showing anything.
 */
#include "framework/dialogs/Alerts.h"

#include "foundation/hooks/FoundationHooks.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/threads/RThreadScheduler.h"
#include "framework/controls/RPlatformControl.h"
#include "framework/views/ViewServer.h"
#include "framework/windows/RWindow.h"
#include "platform/dialogs/DialogTemplate.h"
#include "platform/toolbox/ToolboxTime.h"
#include "winsys/api/Windows.h"

namespace {

RResourceFile* gAlertFile = nullptr;
constexpr DWORD kPaintInterval = 50;

// Waits on the clock while only paints are dispatched: the alert is drawn, and input
// stays queued for when it has gone.
void FlashFor(uint32_t seconds) {
    const uint32_t start = ReadSecondsSinceStart();
    for (;;) {
        MSG message;
        // PM_REMOVE does not take WM_PAINT off the queue; the message stops coming once the window
        // has validated its area, and this loop relies on that to end.
        while (PeekMessageA(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
            DispatchMessageA(&message);
        // The unsigned difference stays right even if the clock wraps. The test follows the
        // painting, so the alert is painted at least once even for 0 seconds.
        if (ReadSecondsSinceStart() - start >= seconds) return;
        Sleep(kPaintInterval);
    }
}

constexpr uint32_t kOKItem = 0x6F6B2020;    // 'ok  '
constexpr uint32_t kSkipItem = 0x534B4950;  // 'SKIP'
constexpr int16_t kNotShown = -1;

bool IsOnOtherThread() {
    RThreadScheduler* scheduler = GetThreadScheduler();
    // Without a scheduler the caller counts as being on the main thread.
    return scheduler != nullptr && scheduler->GetCurrentThread() != scheduler->GetProgramThread();
}

bool IsInForeground() {
    auto ask = GetFoundationHooks().application.isInForeground;
    // Without a hook the program counts as being in the foreground.
    return ask == nullptr || ask();
}

}  // namespace

void SetAlertResourceFile(RResourceFile* file) {
    gAlertFile = file;
}

int16_t ShowAlertWithParams(int16_t alertID, std::string_view text0, std::string_view text1,
                            std::string_view text2, bool fromApplicationFile) {
    const bool foreground = IsInForeground();
    RResourceFile* file =
        fromApplicationFile && gAlertFile != nullptr ? gAlertFile : GetCurrentResourceFile();
    CurrentResourceFileScope scope(file);
    DialogTemplate alert;
    alert.SetParameterTexts(text0, text1, text2);
    alert.LoadAlert(alertID);
    if (foreground) return alert.RunModal();
    // Nobody can answer in the background, so 0 is returned whether or not the alert could be
    // loaded.
    if (!alert.IsLoaded()) return 0;
    alert.ShowModeless();
    FlashFor(kBackgroundAlertSeconds);
    alert.Close();
    return 0;
}

int16_t ShowAlert(int16_t alertID) {
    return ShowAlertWithParams(alertID, "", "", "", true);
}

int16_t ShowAlertWithText(int16_t alertID, std::string_view text) {
    return ShowAlertWithParams(alertID, text, "", "", true);
}

int16_t ShowTextAlert(std::string_view text) {
    return ShowAlertWithText(kTextAlert, text);
}

int16_t ShowAlertIfMainThread(int16_t alertID) {
    return IsOnOtherThread() ? kNotShown : ShowAlert(alertID);
}

int16_t ShowAlertWithParamsIfMainThread(int16_t alertID, std::string_view text0,
                                        std::string_view text1, std::string_view text2) {
    return IsOnOtherThread() ? kNotShown : ShowAlertWithParams(alertID, text0, text1, text2, true);
}

bool RunModalAlert(int16_t viewID, int16_t* skip) {
    // A skip flag set earlier answers OK without opening the window.
    if (skip != nullptr && *skip != 0) return true;
    RWindow* window = GetViewServer().CreateViewsByID(viewID, nullptr);
    // A failure in the loop closes the window before it passes on.
    const bool chosenOK = window->RunModal() == kOKItem;
    if (skip != nullptr) {
        // Read before CloseWindow, while the box still exists, and stored even when OK was not
        // chosen. A window without the box leaves the flag alone.
        if (auto* box = dynamic_cast<RPlatformControl*>(window->FindSubview(kSkipItem)))
            *skip = box->GetValue() != 0 ? 1 : 0;
    }
    window->CloseWindow();
    return chosenOK;
}

void PendingAlert::Show() const {
    // The number comes before the text, which is used only when the number is 0. Showing does not
    // clear the pending flag.
    if (pending == 0) return;
    if (alertNumber != 0)
        ShowAlert(alertNumber);
    else if (!text.empty())
        ShowTextAlert(text);
}

void InstallAlertHook() {
    GetFoundationHooks().alerts.showAlertWithParams = ShowAlertWithParams;
}
