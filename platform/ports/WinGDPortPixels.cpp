/*
 * Reads and writes pixels, floods areas, copies bits and switches the port between its own context
 * and a bitmap's memory context. The drawing here goes to currentDC_, which SetOffscreenTarget
 * changes together with offscreenTarget_, so later calls follow the new target. Bitmaps draw
 * themselves into the port through CopyToPort.
 */
#include "foundation/failure/Failure.h"
#include "platform/bitmaps/RWinOffscreenBitmap.h"
#include "platform/palette/ScreenPalette.h"
#include "platform/ports/ROffscreenBitmap.h"
#include "platform/ports/RWinGDPort.h"
#include "platform/ports/WinColors.h"
#include "winsys/api/WinBase.h"

namespace {

// LineDDA carries a single LPARAM, so the record's address travels in it. The record outlives the
// calls because LineDDA returns only after the last one.
void VisitLinePoint(int x, int y, LPARAM data) {
    const auto* record = reinterpret_cast<const LinePointCallback*>(data);
    record->callback(x, y, record->userData);
}

}  // namespace

bool RWinGDPort::GetPixel(RGB16* color, int16_t h, int16_t v) {
    const COLORREF pixel = ::GetPixel(currentDC_, h, v);
    // GDI answers this for a point outside the clipping region; the caller's colour is then left
    // as it was.
    if (pixel == CLR_INVALID) return false;
    *color = ColorFromCOLORREF(pixel);
    return true;
}

void RWinGDPort::SetPixel(int16_t h, int16_t v, const RGB16& color) {
    ::SetPixel(currentDC_, h, v, ColorToCOLORREF(color));
}

bool RWinGDPort::FloodFill(int16_t h, int16_t v, const RGB16& surface, const RGB16& fill) {
    HBRUSH brush = CreateSolidBrush(ColorToCOLORREF(fill));
    HBRUSH previous = SelectObject(currentDC_, brush);
    // The fill spreads through adjoining pixels of the surface colour and stops at any other
    // colour.
    ExtFloodFill(currentDC_, h, v, ColorToCOLORREF(surface), FLOODFILLSURFACE);
    if (previous != nullptr) SelectObject(currentDC_, previous);
    DeleteObject(brush);
    return true;
}

void RWinGDPort::EnumerateLinePoints(int16_t h1, int16_t v1, int16_t h2, int16_t v2,
                                     const LinePointCallback& record) {
    if (record.callback == nullptr) return;
    LineDDA(h1, v1, h2, v2, VisitLinePoint, reinterpret_cast<LPARAM>(&record));
}

void RWinGDPort::DrawBitmap(ROffscreenBitmap* bitmap, const ShortRect& source,
                            const ShortRect& destination, int32_t mode) {
    if (bitmap == nullptr) return RaiseFailure(kFailNullObject, 0);
    bitmap->CopyToPort(this, source, destination, mode);
}

void RWinGDPort::CopyBitsFrom(RGDPort* source, const ShortRect& rect) {
    auto* winSource = dynamic_cast<RWinGDPort*>(source);
    HDC from = winSource != nullptr ? winSource->GetDeviceContext() : nullptr;
    // A successful call need not reset the thread's error, so an old code could otherwise be taken
    // for this copy's.
    SetLastError(ERROR_SUCCESS);
    const BOOL copied = BitBlt(currentDC_, rect.left, rect.top, rect.right - rect.left,
                               rect.bottom - rect.top, from, rect.left, rect.top, SRCCOPY);
    // GDI often fails without setting an error; a failed copy must not read as success.
    const DWORD error = GetLastError();
    lastCopyError_ = copied                   ? ERROR_SUCCESS
                     : error != ERROR_SUCCESS ? error
                                              : ERROR_INVALID_PARAMETER;
}

ROffscreenBitmap* RWinGDPort::SetOffscreenTarget(ROffscreenBitmap* bitmap, int16_t originH,
                                                 int16_t originV) {
    // The device form is made first: when making it fails the port keeps its target.
    HDC newDC = ownDC_;
    if (bitmap != nullptr) {
        auto* winBitmap = dynamic_cast<RWinOffscreenBitmap*>(bitmap);
        if (winBitmap != nullptr) winBitmap->MakeDeviceForm(ScreenPaletteDC(), false);
        newDC = winBitmap != nullptr ? winBitmap->GetMemoryDC() : nullptr;
        // With an origin of (100, 50), port point (100, 50) lands on the bitmap's pixel (0, 0).
        if (newDC != nullptr) SetWindowOrgEx(newDC, originH, originV, nullptr);
    }
    ROffscreenBitmap* previous = offscreenTarget_;
    HDC oldDC = currentDC_;
    offscreenTarget_ = bitmap;
    currentDC_ = newDC;
    // This has to come before PrepareContext, which stores the new context's brush in the same
    // savedBrush_.
    RestoreSavedBrush(oldDC);
    if (currentDC_ != nullptr) PrepareContext();
    return previous;
}

bool RWinGDPort::IsDrawingOffscreen() {
    return offscreenTarget_ != nullptr;
}
