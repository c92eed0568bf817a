#pragma once
#include <cstddef>

#include "foundation/events/REvent.h"
#include "winsys/api/WinUser.h"

// The event made from a Win32 message. Events come from a pool of blocks of their own
// size, made on first use.
//
// A message reaches the translation from the message queue (the shell's GetNextEvent) or
// inside a window procedure. For each message the translation decides whether the message
// is also passed on to Windows (translated and dispatched; only a message from the queue),
// whether the event is kept, and whether an event built inside a window procedure is handled
// at once (its Process hands it to the application, which frees it after dispatch).
class RWinEvent : public REvent {
public:
    explicit RWinEvent(REventHandler* context) : REvent(context) {}

    static void* operator new(size_t size);
    static void operator delete(void* address);
};

// Builds and translates the event of a message. The answer is the event when it stays
// with the caller: a kept event of a message from the queue, which the caller hands to
// the application. Otherwise the answer is null and the event is gone: dropped and freed,
// handled at once, queued, or handed to the application by the size rule.
RWinEvent* NewEventFromMessage(const MSG& message, bool fromQueue);

// Fills the event from its native message, passes the message on and processes the event
// as the message's kind asks. True when the event still belongs to the caller (whether
// kept or not); false when it went to the application.
bool TranslateMessageToEvent(RWinEvent* event);

// The buttons, Ctrl (command), Shift and Alt (option) as the key states of the message
// give them; caps and the extra modifier stay clear. The auto-repeat byte is the repeat
// flag of the last key down, when asked for.
void ReadEventModifiers(REvent* event, bool withRepeat);
