/*
 * Makes and releases the device contexts for drawing on windows. Client, whole-window and paint
 * DCs are all built by NewWindowDC and differ in their area and update limit. GetDC keeps one DC
 * in the window's record for a CS_OWNDC class, and ReleaseDC leaves that one alive while deleting
 * the others.
 */
#include "winsys/gdi/WindowDC.h"

#include "winsys/gdi/DeviceContext.h"
#include "winsys/gdi/SystemPalette.h"
#include "winsys/windows/WindowRecords.h"

namespace {

HDC NewWindowDC(HWND window, bool wholeWindow, std::unique_ptr<RectRegion> paintArea) {
    // The rectangle only shows that the window has a place on a surface; the DC stores the window
    // handle instead.
    RECT area;
    if (!GetWindowSurface(window) || !GetWindowSurfaceArea(window, wholeWindow, &area)) {
        return nullptr;
    }
    auto dc = std::make_unique<DeviceContext>();
    dc->dcKind = DcKind::Window;
    dc->window = window;
    dc->wholeWindow = wholeWindow;
    dc->paintArea = std::move(paintArea);
    dc->systemColors = ScreenHasSystemColors();
    return NewDC(std::move(dc));
}

}  // namespace

HDC GetDC(HWND window) {
    if (!window) return CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    Window* record = LookupWindowRecord(window);
    if (record == nullptr || (record->windowClass->style & CS_OWNDC) == 0)
        return NewWindowDC(window, false, nullptr);
    // A class's own DC keeps its state (clip, origin, objects) from call to call.
    if (record->ownDC == nullptr) record->ownDC = NewWindowDC(window, false, nullptr);
    return record->ownDC;
}

HDC GetWindowDC(HWND window) {
    if (!window) return CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    return NewWindowDC(window, true, nullptr);
}

int ReleaseDC(HWND window, HDC dc) {
    Window* record = LookupWindowRecord(window);
    // An own DC is reported as released but kept, since the record still points to it for the next
    // GetDC.
    if (record != nullptr && record->ownDC != nullptr && record->ownDC == dc) return 1;
    DeviceContext* context = FindDC(dc);
    // Memory and DIB contexts are refused, so they stay alive.
    if (!context || context->dcKind == DcKind::Memory || context->dcKind == DcKind::Dib) return 0;
    return DeleteDC(dc) ? 1 : 0;
}

HDC CreatePaintDC(HWND window, const RECT& updateBounds) {
    auto area = std::make_unique<RectRegion>();
    area->SetRect(ClampRect(updateBounds));
    return NewWindowDC(window, false, std::move(area));
}

HDC CreatePaintDCForRegion(HWND window, HRGN update) {
    RegionObject* region = FindRegion(update);
    if (!region) return nullptr;
    auto area = std::make_unique<RectRegion>();
    area->Union(*region->region);
    return NewWindowDC(window, false, std::move(area));
}
