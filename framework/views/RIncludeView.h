#pragma once
#include "framework/views/RView.h"

// A view that stands in for the tree of another 'View' template: once finished it holds
// that tree, takes its root's determiners, gives the root its own identifier, and stays
// exactly as large as the root, placed at its location plus its offset.
class RIncludeView : public RView {
public:
    static constexpr uint32_t kClassSignature = 0x696E6340;  // 'inc@'

    uint32_t GetClassSignature() override { return kClassSignature; }
    // The view's fields, then the template ID (int16, -1 none) and the offset (v, h).
    void ReadFields(RObjectStream& stream) override;
    // Builds the included template; -5 when it is missing, -1 when includes nest too deep,
    // include themselves or multiply into too many views.
    void FinishCreate(RDocument* document) override;
    void SubviewFrameChanged(RView* subview, const LongRect& oldRect, const LongRect& newRect,
                             bool invalidate) override;

    int16_t GetTemplateID() const { return templateID_; }
    const LongPoint& GetOffset() const { return offset_; }

private:
    int16_t templateID_ = -1;
    LongPoint offset_;
};

// The drawing state that templates carry: 26 bytes that are read and dropped.
class RGDState : public RObject {
public:
    static constexpr int32_t kDataSize = 26;
    void ReadFrom(RObjectStream& stream) override;
};
