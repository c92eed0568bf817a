#pragma once
#include <cstdint>
#include <string>
#include <string_view>

class RResourceFile;

// Classic alerts: an 'ALRT' with its 'DITL' shown as a native dialog, "^0" to "^2" of its
// item texts replaced by the three texts. In the foreground the alert runs modally and
// answers the item hit; in the background it is flashed for five seconds of the clock,
// painted but taking no input, and answers 0.
inline constexpr int16_t kTextAlert = 187;
inline constexpr uint32_t kBackgroundAlertSeconds = 5;

// The program's own resource file, which alerts are taken from when asked even while
// another file is current; null: the current file.
void SetAlertResourceFile(RResourceFile* file);

// Restores the current resource file also when a failure passes, which is raised again.
int16_t ShowAlertWithParams(int16_t alertID, std::string_view text0, std::string_view text1,
                            std::string_view text2, bool fromApplicationFile);
int16_t ShowAlert(int16_t alertID);
int16_t ShowAlertWithText(int16_t alertID, std::string_view text);
int16_t ShowTextAlert(std::string_view text);
// As ShowAlert and ShowAlertWithParams, except that from a cooperative thread other than
// the program's nothing is shown and -1 is answered.
int16_t ShowAlertIfMainThread(int16_t alertID);
int16_t ShowAlertWithParamsIfMainThread(int16_t alertID, std::string_view text0,
                                        std::string_view text1, std::string_view text2);

// A view alert: the window of the 'View' template run modally; true when OK ('ok  ') ended
// it. With a skip flag that is already set nothing is shown and the answer is true; with
// any skip flag, the state of the check box 'SKIP' (when there is one) is stored into it
// whichever item ended the alert. The window is closed also when a failure passes; a
// missing template raises -5.
bool RunModalAlert(int16_t viewID, int16_t* skip);

// A message kept to be shown later, when it is safe to: the alert of its number, or with
// number 0 its text in the text alert. Nothing shows until it is marked pending.
struct PendingAlert {
    explicit PendingAlert(std::string_view message) : text(message) {}
    void Show() const;

    int16_t alertNumber = 0;
    int16_t pending = 0;
    std::string text;
};

// Makes these the alerts of the failure alert and of every other user of the alert hook.
void InstallAlertHook();
