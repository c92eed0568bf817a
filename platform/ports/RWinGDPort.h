#pragma once
#include <cstdint>

#include "platform/ports/RGDDeviceInfo.h"
#include "platform/ports/RGDPort.h"
#include "winsys/api/WinGDI.h"

// The graphics port over a Win32 device context: a window's, a control's, a printer's,
// the whole screen's, or, while an offscreen bitmap is its target, the memory context of
// that bitmap. Each operation is a few GDI calls. Clipping and the window's viewport
// origin belong to whoever owns the context; the port only sets the window origin of an
// offscreen target's context.
//
// Without a context, the operations that must draw raise -5 and the others do nothing.
// Pens come from a process-wide cache and live until FreePortGlobals; brushes made for a
// colour are deleted as soon as they are drawn with.
class RWinGDPort : public RGDPort {
public:
    // Selects the normal UI font and a solid black brush into the context (when there is
    // one) and joins the registry of live ports.
    explicit RWinGDPort(HDC dc);
    ~RWinGDPort() override;

    bool GetPixel(RGB16* color, int16_t h, int16_t v) override;
    void SetPen(int32_t mode, int32_t kind, int16_t width, uint16_t red, uint16_t green,
                uint16_t blue) override;
    void ResetPen() override;
    void SetFill(int32_t pattern, uint16_t red, uint16_t green, uint16_t blue) override;
    void ResetFill() override;
    void DrawLine(int16_t h1, int16_t v1, int16_t h2, int16_t v2) override;
    void MoveTo(int16_t h, int16_t v) override;
    void LineTo(int16_t h, int16_t v) override;
    void EraseRect(const ShortRect& rect) override;
    void InvertRect(const ShortRect& rect) override;
    void FrameRect(const ShortRect& rect) override;
    void FillRectWithColor(const ShortRect& rect, uint16_t red, uint16_t green,
                           uint16_t blue) override;
    void PaintRect(const ShortRect& rect) override;
    void DimRect(const ShortRect& rect) override;
    void FrameRoundRect(const ShortRect& rect, int16_t radius) override;
    void FillRoundRectWithColor(const ShortRect& rect, uint16_t red, uint16_t green, uint16_t blue,
                                int16_t radius) override;
    void PaintRoundRect(const ShortRect& rect, int16_t radius) override;
    void FrameOval(const ShortRect& rect) override;
    void FillOvalWithColor(const ShortRect& rect, uint16_t red, uint16_t green,
                           uint16_t blue) override;
    void DrawOval(const ShortRect& rect) override;
    void FrameArc(const ShortRect& rect, FixedNumber startAngle, FixedNumber arcAngle) override;
    void FramePolygon(const PolygonBuffer& polygon) override;
    void FillPolygonWithColor(const PolygonBuffer& polygon, uint16_t red, uint16_t green,
                              uint16_t blue) override;
    void PaintPolygon(const PolygonBuffer& polygon) override;
    void DrawTextInRect(const ShortRect& rect, const RString& text, int32_t justification,
                        int32_t flags) override;
    int16_t TextWidth(const RString& text) override;
    void SetTextStyle(const UITextStyle& style) override;
    void SetForeColor(const RGB16& color) override;
    void SetBackColor(const RGB16& color) override;
    void DrawBitmap(ROffscreenBitmap* bitmap, const ShortRect& source, const ShortRect& destination,
                    int32_t mode) override;
    void CopyBitsFrom(RGDPort* source, const ShortRect& rect) override;
    void GetNearestColor(const RGB16& color, RGB16* nearest) override;
    ROffscreenBitmap* SetOffscreenTarget(ROffscreenBitmap* bitmap, int16_t originH,
                                         int16_t originV) override;
    bool IsDrawingOffscreen() override;
    void EnumerateLinePoints(int16_t h1, int16_t v1, int16_t h2, int16_t v2,
                             const LinePointCallback& record) override;
    void SetPixel(int16_t h, int16_t v, const RGB16& color) override;
    bool FloodFill(int16_t h, int16_t v, const RGB16& surface, const RGB16& fill) override;

    // The context drawn into now: the own one, or the offscreen target's.
    HDC GetDeviceContext() const { return currentDC_; }
    // The owner hands the port a new context of its own, or none when the window that
    // had it is gone. The port's brush goes back out of the old context and the font,
    // brush and transparent background into the new one.
    void SetDeviceContext(HDC dc);
    // The Win32 error of the last CopyBitsFrom, 0 when it succeeded; a failure that GDI
    // gave no error for reads as ERROR_INVALID_PARAMETER.
    DWORD GetLastCopyError() const { return lastCopyError_; }

    // A solid brush of the colour, or on palette screens (with dithering on) a dither
    // brush of the standard palette. For drawing other than fills it sets the context's
    // text and background colours, which the caller restores.
    HBRUSH MakeColorBrush(const RGB16& color, bool forFill);

private:
    // Raises -5 when there is no context; answers whether there is one.
    bool RequireContext() const;
    // The port's font, a transparent background and the stock black brush into the
    // current context, keeping the brush it replaced.
    void PrepareContext();
    void RestoreSavedBrush(HDC dc);

    HBRUSH brush_ = nullptr;
    HDC currentDC_ = nullptr;
    HDC ownDC_ = nullptr;
    uint8_t ownsFont_ = 0;
    HFONT font_ = nullptr;
    HBRUSH savedBrush_ = nullptr;
    DWORD lastCopyError_ = 0;
};

// The device information of Win32: one device, the screen.
class RWinGDDeviceInfo : public RGDDeviceInfo {
public:
    bool NextDevice(int16_t* depth) override;

private:
    uint32_t returned_ = 0;
};

// A port with no context of its own, for drawing into offscreen bitmaps; null when
// memory runs out.
RWinGDPort* NewWinGDPort();
// The port on the whole screen, with the screen palette's context refreshed each time;
// null when memory runs out (also for the screen palette, which holds that context).
RWinGDPort* GetScreenPort();
// The current context of a Win32 port; none for a null port or one of another kind.
HDC GetPortContext(RGDPort* port);
// At quit: destroys every port still alive (the last made first), the cached pens and
// the UI fonts. Owners must not destroy their ports afterwards.
void FreePortGlobals();
// The rectangle is not used: there is one device.
RGDDeviceInfo* NewGDDeviceInfo(const ShortRect& rect);
