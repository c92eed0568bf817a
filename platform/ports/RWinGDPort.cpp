/*
 * Implements the port on a Windows GDI device context and manages the objects selected into it.
 * Each port owns its fill brush, whereas pens come from a shared cache and the default font from
 * the shared UI fonts. Ports enter a global list when constructed and leave it when destroyed, and
 * FreePortGlobals uses that list to delete the ones still alive. A single screen port is made on
 * demand and pointed at the current screen context on each request.
 */
#include "platform/ports/RWinGDPort.h"

#include "foundation/containers/PointerList.h"
#include "foundation/failure/Failure.h"
#include "platform/bitmaps/DibLayout.h"
#include "platform/palette/ScreenPalette.h"
#include "platform/ports/DitherTable.h"
#include "platform/ports/PenCache.h"
#include "platform/ports/UIFonts.h"
#include "platform/ports/WinColors.h"

namespace {

PointerList* gPorts = nullptr;
RWinGDPort* gScreenPort = nullptr;
DitherTable* gDitherTable = nullptr;

constexpr int32_t kSolidPattern = 0;
constexpr int32_t kDiagonalPattern = 1;
constexpr int32_t kHorizontalPattern = 2;

void Register(RWinGDPort* port) {
    if (gPorts == nullptr) gPorts = new PointerList;
    gPorts->Append(port);
}

void Unregister(RWinGDPort* port) {
    if (gPorts == nullptr) return;
    const int32_t index = gPorts->IndexOf(port);
    if (index > 0) gPorts->RemoveAt(index);
}

HBRUSH StockBrush(int index) {
    return reinterpret_cast<HBRUSH>(GetStockObject(index));
}

// Made on first use and kept until FreePortGlobals.
const DitherTable& GetDitherTable() {
    if (gDitherTable == nullptr) gDitherTable = new DitherTable;
    return *gDitherTable;
}

}  // namespace

RWinGDPort::RWinGDPort(HDC dc) : currentDC_(dc), ownDC_(dc), font_(GetUIFont()) {
    SetPenState(kPenCopy, kPenSolid, 1, 0, 0, 0);
    if (currentDC_ != nullptr) {
        SelectObject(currentDC_, font_);
        SetBkMode(currentDC_, TRANSPARENT);
    }
    // The brush is made even without a context, so that SetDeviceContext has one to select later.
    brush_ = CreateSolidBrush(RGB(0, 0, 0));
    if (currentDC_ != nullptr) savedBrush_ = SelectObject(currentDC_, brush_);
    Register(this);
}

RWinGDPort::~RWinGDPort() {
    // GDI objects must not be deleted while selected, so the context gets its former brush back
    // first, and the shared UI font replaces an owned font below.
    RestoreSavedBrush(currentDC_);
    if (brush_ != nullptr) DeleteObject(brush_);
    if (ownsFont_ != 0 && font_ != nullptr) {
        if (currentDC_ != nullptr) SelectObject(currentDC_, GetUIFont());
        DeleteObject(font_);
    }
    Unregister(this);
    if (gScreenPort == this) gScreenPort = nullptr;
}

bool RWinGDPort::RequireContext() const {
    if (currentDC_ != nullptr) return true;
    RaiseFailure(kFailNullObject, 0);
    return false;
}

// The saved brush is forgotten even when dc is null, so it cannot end up in a different context
// later.
void RWinGDPort::RestoreSavedBrush(HDC dc) {
    if (dc != nullptr && savedBrush_ != nullptr) SelectObject(dc, savedBrush_);
    savedBrush_ = nullptr;
}

void RWinGDPort::PrepareContext() {
    SelectObject(currentDC_, font_);
    SetBkMode(currentDC_, TRANSPARENT);
    // Selecting the stock brush serves to learn which brush the context came with. It also stays
    // as the fill when the port has no brush of its own, as after ResetFill.
    savedBrush_ = SelectObject(currentDC_, StockBrush(BLACK_BRUSH));
}

// While an offscreen target is set, only ownDC_ changes and drawing goes on in the current
// context.
void RWinGDPort::SetDeviceContext(HDC dc) {
    const bool offscreen = offscreenTarget_ != nullptr;
    ownDC_ = dc;
    if (offscreen) return;
    RestoreSavedBrush(currentDC_);
    currentDC_ = dc;
    if (currentDC_ == nullptr) return;
    PrepareContext();
    if (brush_ != nullptr) SelectObject(currentDC_, brush_);
}

void RWinGDPort::SetPen(int32_t mode, int32_t kind, int16_t width, uint16_t red, uint16_t green,
                        uint16_t blue) {
    SetPenState(mode, kind, width, red, green, blue);
    if (currentDC_ == nullptr) return;
    // The pen belongs to the cache, so the one it replaces is not deleted here.
    HPEN pen = GetCachedPen(kind, width, red, green, blue);
    if (mode == kPenInverting) {
        // Drawing the same line twice with this mode restores the pixels beneath.
        SetROP2(currentDC_, R2_NOTXORPEN);
    } else if (mode == kPenCopy) {
        SetROP2(currentDC_, R2_COPYPEN);
    } else {
        return RaiseFailure(kFailGeneral, 0);
    }
    SelectObject(currentDC_, pen);
}

void RWinGDPort::ResetPen() {
    SetForeColor(kBlackRGB16);
    SetPenState(kPenCopy, kPenSolid, 1, 0, 0, 0);
    if (currentDC_ == nullptr) return;
    SelectObject(currentDC_, reinterpret_cast<HPEN>(GetStockObject(BLACK_PEN)));
    SetROP2(currentDC_, R2_COPYPEN);
}

