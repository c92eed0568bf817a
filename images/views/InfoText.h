#pragma once
#include <cstdint>
#include <string>

#include "framework/dialogitems/RStaticText.h"

class TCommonDocument;

// A static text describing its image document: size in pixels, colours, resolution, the
// memory the pixels take, and the channel shown.
class TInfoText : public RStaticText {
public:
    void Draw(const LongRect& rect) override;
};

// The kilobytes of pixels of that size and depth, in signed 32-bit arithmetic.
int32_t ImageSizeKB(int32_t width, int32_t height, int32_t depth);
// The description TInfoText shows.
std::string DescribeImageDocument(TCommonDocument& document);
