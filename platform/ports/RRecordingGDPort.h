#pragma once
#include <cstdint>

#include "platform/ports/RGDPort.h"

class RStream;

// A port that records pen and line operations into a stream, so that the drawing can be
// replayed into any port later with RGDPort::PlayRecording. Every other operation is the
// base's. The stream stays its owner's; with a null stream nothing is recorded.
//
// A recording is a sequence of 16-bit signed values, low byte first, with no separators:
// a code and the values that follow it.
class RRecordingGDPort : public RGDPort {
public:
    enum RecordCode : int16_t {
        kRecordSetPen = 0,    // red, green, blue (mode, kind and width are not kept)
        kRecordResetPen = 1,  // nothing
        kRecordMoveTo = 2,    // h, v
        kRecordLineTo = 3,    // h, v
        kRecordDrawLine = 4,  // h1, v1, h2, v2
        kRecordEnd = -1,      // written when the port is destroyed
    };

    explicit RRecordingGDPort(RStream* stream) : stream_(stream) {}
    ~RRecordingGDPort() override;

    void SetPen(int32_t mode, int32_t kind, int16_t width, uint16_t red, uint16_t green,
                uint16_t blue) override;
    void ResetPen() override;
    void DrawLine(int16_t h1, int16_t v1, int16_t h2, int16_t v2) override;
    void MoveTo(int16_t h, int16_t v) override;
    void LineTo(int16_t h, int16_t v) override;

private:
    // Writes the code and its values as one record.
    void Record(int16_t code, const int16_t* values, int32_t count);

    RStream* stream_;
};
