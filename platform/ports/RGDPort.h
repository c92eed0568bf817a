#pragma once
#include <cstdint>

#include "foundation/geometry/FixedMath.h"
#include "foundation/geometry/LongRect.h"
#include "foundation/geometry/ShortRect.h"
#include "foundation/objects/RObject.h"
#include "platform/ports/PixelMap.h"

class ROffscreenBitmap;
class RStream;
class RString;
struct PolygonBuffer;
struct UITextStyle;

// The callback record of RGDPort::EnumerateLinePoints: the callback receives each point
// of the line and the record's user data.
struct LinePointCallback {
    void (*callback)(int32_t h, int32_t v, void* userData) = nullptr;
    void* userData = nullptr;
};

// The abstract drawing surface that views, controls and extension callbacks draw through,
// in 16-bit device coordinates. The base keeps the pen state and fore colour that every
// implementation shares and the origin that view coordinates are shifted by (code that
// receives view coordinates subtracts it); operations it does not implement raise
// kFailPortNotImplemented. The virtual operations keep this slot order, which
// implementations rely on.
class RGDPort : public RObject {
public:
    static constexpr int32_t kPenInverting = 3;
    static constexpr int32_t kPenCopy = 4;
    static constexpr int32_t kPenSolid = 0;
    static constexpr int32_t kPenDash = 1;
    static constexpr int32_t kPenDot = 2;

    RGDPort() = default;
    RGDPort(const RGDPort&) = delete;
    RGDPort& operator=(const RGDPort&) = delete;
    ~RGDPort() override;

    // False when the pixel cannot be read.
    virtual bool GetPixel(RGB16* color, int16_t h, int16_t v);
    // Mode kPenInverting or kPenCopy; kind solid, dash or dot; a width of 0 or less counts
    // as 1.
    virtual void SetPen(int32_t mode, int32_t kind, int16_t width, uint16_t red, uint16_t green,
                        uint16_t blue);
    // The normal pen: copy, solid, width 1, black. The base only sets the fore colour.
    virtual void ResetPen();
    // Pattern 0 solid colour, 1 diagonal hatch, 2 horizontal hatch, any other cross hatch.
    virtual void SetFill(int32_t pattern, uint16_t red, uint16_t green, uint16_t blue);
    virtual void ResetFill();
    virtual void DrawLine(int16_t h1, int16_t v1, int16_t h2, int16_t v2);
    virtual void MoveTo(int16_t h, int16_t v);
    virtual void LineTo(int16_t h, int16_t v);
    // Fills with the window background colour.
    virtual void EraseRect(const ShortRect& rect);
    virtual void InvertRect(const ShortRect& rect);
    // A dotted pen of width 1 draws a focus rectangle.
    virtual void FrameRect(const ShortRect& rect);
    virtual void FillRectWithColor(const ShortRect& rect, uint16_t red, uint16_t green,
                                   uint16_t blue);
    // Fills with the current fill, no outline.
    virtual void PaintRect(const ShortRect& rect);
    virtual void DimRect(const ShortRect& rect);
    virtual void FrameRoundRect(const ShortRect& rect, int16_t radius);
    virtual void FillRoundRectWithColor(const ShortRect& rect, uint16_t red, uint16_t green,
                                        uint16_t blue, int16_t radius);
    virtual void PaintRoundRect(const ShortRect& rect, int16_t radius);
    virtual void FrameOval(const ShortRect& rect);
    virtual void FillOvalWithColor(const ShortRect& rect, uint16_t red, uint16_t green,
                                   uint16_t blue);
    // With the current pen and fill.
    virtual void DrawOval(const ShortRect& rect);
    // Angles in radians; a negative arc runs the other way.
    virtual void FrameArc(const ShortRect& rect, FixedNumber startAngle, FixedNumber arcAngle);
    // An open polyline through the points.
    virtual void FramePolygon(const PolygonBuffer& polygon);
    virtual void FillPolygonWithColor(const PolygonBuffer& polygon, uint16_t red, uint16_t green,
                                      uint16_t blue);
    virtual void PaintPolygon(const PolygonBuffer& polygon);
    // Justification bits 0-1 left, centre, right; bit 2 shortens the text with "..." in
    // the middle, bit 3 at the end. Flags bit 0 erases the rectangle to white first,
    // bit 1 draws a single line (centred vertically with bit 2), else word-wrapped.
    virtual void DrawTextInRect(const ShortRect& rect, const RString& text, int32_t justification,
                                int32_t flags);
    // The width in pixels with the current text style.
    virtual int16_t TextWidth(const RString& text);
    virtual void SetTextStyle(const UITextStyle& style);
    virtual void SetForeColor(const RGB16& color);
    virtual void SetBackColor(const RGB16& color);
    // The bitmap copies itself into this port with one of its transfer modes.
    virtual void DrawBitmap(ROffscreenBitmap* bitmap, const ShortRect& source,
                            const ShortRect& destination, int32_t mode);
    // The same rectangle from another port.
    virtual void CopyBitsFrom(RGDPort* source, const ShortRect& rect);
    // The nearest colour the screen can show.
    virtual void GetNearestColor(const RGB16& color, RGB16* nearest);
    // Draws into the bitmap from now on (null: back into the port's own surface);
    // answers the previous target.
    virtual ROffscreenBitmap* SetOffscreenTarget(ROffscreenBitmap* bitmap, int16_t originH,
                                                 int16_t originV);
    virtual bool IsDrawingOffscreen();
    // Calls the record's callback for every point of the line; the base visits none.
    virtual void EnumerateLinePoints(int16_t h1, int16_t v1, int16_t h2, int16_t v2,
                                     const LinePointCallback& record);
    virtual void SetPixel(int16_t h, int16_t v, const RGB16& color);
    // Fills the connected area of the surface colour.
    virtual bool FloodFill(int16_t h, int16_t v, const RGB16& surface, const RGB16& fill);
    // Replays a recording made by RRecordingGDPort through this port's own operations.
    virtual void PlayRecording(RStream* stream);
    // The port's COM face, made on the first request and kept; null while the host
    // interface has installed no maker.
    virtual void* GetCOMInterface();

