#include "foundation/utilities/UISettings.h"

namespace {

// Constant-initialised, so it holds its defaults before any static initialiser runs.
constinit UISettings gUISettings;

}  // namespace

UISettings& GetUISettings() {
    return gUISettings;
}

void InitUISettings() {
    gUISettings = UISettings{};
}
