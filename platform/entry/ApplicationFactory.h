#pragma once

// The program's application object as the entry sees it. The layers above make it: the
// entry calls the factory once, runs Start (which returns when the program quits), then
// Free, which deletes the object.
class REntryApplication {
public:
    virtual ~REntryApplication() = default;
    virtual void Start() = 0;
    virtual void Free() = 0;
};

using ApplicationFactory = REntryApplication* (*)();

// Null until the program sets one; without a factory the entry ends at once.
void SetApplicationFactory(ApplicationFactory factory);
ApplicationFactory GetApplicationFactory();
