/*
 * Edits a colour through one slider and one number field per channel. SetColor splits the colour
 * into 16-bit components and fills both; GetColor reads either set back and joins the components
 * again. DoEvent keeps slider and field of a channel in step while the user works. The CMYK editor
 * reuses all of this and replaces just the channel table, the scaling, the colour conversion and
 * the slider step.
 */
#include "framework/colors/ColorEditors.h"

#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureCodes.h"
#include "foundation/utilities/ValueRecords.h"
#include "framework/fields/REditText.h"
#include "framework/numberfields/TFixedNumberText.h"
#include "framework/sliders/TSlider.h"

namespace {

template <typename View>
View* RequiredSubview(RView* parent, uint32_t identifier) {
    // The cast turns a subview of the wrong class into null, so it fails in the same way as a
    // missing one.
    auto* view = dynamic_cast<View*>(parent->FindSubview(identifier));
    if (view == nullptr) RaiseFailure(kFailNullObject, 0);
    return view;
}

uint32_t IdentifierOf(RObject* source) {
    auto* view = dynamic_cast<RView*>(source);
    return view != nullptr ? view->GetViewIdentifier() : 0;
}

}  // namespace

const TRGBEditor::Channel* TRGBEditor::GetChannels() {
    static constexpr Channel kChannels[] = {{FourCharCode("R   "), FourCharCode("RTXT")},
                                            {FourCharCode("G   "), FourCharCode("GTXT")},
                                            {FourCharCode("B   "), FourCharCode("BTXT")}};
    return kChannels;
}

TSlider* TRGBEditor::SliderAt(int32_t channel) {
    return RequiredSubview<TSlider>(this, GetChannels()[channel].slider);
}

TVNumberText* TRGBEditor::FieldAt(int32_t channel) {
    return RequiredSubview<TVNumberText>(this, GetChannels()[channel].field);
}

// A source that is not a view has identifier 0, which matches no channel and gives -1.
int32_t TRGBEditor::ChannelOf(RObject* source, bool slider) {
    const uint32_t identifier = IdentifierOf(source);
    for (int32_t i = 0; i < CountChannels(); ++i)
        if ((slider ? GetChannels()[i].slider : GetChannels()[i].field) == identifier) return i;
    return -1;
}

void TRGBEditor::ReadComponents(const ColorValue& colour, uint16_t* components) {
    colour.GetRGB16(&components[0], &components[1], &components[2]);
}

void TRGBEditor::WriteComponents(ColorValue* colour, const uint16_t* components) {
    colour->SetRGB16(components[0], components[1], components[2]);
}

void TRGBEditor::SetColor(const ColorValue& colour, bool redraw) {
    // Four places, since the CMYK editor runs through the same code; RGB uses three.
    uint16_t components[4] = {};
    ReadComponents(colour, components);
    for (int32_t i = 0; i < CountChannels(); ++i) {
        TSlider* slider = SliderAt(i);
        slider->SetValue(components[i], redraw);
        PrepareSlider(slider);
        // In RGB a component of 65535 shows as 255; in CMYK it shows as 65535 / 655 = 100.
        FieldAt(i)->SetNumber(FieldFromSlider(components[i]), redraw);
    }
}

void TRGBEditor::GetColor(ColorValue* colour, bool fromSliders) {
    uint16_t components[4] = {};
    for (int32_t i = 0; i < CountChannels(); ++i) {
        const int32_t value =
            fromSliders ? SliderAt(i)->GetValue() : SliderFromField(FieldAt(i)->GetNumber());
        // A typed number can lie outside the range: 256 in an RGB field gives 65536, which is held
        // at 65535 instead of wrapping to 0 in the cast.
        components[i] = static_cast<uint16_t>(value < 0 ? 0 : value > 0xFFFF ? 0xFFFF : value);
    }
    WriteComponents(colour, components);
}

void* TRGBEditor::DoEvent(int32_t number, RObject* source, void* data) {
    if (number == kFieldValueAcceptedEvent) {
        if (const int32_t channel = ChannelOf(source, false); channel >= 0) {
            const int32_t value = SliderFromField(FieldAt(channel)->GetNumber());
            TSlider* slider = SliderAt(channel);
            // The comparison is in slider units. A typed 18 in RGB stands for 4608, so a slider
            // already at 4608 causes no change event.
            if (value != slider->GetValue()) {
                slider->SetValue(value, true);
                // Calls the base class directly, so the change is announced without coming back
                // through this method. The accepted event itself still goes on below.
                RView::DoEvent(kValueChangedEvent, source, nullptr);
            }
        }
    } else if (number == kValueChangedEvent || number == kValueChangingEvent) {
        // The slider is the master here: its value is scaled down for display and is not itself
        // changed.
        if (const int32_t channel = ChannelOf(source, true); channel >= 0)
            FieldAt(channel)->SetNumber(FieldFromSlider(SliderAt(channel)->GetValue()), true);
    }
    return RView::DoEvent(number, source, data);
}

const TRGBEditor::Channel* TCMYKEditor::GetChannels() {
    static constexpr Channel kChannels[] = {{FourCharCode("C   "), FourCharCode("CTXT")},
                                            {FourCharCode("M   "), FourCharCode("MTXT")},
                                            {FourCharCode("Y   "), FourCharCode("YTXT")},
                                            {FourCharCode("K   "), FourCharCode("KTXT")}};
    return kChannels;
}

void TCMYKEditor::ReadComponents(const ColorValue& colour, uint16_t* components) {
    colour.GetCMYK16(&components[0], &components[1], &components[2], &components[3]);
}

void TCMYKEditor::WriteComponents(ColorValue* colour, const uint16_t* components) {
    colour->SetCMYK16(components[0], components[1], components[2], components[3]);
}

void TCMYKEditor::PrepareSlider(TSlider* slider) {
    // One step is one percent, so a single step changes the field's number by 1.
    slider->SetStep(kPercentStep);
}

void* THSLEditor::DoEvent(int32_t number, RObject* source, void* data) {
    // Goes past TRGBEditor::DoEvent, so no channel subviews are looked up, which would raise a
    // failure here.
    return RView::DoEvent(number, source, data);
}
