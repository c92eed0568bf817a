/*
 * Draws colour buttons and ties the framable ones to a single colour window. A plain button opens
 * the system colour dialog on its hit event. A framable button instead becomes the selected one,
 * and its colour goes to the window's chooser, which takes the button as its sample and sends
 * edits back to it. Two globals hold the window and the selected button; constructors, destructors
 * and Select keep them up to date, so either may be null.
 */
#include "framework/colors/TColorButton.h"

#include "foundation/events/REvent.h"
#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureCodes.h"
#include "foundation/utilities/UISettings.h"
#include "foundation/utilities/ValueRecords.h"
#include "framework/colors/TColorChooser.h"
#include "framework/drawers/FrameDrawers.h"
#include "framework/drawers/RDrawerList.h"
#include "framework/sliders/TSlider.h"
#include "framework/views/ViewServer.h"
#include "platform/dialogs/ColorDialog.h"
#include "platform/ports/RGDPort.h"

namespace {

constexpr uint32_t kFrameDrawerIdentifier = FourCharCode("fram");
constexpr uint32_t kChooserIdentifier = FourCharCode("COLR");
constexpr int8_t kFrameDrawerPosition = 95;
constexpr int kFaceColor = 0;

// Set by the RColorWindow constructor and cleared by its destructor; this pointer does not own the
// window.
RColorWindow* gColorWindow = nullptr;
TFramableColorButton* gSelected = nullptr;

// The button's frame drawer: the one whose identifier is 'fram'.
RDrawer* FindFrameDrawer(RView* view) {
    RDrawerList* list = view->GetDrawerListIfAny();
    if (list == nullptr) return nullptr;
    DrawerListIterator drawers(list, false);
    for (RDrawer* drawer = drawers.First(); drawers.More(); drawer = drawers.Next())
        if (drawer->GetIdentifier() == kFrameDrawerIdentifier) return drawer;
    return nullptr;
}

void AddFrameDrawerTo(RView* view) {
    // Checking first keeps a button from collecting several frames when it is undimmed repeatedly.
    if (FindFrameDrawer(view) == nullptr)
        view->AddDrawer(new RFrameDrawer, kFrameDrawerPosition, true);
}

TBlindColorChooser* WindowChooser() {
    auto* chooser =
        dynamic_cast<TBlindColorChooser*>(gColorWindow->FindSubview(kChooserIdentifier));
    if (chooser == nullptr) RaiseFailure(kFailNullObject, 0);
    return chooser;
}

}  // namespace

void TColorButton::FinishCreate(RDocument* document) {
    RControl::FinishCreate(document);
    const int32_t value = GetTemplateValue();
    // The template value 1 or 2 is the number of clicks that opens; with other values the default
    // of 2 stays.
    if (value == 1 || value == 2) openClicks_ = static_cast<int16_t>(value);
    AddFrameDrawerTo(this);
}

void TColorButton::SetDimmed(bool dimmed, bool redraw, bool recurse) {
    RControl::SetDimmed(dimmed, redraw, recurse);
    RDrawer* frame = FindFrameDrawer(this);
    if (!dimmed && frame == nullptr) AddFrameDrawerTo(this);
    if (!dimmed || frame == nullptr) return;
    RemoveDrawer(frame, false);
    LongRect extent;
    GetExtent(&extent);
    // The frame lies outside the button's edge, so the area to redraw reaches 2 beyond the extent
    // on each side.
    InvalidateLocalRect({extent.top - 2, extent.left - 2, extent.bottom + 2, extent.right + 2});
}

void TColorButton::Draw(const LongRect&) {
    RGDPort* port = GetPort();
    if (port == nullptr) return;
    ShortRect extent;
    GetExtentInWindow(&extent);
    uint16_t red, green, blue;
    colour_.GetRGB16(&red, &green, &blue);
    port->FillRectWithColor(extent, red, green, blue);
}

void TColorButton::SetColor(const ColorValue& colour, bool redraw, bool) {
    colour_ = colour;
    if (redraw) Invalidate();
}

void* TColorButton::DoEvent(int32_t number, RObject* source, void* data) {
    // The hit event number must differ from kValueChangedEvent, because the announcement below
    // comes back through this method and has to take this branch.
    if (number != GetHitEventNumber()) return RControl::DoEvent(number, source, data);
    uint16_t red, green, blue;
    colour_.GetRGB16(&red, &green, &blue);
    // The dialog starts from the current colour; when it is cancelled, the colour stays and
    // nothing is announced.
    if (!ChooseColorDialog(&red, &green, &blue)) return nullptr;
    // Noted before SetRGB16 replaces the components, so that a CMYK colour can be converted back
    // afterwards.
    const bool wasCMYK = colour_.IsCMYK();
    colour_.SetRGB16(red, green, blue);
    if (wasCMYK) colour_.ConvertToCMYK();
    Invalidate();
    return DoEvent(kValueChangedEvent, this, nullptr);
}

