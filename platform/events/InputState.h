#pragma once
#include <cstdint>

// The keyboard and mouse state of the platform layer that the event translation keeps and
// the window procedures read and set. The mouse-button flags are the toolbox's
// (ToolboxInput.h); re-parenting and white erasure belong to the native windows
// (RWinNativeWindow.h). Everything here is process-wide and starts cleared.

// Part code of the last line, page or thumb scroll of a program scroll bar; 0 for none.
int16_t GetLastScrollPart();
void SetLastScrollPart(int16_t part);

// A native control tracks the mouse; its ending notification clears the flag.
bool IsControlTracking();
void SetControlTracking(bool tracking);
// Whether the last tracking ended with a click or a close-up.
bool GetControlResult();
void SetControlResult(bool result);

// Native dialogs let edit and list controls take and lose the focus while this is set.
bool IsNativeFocusAllowed();
void SetNativeFocusAllowed(bool allowed);

// The input method's candidate list is open.
bool IsCandidateWindowOpen();
void SetCandidateWindowOpen(bool open);

// The byte of the last character message, joined to the next one when it is a lead byte.
uint8_t GetPendingByte();
void SetPendingByte(uint8_t byte);

// The frame window holds the mouse capture for a click in a program window.
bool IsMouseCaptured();
void SetMouseCaptured();
void ClearMouseCaptured();

// What auto-repeat detection remembers of the last key down.
struct KeyRepeatRecord {
    uint32_t lastKeyDownTime = 0;  // milliseconds
    uint8_t keyDown = 0;
    uint8_t repeat = 0;
    uint8_t character = 0;
};
KeyRepeatRecord& GetKeyRepeatRecord();

// Every value above back to its start.
void ResetPlatformInputState();
