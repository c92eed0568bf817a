#pragma once
#include <memory>

class TComponentRegistry;

// The component layer's part of the 3D application's start-up, in its order: the host
// entry list is built and the callback groups add their entries; the registry is made
// (starting the COM host); the owners register their families and built-in components;
// the required components are read from 'reqX' 1000; the extension files are discovered,
// with the required list as filter while Ctrl is held (status text 11 of list 3810, else
// 7); and every required component must then be registered: when one is missing, alert
// 1002 is shown and start-up ends silently (failure 0, message 0x820000).
struct ComponentStartupSteps {
    // Adds the callback groups' entries to HostEntryTable; may be null.
    void (*addHostEntries)();
    // Registers the owners' families and built-in components; may be null.
    void (*registerFamilies)(TComponentRegistry& registry);
};

// The registry, which the application keeps until quit. A failure on the way takes down
// what was built and passes on.
std::unique_ptr<TComponentRegistry> StartComponentLayer(const ComponentStartupSteps& steps);
// At quit: the animation module's instance, the registry (with the COM host and every
// record and module), then the host entry list.
void StopComponentLayer(std::unique_ptr<TComponentRegistry> registry);