TFramableColorButton::~TFramableColorButton() {
    if (gSelected == this) gSelected = nullptr;
    if (gColorWindow == nullptr) return;
    // Looks the chooser up without WindowChooser, which raises a failure when there is none; a
    // destructor only needs to drop the chooser's pointer to this button.
    auto* chooser =
        dynamic_cast<TBlindColorChooser*>(gColorWindow->FindSubview(kChooserIdentifier));
    if (chooser != nullptr && chooser->GetSampleButton() == this) chooser->SetSampleButton(nullptr);
}

TFramableColorButton* TFramableColorButton::GetSelected() {
    return gSelected;
}

void TFramableColorButton::FinishCreate(RDocument* document) {
    TColorButton::FinishCreate(document);
    SetHitEvent(kSelectEvent);
    // The first framable button creates the window, and later ones share it. The RColorWindow
    // constructor sets the global, so a null after this call means that the template gave no such
    // window.
    if (gColorWindow == nullptr)
        GetViewServer().CreateViewsByID(RColorWindow::kTemplateID, nullptr);
    if (gColorWindow == nullptr) return RaiseFailure(kFailNullObject, 0);
    if (gSelected == nullptr) Select();
}

void* TFramableColorButton::DoEvent(int32_t number, RObject* source, void* data) {
    // Goes past TColorButton::DoEvent, so a hit does not open the system colour dialog.
    return RControl::DoEvent(number, source, data);
}

void TFramableColorButton::MouseDown(const LongPoint& localPoint, REvent* event, void* data) {
    // With an open count of 2, the first click selects the button and the second only brings up
    // the window, without tracking the mouse again.
    if (event != nullptr && event->clickCount == GetOpenClickCount()) {
        if (gColorWindow != nullptr) {
            gColorWindow->Open();
            gColorWindow->BringToFront();
        }
        return;
    }
    Select();
    RControl::MouseDown(localPoint, event, data);
}

void TFramableColorButton::RedrawHilite() {
    RGDPort* port = GetPort();
    if (port == nullptr) return;
    ShortRect extent;
    GetExtentInWindow(&extent);
    const ShortRect frame = {
        static_cast<int16_t>(extent.top - 3), static_cast<int16_t>(extent.left - 3),
        static_cast<int16_t>(extent.bottom + 3), static_cast<int16_t>(extent.right + 3)};
    // With the 3D look the frame is erased by drawing it in the face colour. Otherwise the pen
    // inverts, so the same drawing both shows and removes the frame, and it must run once per
    // change.
    if (GetUISettings().threeDLook != 0) {
        const RGB16 face = GetUISettings().colors[kFaceColor];
        const RGB16 pen = GetHilite() != 0 ? RGB16{} : face;
        port->SetPen(RGDPort::kPenCopy, 0, 1, pen.red, pen.green, pen.blue);
    } else {
        port->SetPen(RGDPort::kPenInverting, 0, 1, 0, 0, 0);
    }
    port->FrameRect(frame);
    port->ResetPen();
}

void TFramableColorButton::SetColor(const ColorValue& colour, bool redraw, bool updateWindow) {
    TColorButton::SetColor(colour, redraw);
    if (updateWindow) UpdateColorWindow();
}

void TFramableColorButton::Select() {
    // Besides saving work, this keeps an inverted frame from being drawn twice.
    if (gSelected == this) return;
    if (gSelected != nullptr) gSelected->SetHilite(0, true);
    // Set before UpdateColorWindow, which does nothing for a button that is not selected.
    gSelected = this;
    SetHilite(1, true);
    UpdateColorWindow();
}

void TFramableColorButton::UpdateColorWindow() {
    if (gSelected != this || gColorWindow == nullptr) return;
    TBlindColorChooser* chooser = WindowChooser();
    // The sample is switched before the colour is set, because the chooser's SetColor also colours
    // its sample; otherwise the previously selected button would be painted.
    chooser->SetSampleButton(this);
    ColorValue colour;
    GetColor(&colour);
    chooser->SetColor(colour, true, false);
}

RColorWindow::RColorWindow() {
    gColorWindow = this;
}

RColorWindow::~RColorWindow() {
    // Cleared before the base destructor runs, so framable buttons destroyed after this point no
    // longer reach into the window.
    if (gColorWindow == this) gColorWindow = nullptr;
}

RColorWindow* RColorWindow::Get() {
    return gColorWindow;
}

REventHandler* RColorWindow::GetNextHandler() {
    if (gSelected != nullptr) {
        RWindow* window = gSelected->GetWindowView();
        // A selected button may sit in the colour window itself; handing on to this window again
        // would make the handler chain loop.
        if (window != nullptr && window != this) return window;
    }
    return RFloatWindow::GetNextHandler();
}
