#pragma once
#include <cstdint>

// Set while a platform modal dialog runs (common dialogs, print dialogs, native modal
// dialogs): quitting is then refused and input is handled as the dialog's.
bool IsInPlatformModal();

// Sets the flag for a while and then puts the previous value back, also when a failure
// passes. Restore may come early; the value is put back once only.
class PlatformModalScope {
public:
    explicit PlatformModalScope(uint8_t value);
    ~PlatformModalScope() { Restore(); }
    PlatformModalScope(const PlatformModalScope&) = delete;
    PlatformModalScope& operator=(const PlatformModalScope&) = delete;

    void Restore();

private:
    uint8_t saved_;
    bool restored_ = false;
};
