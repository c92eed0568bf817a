/*
 * Holds the input state shared by the event translation and the window procedures in one
 * process-wide record behind plain accessors. The setters just store a value and call nothing in
 * Windows, so a caller that changes the real state, such as the mouse capture, must record it here
 * as well. Keeping it all in one record lets a reset replace everything in a single assignment.
 */
#include "platform/events/InputState.h"

namespace {

struct InputState {
    int16_t lastScrollPart = 0;
    bool controlTracking = false;
    bool controlResult = false;
    bool focusAllowed = false;
    bool candidateWindowOpen = false;
    uint8_t pendingByte = 0;
    bool mouseCaptured = false;
    KeyRepeatRecord keyRepeat;
};

InputState state;

}  // namespace

int16_t GetLastScrollPart() {
    return state.lastScrollPart;
}
void SetLastScrollPart(int16_t part) {
    state.lastScrollPart = part;
}

bool IsControlTracking() {
    return state.controlTracking;
}
void SetControlTracking(bool tracking) {
    state.controlTracking = tracking;
}
bool GetControlResult() {
    return state.controlResult;
}
void SetControlResult(bool result) {
    state.controlResult = result;
}

bool IsNativeFocusAllowed() {
    return state.focusAllowed;
}
void SetNativeFocusAllowed(bool allowed) {
    state.focusAllowed = allowed;
}

bool IsCandidateWindowOpen() {
    return state.candidateWindowOpen;
}
void SetCandidateWindowOpen(bool open) {
    state.candidateWindowOpen = open;
}

uint8_t GetPendingByte() {
    return state.pendingByte;
}
void SetPendingByte(uint8_t byte) {
    state.pendingByte = byte;
}

bool IsMouseCaptured() {
    return state.mouseCaptured;
}
void SetMouseCaptured() {
    // Records the capture without taking it; TranslateButtonDown calls SetCapture itself
    // beforehand.
    state.mouseCaptured = true;
}
void ClearMouseCaptured() {
    state.mouseCaptured = false;
}

KeyRepeatRecord& GetKeyRepeatRecord() {
    // A reference to the live record: callers change its fields in place, and it stays valid
    // across a reset, which assigns into the same object.
    return state.keyRepeat;
}

void ResetPlatformInputState() {
    // Assigns a fresh record, so a new field needs a default initialiser to take part in the
    // reset.
    state = InputState{};
}
