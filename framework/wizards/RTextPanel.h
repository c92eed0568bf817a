#pragma once
#include <cstddef>
#include <cstdint>

#include "framework/controls/RControl.h"

// A control that shows a long text. Up to 255 characters it is drawn in one piece, word
// wrapped by the port; a longer one is broken into lines here, at spaces and line ends,
// measuring each byte value once and keeping the widths.
class RTextPanel : public RControl {
public:
    static constexpr uint32_t kClassSignature = 0x74787470;  // 'txtp'
    static constexpr int32_t kShortTextLength = 255;
    // Lines stand this much further apart than the style's line height.
    static constexpr int16_t kLineSpacing = 4;

    RTextPanel();
    ~RTextPanel() override;

    uint32_t GetClassSignature() override { return kClassSignature; }
    void Draw(const LongRect& rect) override;
    void SetTextStyle(const UITextStyle& style) override;

    // A copy of length bytes, ended with 0; a negative length counts as 0.
    void SetText(const char* data, int32_t length);
    void ClearText();
    const char* GetText() const { return text_; }
    int32_t GetTextLength() const { return textLength_; }

private:
    void DrawWrapped(RGDPort* port);
    int16_t CharWidth(RGDPort* port, uint8_t byte);
    int32_t WidthOf(RGDPort* port, const char* bytes, size_t count);

    int32_t textLength_ = 0;
    char* text_ = nullptr;
    int16_t charWidths_[256];
};
