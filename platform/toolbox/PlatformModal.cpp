/*
 * Keeps one program-wide flag; each scope saves the value it found, so nested scopes must be
 * restored innermost first.
 */
#include "platform/toolbox/PlatformModal.h"

namespace {

uint8_t platformModal = 0;

}  // namespace

bool IsInPlatformModal() {
    return platformModal != 0;
}

PlatformModalScope::PlatformModalScope(uint8_t value) : saved_(platformModal) {
    platformModal = value;
}

void PlatformModalScope::Restore() {
    if (restored_) return;
    restored_ = true;
    platformModal = saved_;
}
