/*
 * Turns the renderer's C progress callbacks into virtual calls; each void pointer must have
 * started as a pointer to the exact class it is cast to.
 */
#include "render/renderer/RendererProgress.h"

#include "foundation/failure/ExtensionBoundary.h"

extern "C" void ReportBandProgress(int32_t rows, void* record) {
    if (record != nullptr)
        RunHostEntry([&] { static_cast<TBandProgress*>(record)->RowsDone(rows); });
}

extern "C" void ReportDrawProgress(int32_t value, int32_t maximum, void* data) {
    if (data != nullptr)
        RunHostEntry([&] { static_cast<TDrawProgress*>(data)->Progress(value, maximum); });
}
