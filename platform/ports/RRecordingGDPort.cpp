#include "platform/ports/RRecordingGDPort.h"

#include "foundation/failure/Failure.h"
#include "foundation/streams/RStream.h"

namespace {

// A code and up to four values.
constexpr int32_t kLongestRecord = 5;

void StoreValue(uint8_t* bytes, int16_t value) {
    const auto bits = static_cast<uint16_t>(value);
    bytes[0] = static_cast<uint8_t>(bits & 0xFF);
    bytes[1] = static_cast<uint8_t>(bits >> 8);
}

// Reads one value; false when the stream ended or failed before both bytes came.
bool ReadValue(RStream& stream, int16_t& value) {
    uint8_t bytes[2] = {0, 0};
    stream.Read(bytes, 2);
    if (stream.GetLastCount() != 2 || stream.HasFailed()) return false;
    value = static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
    return true;
}

bool ReadValues(RStream& stream, int16_t* values, int32_t count) {
    for (int32_t index = 0; index < count; ++index)
        if (!ReadValue(stream, values[index])) return false;
    return true;
}

// Performs one record whose code was read; false when the recording ends here.
bool ReplayRecord(RGDPort& port, RStream& stream, int16_t code) {
    int16_t v[4] = {0, 0, 0, 0};
    switch (code) {
        case RRecordingGDPort::kRecordSetPen:
            if (!ReadValues(stream, v, 3)) return false;
            port.SetPen(RGDPort::kPenCopy, RGDPort::kPenSolid, 1, static_cast<uint16_t>(v[0]),
                        static_cast<uint16_t>(v[1]), static_cast<uint16_t>(v[2]));
            return true;
        case RRecordingGDPort::kRecordResetPen:
            port.ResetPen();
            return true;
        case RRecordingGDPort::kRecordMoveTo:
            if (!ReadValues(stream, v, 2)) return false;
            port.MoveTo(v[0], v[1]);
            return true;
        case RRecordingGDPort::kRecordLineTo:
            if (!ReadValues(stream, v, 2)) return false;
            port.LineTo(v[0], v[1]);
            return true;
        case RRecordingGDPort::kRecordDrawLine:
            if (!ReadValues(stream, v, 4)) return false;
            port.DrawLine(v[0], v[1], v[2], v[3]);
            return true;
        case RRecordingGDPort::kRecordEnd:
            return false;
        default:
            return true;
    }
}

}  // namespace

// A record cut short by the end of the stream is not performed.
void RGDPort::PlayRecording(RStream* stream) {
    if (stream == nullptr) return;
    stream->SetPosition(0, RStream::kFromStart);
    int16_t code = 0;
    while (!stream->AtEnd() && ReadValue(*stream, code))
        if (!ReplayRecord(*this, *stream, code)) return;
}

// A destructor cannot pass a failure on. Replay stops at the end of the stream as well,
// so a recording whose end code could not be written still replays whole.
RRecordingGDPort::~RRecordingGDPort() {
    CatchFrame frame;
    try {
        Record(kRecordEnd, nullptr, 0);
    } catch (const FailureException&) {
    }
}

void RRecordingGDPort::Record(int16_t code, const int16_t* values, int32_t count) {
    // No record carries more than four values; a count beyond that would overrun bytes.
    if (stream_ == nullptr || count < 0 || count >= kLongestRecord) return;
    uint8_t bytes[2 * kLongestRecord];
    StoreValue(bytes, code);
    for (int32_t index = 0; index < count; ++index)
        StoreValue(bytes + 2 * (index + 1), values[index]);
    stream_->Write(bytes, 2 * (count + 1));
}

void RRecordingGDPort::SetPen(int32_t mode, int32_t kind, int16_t width, uint16_t red,
                              uint16_t green, uint16_t blue) {
    SetPenState(mode, kind, width, red, green, blue);
    const int16_t values[] = {static_cast<int16_t>(red), static_cast<int16_t>(green),
                              static_cast<int16_t>(blue)};
    Record(kRecordSetPen, values, 3);
}

void RRecordingGDPort::ResetPen() {
    RGDPort::ResetPen();
    SetPenState(kPenCopy, kPenSolid, 1, 0, 0, 0);
    Record(kRecordResetPen, nullptr, 0);
}

void RRecordingGDPort::DrawLine(int16_t h1, int16_t v1, int16_t h2, int16_t v2) {
    const int16_t values[] = {h1, v1, h2, v2};
    Record(kRecordDrawLine, values, 4);
}

void RRecordingGDPort::MoveTo(int16_t h, int16_t v) {
    const int16_t values[] = {h, v};
    Record(kRecordMoveTo, values, 2);
}

void RRecordingGDPort::LineTo(int16_t h, int16_t v) {
    const int16_t values[] = {h, v};
    Record(kRecordLineTo, values, 2);
}
