/*
 * Keeps one flag for the program and lets nested scopes set it and restore what they found.
 */
#include "platform/dialogs/SystemDialogFlag.h"

namespace {

bool gInSystemDialog = false;

}  // namespace

bool IsInSystemDialog() {
    return gInSystemDialog;
}

SystemDialogScope::SystemDialogScope(bool inDialog) : saved_(gInSystemDialog) {
    gInSystemDialog = inDialog;
}

SystemDialogScope::~SystemDialogScope() {
    gInSystemDialog = saved_;
}
