#pragma once
#include <cstdint>

#include "drawing2d/values/ColorValue.h"
#include "framework/views/RView.h"

class TSlider;
class TVNumberText;

// The RGB editor: sliders 'R   ', 'G   ', 'B   ' over 16-bit components, each with a
// number field 'RTXT', 'GTXT', 'BTXT' of 0 to 255 (the component's high byte). A typed
// number moves its slider; a moved slider updates its number. Missing subviews raise -5.
class TRGBEditor : public RView {
public:
    void* DoEvent(int32_t number, RObject* source, void* data) override;

    virtual void SetColor(const ColorValue& colour, bool redraw);
    // From the sliders, or from the number fields (which lose the low bits).
    virtual void GetColor(ColorValue* colour, bool fromSliders);

protected:
    struct Channel {
        uint32_t slider;
        uint32_t field;
    };
    virtual int32_t CountChannels() { return 3; }
    virtual const Channel* GetChannels();
    virtual int32_t FieldFromSlider(int32_t value) { return value >> 8; }
    virtual int32_t SliderFromField(int32_t number) { return number << 8; }
    virtual void ReadComponents(const ColorValue& colour, uint16_t* components);
    virtual void WriteComponents(ColorValue* colour, const uint16_t* components);
    virtual void PrepareSlider(TSlider*) {}

    TSlider* SliderAt(int32_t channel);
    TVNumberText* FieldAt(int32_t channel);
    // The channel whose slider (or field) the source is, or -1.
    int32_t ChannelOf(RObject* source, bool slider);
};

// The CMYK editor: sliders 'C   ', 'M   ', 'Y   ', 'K   ' and percentages 'CTXT', 'MTXT',
// 'YTXT', 'KTXT' of 655 each, so that 100 gives 65500.
class TCMYKEditor : public TRGBEditor {
protected:
    int32_t CountChannels() override { return 4; }
    const Channel* GetChannels() override;
    int32_t FieldFromSlider(int32_t value) override { return value / kPercentStep; }
    int32_t SliderFromField(int32_t number) override { return number * kPercentStep; }
    void ReadComponents(const ColorValue& colour, uint16_t* components) override;
    void WriteComponents(ColorValue* colour, const uint16_t* components) override;
    void PrepareSlider(TSlider* slider) override;

private:
    static constexpr int32_t kPercentStep = 655;
};

// An editor without channels: it shows nothing and answers red.
class THSLEditor : public TRGBEditor {
public:
    void* DoEvent(int32_t number, RObject* source, void* data) override;
    void SetColor(const ColorValue&, bool) override {}
    void GetColor(ColorValue* colour, bool) override { *colour = ColorValue(1); }
};

// A plain container view.
class TGrayableView : public RView {};
