#pragma once
#include <cstdint>

#include "framework/fields/REditText.h"
#include "framework/fields/RNumberArrows.h"

// An integer field with a range; from a template with a template value of 0 it gets a pair
// of step arrows along its right edge, which also drag the value.
class REditNumber : public REditText {
public:
    REditNumber();

    static constexpr uint32_t kClassSignature = 0x6E6D6272;  // 'nmbr'
    static constexpr int32_t kArrowsWidth = 12;

    void* DoEvent(int32_t number, RObject* source, void* data) override;
    uint32_t GetClassSignature() override { return kClassSignature; }
    void GetExtent(LongRect* extent) override { RControl::GetExtent(extent); }
    bool ContainsPoint(const LongPoint& localPoint) override;
    void AdjustCursor(const LongPoint& point) override;
    int32_t CheckValue() override;
    void ReadFields(RObjectStream& stream) override;
    void GetControlRect(LongRect* rect) override;
    void SetMixed(bool mixed, bool redraw) override;
    void SetText(const RString& text, bool redraw) override;

    virtual int32_t GetNumber();
    // The value limited to the range (at most the maximum, then at least the minimum).
    virtual void SetNumber(int32_t value, bool redraw);
    virtual int32_t GetIncrement() { return GetStep(true); }
    virtual void Step(bool up);
    virtual int32_t GetStep(bool up) { return up ? 1 : -1; }

    int32_t GetMinimum() const { return minimum_; }
    int32_t GetMaximum() const { return maximum_; }
    void SetRange(int32_t minimum, int32_t maximum) {
        minimum_ = minimum;
        maximum_ = maximum;
    }
    RNumberArrows* GetArrows() const { return arrows_; }

private:
    int32_t minimum_ = 0;
    int32_t maximum_ = 0x7FFFFFFF;
    RNumberArrows* arrows_ = nullptr;
};

// Whether the number at the text's start (as GetLong reads it) fits 32 bits.
bool FitsLong(const RString& text);
