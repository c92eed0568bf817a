#pragma once

class REvent;

// The keyboard rows of the translation. Each fills the event of its message; the answer
// of KeyUp says whether the message goes on to Windows (the Alt release rule), that of
// Character whether the event is kept.
void TranslateKeyDown(REvent* event);
bool TranslateKeyUp(REvent* event);
bool TranslateCharacter(REvent* event);
