/*
 * Captures the focus reference on construction and hands its address to RestoreFocusedView; a null
 * reference makes RestoreIfSaved do nothing.
 */
#include "framework/drawing/PortSaver.h"

#include "framework/views/ProgramThread.h"
#include "platform/toolbox/FocusSaving.h"

PortSaver::PortSaver() : saved_(SaveFocusedView()) {
    AssertOnProgramThread();
}

PortSaver::PortSaver(RView*) : PortSaver() {}

void PortSaver::Restore() {
    RestoreFocusedView(&saved_);
}

void PortSaver::RestoreIfSaved() {
    if (saved_ != nullptr) Restore();
}
