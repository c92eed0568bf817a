/*
 * Copies a port's pen attributes on construction and compares them with the current ones on
 * Restore; the port must outlive the saver unless Restore has run.
 */
#include "platform/ports/PenStateSaver.h"

#include "platform/ports/RGDPort.h"

PenStateSaver::PenStateSaver(RGDPort* port) : port_(port) {
    if (port == nullptr) return;
    kind_ = port->GetPenKind();
    mode_ = port->GetPenMode();
    width_ = port->GetPenWidth();
    color_ = port->GetPenColor();
}

void PenStateSaver::Restore() {
    RGDPort* port = port_;
    // Cleared first, so that the destructor's Restore finds nothing to do.
    port_ = nullptr;
    if (port == nullptr) return;
    const bool same = kind_ == port->GetPenKind() && mode_ == port->GetPenMode() &&
                      width_ == port->GetPenWidth() && color_ == port->GetPenColor();
    if (!same) port->SetPen(mode_, kind_, width_, color_.red, color_.green, color_.blue);
}
