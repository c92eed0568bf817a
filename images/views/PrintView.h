#pragma once
#include <cstdint>

#include "framework/views/RView.h"

// An image document's image drawn at a print resolution: printed through a print
// behaviour it takes the job printer's resolution; on the screen it draws at 72 dpi. The
// image fills its scaled rectangle exactly.
class TPrintView : public RView {
public:
    static constexpr int16_t kScreenResolution = 72;

    void Draw(const LongRect& rect) override;
    void ReservedHookA(RBehavior* behavior) override;

    void SetPrintResolution(int16_t resolution) { printResolution_ = resolution; }
    int16_t GetPrintResolution() const { return printResolution_; }

private:
    void DrawInto(RGDPort* port, int16_t resolution, const ShortPoint& origin);

    int16_t printResolution_ = 0;
};

// The image rectangle (0, 0, height, width) scaled by print resolution over image
// resolution (16.16), each edge rounded to the nearest pixel.
ShortRect ScalePrintRect(int32_t width, int32_t height, int16_t printResolution,
                         int32_t imageResolution);
