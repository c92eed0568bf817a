#include "foundation/events/PlatformInput.h"

namespace {

RPlatformInput gNoInput;
RPlatformInput* gInput = &gNoInput;

}  // namespace

RPlatformInput& GetPlatformInput() {
    return *gInput;
}

void SetPlatformInput(RPlatformInput* input) {
    gInput = input != nullptr ? input : &gNoInput;
}
