#pragma once
#include <cstdint>

#include "foundation/events/RCommand.h"
#include "foundation/geometry/ShortRect.h"

class RWindow;

// Kinds of input events. Kinds 8 to 11 are never produced; the dispatch treats them like
// the window kinds 5 to 13.
enum REventKind : int32_t {
    kNullEvent = 0,  // only the native message matters
    kMouseDownEvent = 1,
    kMenuCommandEvent = 3,
    kWindowMovedEvent = 5,
    kWindowResizedEvent = 6,
    kCloseBoxEvent = 7,
    kFloatWindowEvent = 12,    // the window is not floating yet
    kUnfloatWindowEvent = 13,  // the window floats
    kMouseUpEvent = 15,
    kKeyDownEvent = 16,
    kKeyUpEvent = 17,
    kAutoKeyEvent = 18,
    kUpdateEvent = 19,
    kEraseEvent = 20,
    kActivateEvent = 21,
    kDeactivateEvent = 22,
    kMouseMovedEvent = 23,
    kCursorUpdateEvent = 24,
    kApplicationActivatedEvent = 25,
    kApplicationDeactivatedEvent = 26,
    kFrameResizedEvent = 27,
    kMenuSetupEvent = 30,
};

// A copy of the platform message an event was made from.
struct NativeMessage {
    void* window = nullptr;
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    uint32_t time = 0;
    int32_t x = 0;
    int32_t y = 0;
};

// One input event of the operating system, filled by the platform layer, queued or handled
// at once, and handed to the application's event dispatch when processed.
class REvent : public RCommandBase {
public:
    explicit REvent(REventHandler* context);

    bool IsDependencyManaged() const override { return false; }
    // Hands the event to the application's event dispatch.
    void Process() override;

    bool IsCommandKeyDown() const { return commandKeyDown; }
    bool IsShiftKeyDown() const { return shiftKeyDown; }
    bool IsOptionKeyDown() const { return optionKeyDown; }
    bool IsExtraModifierDown() const { return extraModifier; }

    int32_t kind = kNullEvent;
    // Ticks: the message's millisecond time shifted right by 4.
    uint32_t time = 0;
    // In the window's client area.
    ShortPoint where;
    // The mouse on the screen; the new position for kind 5, the new size for kinds 6, 27.
    ShortPoint globalPoint;
    // The last pen pressure; 0xFFFF when none was ever read.
    uint16_t tabletValue = 0xFFFF;
    bool leftButtonDown = false;
    bool rightButtonDown = false;
    bool commandKeyDown = false;
    bool shiftKeyDown = false;
    bool capsFlag = false;
    bool optionKeyDown = false;
    bool extraModifier = false;
    bool autoRepeat = false;
    // A double-byte character has its second byte in the high half, its lead byte in the low.
    uint16_t character = 0;
    uint16_t keyCode = 0;
    uint16_t clickCount = 0;
    // The command of a kind-3 event.
    int32_t menuCommand = 0;
    RWindow* window = nullptr;
    NativeMessage nativeMessage;
    // Cleared to drop the event instead of handing it to the application.
    bool keep = true;
    // Built from a message of the message queue, not inside a window procedure.
    bool fromQueue = false;
};