// Answers a brush the caller has to delete. With an active palette and dithering on, the lookup
// turns the colour into a level and two colours to mix. For a fill, both go into the brush;
// otherwise they are set as the context's text and back colours, so that path changes the context
// and needs one.
HBRUSH RWinGDPort::MakeColorBrush(const RGB16& color, bool forFill) {
    if (!IsScreenPaletteActive() || !ditherColors_) return CreateSolidBrush(ColorToCOLORREF(color));
    RGB16 a, b;
    const auto level = static_cast<int16_t>(GetDitherTable().Lookup(color, &a, &b));
    if (forFill) return gScreenPalette->MakeDitherBrush(level, a, b);
    SetTextColor(currentDC_, ColorToPaletteRGB(a));
    SetBkColor(currentDC_, ColorToPaletteRGB(b));
    return gScreenPalette->MakePatternBrush(level);
}

void RWinGDPort::SetFill(int32_t pattern, uint16_t red, uint16_t green, uint16_t blue) {
    if (currentDC_ == nullptr) return;
    const RGB16 color{red, green, blue};
    HBRUSH brush = nullptr;
    if (pattern == kSolidPattern) {
        brush = MakeColorBrush(color, true);
    } else {
        const int hatch = pattern == kDiagonalPattern     ? HS_BDIAGONAL
                          : pattern == kHorizontalPattern ? HS_HORIZONTAL
                                                          : HS_DIAGCROSS;
        brush = CreateHatchBrush(hatch, ColorToCOLORREF(color));
    }
    // The old fill is still selected and intact at this point, so a failed creation leaves it in
    // use.
    if (brush == nullptr) return RaiseFailure(kFailNullObject, 0);
    // The new brush is selected before the old one is deleted, because the old one must be out of
    // the context by then.
    SelectObject(currentDC_, brush);
    if (brush_ != nullptr) DeleteObject(brush_);
    brush_ = brush;
}

void RWinGDPort::ResetFill() {
    if (currentDC_ == nullptr) return;
    SelectObject(currentDC_, StockBrush(BLACK_BRUSH));
    if (brush_ != nullptr) DeleteObject(brush_);
    // Null means that there is nothing to delete or reselect; the stock brush needs no deletion.
    brush_ = nullptr;
}

// The base keeps the colour even without a context, so GetForeColor still answers it.
void RWinGDPort::SetForeColor(const RGB16& color) {
    RGDPort::SetForeColor(color);
    if (currentDC_ != nullptr) SetTextColor(currentDC_, ColorToCOLORREF(color));
}

void RWinGDPort::SetBackColor(const RGB16& color) {
    if (currentDC_ != nullptr) SetBkColor(currentDC_, ColorToCOLORREF(color));
}

// Without an active palette the colour is answered unchanged. The leading :: in the other case
// reaches the GDI function instead of this method of the same name.
void RWinGDPort::GetNearestColor(const RGB16& color, RGB16* nearest) {
    if (!IsScreenPaletteActive()) {
        *nearest = color;
        return;
    }
    *nearest = ColorFromCOLORREF(::GetNearestColor(ScreenPaletteDC(), ColorToCOLORREF(color)));
}

// Reports a single device, the screen; the second call answers false and leaves depth alone.
bool RWinGDDeviceInfo::NextDevice(int16_t* depth) {
    if (returned_ != 0) return false;
    returned_ = 1;
    *depth = static_cast<int16_t>(DeviceBits(ScreenPaletteDC()));
    return true;
}

// The port starts without a context, and a failure raised while it is built becomes a null answer
// that callers have to check.
RWinGDPort* NewWinGDPort() {
    try {
        CatchFrame frame;
        return new RWinGDPort(nullptr);
    } catch (const FailureException&) {
        return nullptr;
    }
}

RWinGDPort* GetScreenPort() {
    if (gScreenPalette == nullptr) return nullptr;
    // The screen context is refreshed before it is read, and an existing port is then moved to it,
    // so callers should ask again rather than rely on an earlier context.
    gScreenPalette->RefreshScreenDC();
    HDC screen = gScreenPalette->screenDC;
    if (gScreenPort != nullptr) {
        gScreenPort->SetDeviceContext(screen);
        return gScreenPort;
    }
    try {
        CatchFrame frame;
        gScreenPort = new RWinGDPort(screen);
    } catch (const FailureException&) {
        gScreenPort = nullptr;
    }
    return gScreenPort;
}

HDC GetPortContext(RGDPort* port) {
    // The cast gives null for a null port as well as for a port of another kind, and both answer a
    // null context.
    auto* winPort = dynamic_cast<RWinGDPort*>(port);
    return winPort != nullptr ? winPort->GetDeviceContext() : nullptr;
}

// The rectangle is ignored: the answer walks the one screen device wherever the rectangle lies.
// The caller receives a new object, or null on failure.
RGDDeviceInfo* NewGDDeviceInfo(const ShortRect&) {
    try {
        CatchFrame frame;
        return new RWinGDDeviceInfo;
    } catch (const FailureException&) {
        return nullptr;
    }
}

void FreePortGlobals() {
    // Each port's destructor takes it off the list, which is what ends the loop. The list
    // therefore has to outlive the ports.
    if (gPorts != nullptr) {
        while (gPorts->Count() > 0) delete static_cast<RWinGDPort*>(gPorts->Last());
        delete gPorts;
        gPorts = nullptr;
    }
    // Pens and fonts go after the ports, whose destructors may still select the UI font.
    FreePenCache();
    FreeUIFonts();
    delete gDitherTable;
    gDitherTable = nullptr;
}
