#pragma once
#include "framework/views/RView.h"

// The root view of a dialog's items: it names the default and cancel items, which its
// window learns when the view opens.
class RDlogView : public RView {
public:
    static constexpr uint32_t kClassSignature = 0x646C6F67;  // 'dlog'

    // Building in code; the items are four-character view identifiers ('    ' none).
    static void InitDlogView(RDlogView* view, RDocument* document, RView* superview,
                             const LongPoint& location, const LongPoint& size,
                             int32_t horizontalDeterminer, int32_t verticalDeterminer,
                             uint32_t defaultItem, uint32_t cancelItem);

    uint32_t GetClassSignature() override { return kClassSignature; }
    void Open() override;
    void ReadFields(RObjectStream& stream) override;

    uint32_t GetDefaultItem() const { return defaultItem_; }
    uint32_t GetCancelItem() const { return cancelItem_; }

private:
    uint32_t defaultItem_ = 0x20202020;
    uint32_t cancelItem_ = 0x20202020;
};
