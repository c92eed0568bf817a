#pragma once
#include <cstdint>
#include <vector>

#include "foundation/strings/RHeapString.h"
#include "framework/views/RView.h"

// A page that shows a document's bytes as text: dark on white from its top-left corner,
// wrapped at its width. A NUL ends what is shown, and only the first bytes are kept, since
// a window never shows more.
class TextPageView final : public RView {
public:
    static constexpr uint32_t kClassSignature = 0x74706167;  // 'tpag'
    static constexpr uint32_t kIdentifier = 0x74657874;      // 'text'
    static constexpr int32_t kShownBytes = 16384;

    uint32_t GetClassSignature() override { return kClassSignature; }
    void Draw(const LongRect& rect) override;

    void SetContent(const std::vector<uint8_t>& bytes);

private:
    RHeapString text_;
};
