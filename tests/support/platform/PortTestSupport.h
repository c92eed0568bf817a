/*
 * Turns pen and line calls into text that a test can compare in order: each override hands its
 * arguments to Note, which appends one entry to the log, and the two pen methods update the pen
 * state before they do so.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/failure/Failure.h"
#include "platform/ports/RGDPort.h"
#include "tests/support/foundation/FailureTestHelpers.h"

namespace {

// A port that notes every pen and line call it receives, and keeps the pen state as
// implementations do.
class LoggingPort : public RGDPort {
public:
    void SetPen(int32_t mode, int32_t kind, int16_t width, uint16_t red, uint16_t green,
                uint16_t blue) override {
        SetPenState(mode, kind, width, red, green, blue);
        Note("SetPen", {mode, kind, width, red, green, blue});
    }
    void ResetPen() override {
        RGDPort::ResetPen();
        // Going through SetPen here would put an extra SetPen entry in the log ahead of ResetPen.
        SetPenState(kPenCopy, kPenSolid, 1, 0, 0, 0);
        Note("ResetPen", {});
    }
    void DrawLine(int16_t h1, int16_t v1, int16_t h2, int16_t v2) override {
        Note("DrawLine", {h1, v1, h2, v2});
    }
    void MoveTo(int16_t h, int16_t v) override { Note("MoveTo", {h, v}); }
    void LineTo(int16_t h, int16_t v) override { Note("LineTo", {h, v}); }

    // Each value follows a space, so DrawLine(1, 2, 3, 4) gives "DrawLine 1 2 3 4" and an empty
    // list leaves the bare name. Colours widen unsigned: 0xFFFF reads 65535, not -1.
    void Note(const std::string& name, std::vector<int32_t> values) {
        std::string entry = name;
        for (int32_t value : values) entry += " " + std::to_string(value);
        calls.push_back(entry);
    }

    std::vector<std::string> calls;
};

}  // namespace