    void SetOrigin(const LongPoint& origin) { origin_ = origin; }
    const LongPoint* GetOriginAddress() const { return &origin_; }
    void SetDitherColors(bool dither) { ditherColors_ = dither; }
    // Stores the pen fields; implementations call it from SetPen and ResetPen.
    void SetPenState(int32_t mode, int32_t kind, int16_t width, uint16_t red, uint16_t green,
                     uint16_t blue);
    void DrawBitmapAt(ROffscreenBitmap* bitmap, const ShortPoint& point, int32_t mode);
    // Placement 0 draws the whole bitmap at the source's top-left corner, 1 centres the
    // source rectangle in the destination; any other raises kFailGeneral.
    void DrawBitmapPlaced(ROffscreenBitmap* bitmap, const ShortRect& source,
                          const ShortRect& destination, int32_t placement, int32_t mode);

    bool GetDitherColors() const { return ditherColors_; }
    ROffscreenBitmap* GetOffscreenTarget() const { return offscreenTarget_; }
    const RGB16& GetForeColor() const { return foreColor_; }
    int32_t GetPenKind() const { return penKind_; }
    int32_t GetPenMode() const { return penMode_; }
    int16_t GetPenWidth() const { return penWidth_; }
    const RGB16& GetPenColor() const { return penColor_; }

protected:
    bool ditherColors_ = false;
    ROffscreenBitmap* offscreenTarget_ = nullptr;
    RGB16 foreColor_;
    int32_t penKind_ = 0;
    int32_t penMode_ = 0;
    int16_t penWidth_ = 0;
    RGB16 penColor_;
    LongPoint origin_;
    void* comInterface_ = nullptr;
};

// The host interface makes the COM face of a port and drops the port's reference to it
// when the port goes. Until it installs a maker, GetCOMInterface answers null.
using PortCOMInterfaceMaker = void* (*)(RGDPort* port);
using PortCOMInterfaceRelease = void (*)(void* comInterface);
void InstallPortCOMInterface(PortCOMInterfaceMaker maker, PortCOMInterfaceRelease release);
