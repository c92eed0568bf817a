#pragma once
#include <cstdint>

// What a renderer's progress reports reach. They are host code that the renderer calls,
// so each runs under RunHostEntry: a failure raised in a report (the render job raises
// -128 when the user stops the render) reaches the renderer's innermost frame by jump,
// and leaves the renderer's entry like any failure when the renderer does not catch it.

// A band's rows: XRendererDrawRT's progress record.
class TBandProgress {
public:
    virtual void RowsDone(int32_t rows) = 0;

protected:
    ~TBandProgress() = default;
};

// A whole image's drawing: XRendererPrepareDraw's caller data.
class TDrawProgress {
public:
    virtual void Progress(int32_t value, int32_t maximum) = 0;

protected:
    ~TDrawProgress() = default;
};

// The callbacks handed to the renderer with such a record; a null record hears nothing.
extern "C" void ReportBandProgress(int32_t rows, void* record);
extern "C" void ReportDrawProgress(int32_t value, int32_t maximum, void* data);
