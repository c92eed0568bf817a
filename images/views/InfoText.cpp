/*
 * Builds the line of text that describes an image document, joining numbers with labels from
 * string lists. TInfoText builds it again at each draw, so it follows the document without being
 * told of changes.
 */
#include "images/views/InfoText.h"

#include "foundation/resources/ResourceStrings.h"
#include "images/documents/ImageDocument.h"

namespace {

constexpr int16_t kLabels = 6502;
constexpr int16_t kColourCounts = 6102;
constexpr int32_t kLargestColourItem = 5;

std::string ListText(int16_t list, int32_t item) {
    RString255 text;
    ReadResourceString(text, list, item);
    // Copies by the stored length instead of looking for a closing zero.
    return {text.GetBuffer(), static_cast<size_t>(text.GetByteLength())};
}

// 0 for one bit or none, else the smallest b with 2^b at least the depth, at most 5.
int32_t ColourItem(int32_t depth) {
    if (depth <= 1) return 0;
    // Depth 8 gives 3 and depth 24 gives 5, since 16 is too small and 32 is enough.
    int32_t bits = 0;
    while ((1 << bits) < depth && bits < kLargestColourItem) ++bits;
    return bits;
}

}  // namespace

int32_t ImageSizeKB(int32_t width, int32_t height, int32_t depth) {
    // There are 8192 bits in a kilobyte, and adding 0x1FFF rounds up: 100 by 100 at depth 8 is
    // 80000 bits, shown as 10.
    const auto bits = static_cast<uint32_t>(width) * static_cast<uint32_t>(height) *
                          static_cast<uint32_t>(depth) +
                      0x1FFFu;
    return static_cast<int32_t>(bits) >> 13;
}

std::string DescribeImageDocument(TCommonDocument& document) {
    // Read as unsigned 16-bit, so a size above 32767 stays positive.
    const int32_t width = static_cast<uint16_t>(document.GetImageWidth());
    const int32_t height = static_cast<uint16_t>(document.GetImageHeight());
    const int32_t depth = document.GetImageDepth();
    std::string text = ListText(kLabels, 1);
    text += std::to_string(width) + ListText(kLabels, 2);
    text += std::to_string(height) + ListText(kLabels, 3);
    text += ListText(kColourCounts, ColourItem(depth) + 1) + ListText(kLabels, 4);
    // Rounds 16.16 to the nearest whole number: 72.5 becomes 73.
    const int32_t resolution = (document.GetImageResolution() + 0x8000) >> 16;
    text += std::to_string(resolution) + ListText(kLabels, 5);
    text += std::to_string(ImageSizeKB(width, height, depth)) + ListText(kLabels, 6);
    if (const int16_t channel = document.GetShownChannel(); channel != 0) {
        std::string label;
        if (auto* image = dynamic_cast<TImageDocument*>(&document)) image->GetChannelLabel(label);
        // Without a label the channel's number stands in, as in " (#2)".
        text += label.empty() ? " (#" + std::to_string(channel) + ")" : " (" + label + ")";
    }
    return text;
}

void TInfoText::Draw(const LongRect& rect) {
    if (auto* document = dynamic_cast<TCommonDocument*>(GetDocument())) {
        const std::string text = DescribeImageDocument(*document);
        SetText(RString255(text.c_str()), false);
    }
    RStaticText::Draw(rect);
}
