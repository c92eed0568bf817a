/*
 * Holds the behaviour drawers share: reading their fields, ending with their view, drawing a line,
 * growing a frame and filling a background.
 */
#include "framework/drawers/RDrawer.h"

#include "foundation/objects/RObjectStream.h"
#include "foundation/utilities/UISettings.h"
#include "framework/views/RView.h"
#include "platform/ports/RGDPort.h"

void RDrawer::ReadFrom(RObjectStream& stream) {
    RObject::ReadFrom(stream);
    // The order and sizes of these reads are the stored format.
    identifier_ = stream.ReadFourCharCode();
    freedWithView_ = stream.ReadByte() != 0;
}

void RDrawer::ViewDestroyed(RView*) {
    // The caller must not use the drawer after this call unless it knows the flag is clear.
    if (freedWithView_) delete this;
}

void RDrawer::DrawLine(RView* view, bool horizontal, int16_t a, int16_t b, int16_t c) {
    RGDPort* port = view->GetPort();
    if (horizontal)
        port->DrawLine(a, b, c, b);
    else
        port->DrawLine(a, b, a, c);
}

void R3DLineDrawer::AddOutset(ShortRect* rect) {
    if (inside_) return;
    const int16_t outset = GetUISettings().threeDLook ? 2 : 1;
    // A negative inset grows the rectangle: with outset 2, edges 10 and 50 become 8 and 52.
    rect->Inset({static_cast<int16_t>(-outset), static_cast<int16_t>(-outset)});
}

void RBackgroundDrawer::Draw(RView* view, const LongRect& rect) {
    ShortRect area;
    view->LocalToWindowRect(rect, &area);
    RGB16 color;
    GetColor(&color);
    view->GetPort()->FillRectWithColor(area, color.red, color.green, color.blue);
}
