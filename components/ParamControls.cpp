/*
 * Carries parameter values between a component's buffer and the controls of a dialog view, in
 * either direction. SetControls and GetControls share one walk over the parameter map, in which
 * each parameter looks for the subview whose ID is its tag. The control's class signature then
 * picks the transfer, and that transfer checks that the parameter's type suits the control. A
 * parameter without a control, or with a control of an unlisted signature, is skipped, while an
 * unsuitable type raises kFailParamType. Both directions of a transfer sit side by side, so a
 * change to one usually needs the matching change in the other.
 */
#include <algorithm>

#include "components/ComponentCodes.h"
#include "components/DirectionViewFace.h"
#include "components/ParamBlock.h"
#include "components/ParamControlFaces.h"
#include "components/ParamMap.h"
#include "drawing2d/values/ColorValue.h"
#include "foundation/failure/Failure.h"
#include "foundation/geometry/FixedVector.h"
#include "foundation/strings/RHeapString.h"
#include "framework/colors/TColorButton.h"
#include "framework/dialogitems/RCheckBox.h"
#include "framework/dialogitems/RGroupView.h"
#include "framework/dialogitems/RPopupView.h"
#include "framework/dialogitems/RStaticText.h"
#include "framework/fields/REditNumber.h"
#include "framework/fields/REditText.h"
#include "framework/numberfields/TFixedNumberText.h"
#include "framework/sliders/TSlider.h"
#include "framework/valuesliders/KVSliderBase.h"
#include "hostapi/ParamBuffer.h"

namespace {

// One value between its control and the buffer, either way.
class ControlTransfer {
public:
    // Holds the address of the value inside the component's buffer, not a copy, so it must not
    // outlive that buffer. The direction is fixed here for the single Run that follows.
    ControlTransfer(uint32_t type, uint8_t* value, bool intoControl)
        : type_(type), value_(value), intoControl_(intoControl) {}

    // Answers false for a control of a signature that shows no parameter.
    bool Run(RView* control) {
        // The signature chooses the control class first and the parameter type is checked
        // afterwards, so one type can be shown by several controls: a 'long' works with plane
        // flags, a radio group, a number field, a popup or a slider.
        switch (control->GetClassSignature()) {
            case TColorButton::kClassSignature:
                Color(Control<TColorButton>(control));
                return true;
            case TPlaneFlagsView::kClassSignature:
                PlaneFlags(Face(AsControlFace<TPlaneFlagsView>(control)));
                return true;
            case RCheckBox::kClassSignature:
                CheckBox(Control<RCheckBox>(control));
                return true;
            case RGroupView::kClassSignature:
                Group(Control<RGroupView>(control));
                return true;
            case TDirectionView::kClassSignature:
                Direction(Face(AsDirectionView(control)));
                return true;
            case REditText::kClassSignature:
                EditText(Control<REditText>(control));
                return true;
            case TMapObjectView::kClassSignature:
                MapObject(Face(AsControlFace<TMapObjectView>(control)));
                return true;
            case REditNumber::kClassSignature:
                Number(Control<REditNumber>(control));
                return true;
            case RPopupView::kClassSignature:
                Popup(Control<RPopupView>(control));
                return true;
            case TSlider::kClassSignature:
                Slider(Control<TSlider>(control));
                return true;
            case RStaticText::kClassSignature:
                StaticText(Control<RStaticText>(control));
                return true;
            case KVSliderBase::kClassSignature:
                ValueSlider(Control<KVSliderBase>(control));
                return true;
            default:
                return false;
        }
    }

private:
    // A view that claims a control's signature but is not that control cannot take the
    // value either.
    template <typename View>
    static View* Control(RView* view) {
        // A failed cast gives null, which Face turns into kFailParamType, so the transfer methods
        // can use their pointer without checking it.
        return Face(dynamic_cast<View*>(view));
    }
    template <typename View>
    static View* Face(View* view) {
        if (view == nullptr) RaiseFailure(kFailParamType, 0);
        return view;
    }
    void Require(bool supported) const {
        if (!supported) RaiseFailure(kFailParamType, 0);
    }
    bool IsInteger() const { return type_ == ParamType::kLong || type_ == ParamType::kShort; }
    // A short is widened with its sign, so -1 in two bytes arrives as -1. Reading four bytes for a
    // short would take in the bytes that follow it in the buffer.
    int32_t LoadInteger() const {
        return type_ == ParamType::kShort ? LoadParamValue<int16_t>(value_)
                                          : LoadParamValue<int32_t>(value_);
    }
    // Writes exactly the width of the type so that the next parameter is not overwritten. A short
    // keeps the low 16 bits: 70000 from a control is stored as 4464.
    void StoreInteger(int32_t number) {
        if (type_ == ParamType::kShort)
            StoreParamValue(value_, static_cast<int16_t>(number));
        else
            StoreParamValue(value_, number);
    }

    void Color(TColorButton* button) {
        Require(type_ == ParamType::kColor);
        if (intoControl_) {
            button->SetColor(LoadParamValue<ColorValue>(value_), true);
        } else {
            ColorValue colour;
            button->GetColor(&colour);
            StoreParamValue(value_, colour);
        }
    }
    void PlaneFlags(TPlaneFlagsView* planes) {
        Require(type_ == ParamType::kLong);
        if (intoControl_)
            planes->SetPlaneFlags(LoadParamValue<int32_t>(value_), false);
        else
            StoreParamValue(value_, planes->GetPlaneFlags());
    }
    void CheckBox(RCheckBox* box) {
        if (type_ == ParamType::kShort) {
            // Only 1 means on; anything else shows off and comes back as 0.
            if (intoControl_)
                box->SetChecked(LoadParamValue<int16_t>(value_) == 1, true);
            else
                StoreParamValue<int16_t>(value_, box->IsChecked() ? 1 : 0);
            return;
        }
        // The bool byte passes to and from the box's value unchanged, unlike the short above,
        // which is reduced to 0 or 1.
        Require(type_ == ParamType::kBool);
        if (intoControl_)
            box->SetValue(*value_, true);
        else
            *value_ = static_cast<uint8_t>(box->GetValue());
    }
    void Group(RGroupView* group) {
        Require(type_ == ParamType::kLong);
        if (intoControl_)
            group->SelectRadioByID(LoadParamValue<uint32_t>(value_));
        else
            StoreParamValue(value_, group->GetSelectedID());
    }
    void Direction(TDirectionView* view) {
        Require(type_ == ParamType::kVector3 || type_ == ParamType::kDirection);
        // A direction is loaded as three fixed components, the same layout as a 'qfv3' value,
        // which is why both types are accepted.
        if (intoControl_)
            view->SetDirection(LoadParamValue<FixedVector3>(value_), true);
        else
            StoreParamValue(value_, view->GetDirection());
    }
    void EditText(REditText* field) {
        Require(type_ == ParamType::kCText || type_ == ParamType::kCString);
        // A 'cstr' value points at the component's buffer; without one there is no text.
        char* text = type_ == ParamType::kCText ? reinterpret_cast<char*>(value_)
                                                : LoadParamValue<char*>(value_);
        if (intoControl_) {
            // A null 'cstr' pointer shows as an empty field. On the way back it is skipped, since
            // there is no buffer to write to.
            field->SetText(BoundedParamText(text != nullptr ? text : ""), true);
        } else if (text != nullptr) {
            RHeapString shown;
            field->GetText(&shown);
            StoreParamText(text, shown);
        }
    }
    // Only the pointer is passed; nothing is cloned or freed here. After a transfer into the
    // control, view and buffer refer to the same map object.
    void MapObject(TMapObjectView* view) {
        Require(type_ == ParamType::kPointer || type_ == ParamType::kImageMap ||
                type_ == ParamType::kMovieMap);
        if (intoControl_)
            view->SetMapObject(LoadParamValue<void*>(value_), true);
        else
            StoreParamValue(value_, view->GetMapObject());
    }
    void Number(REditNumber* field) {
        if (IsInteger()) {
            if (intoControl_)
                field->SetNumber(LoadInteger(), true);
            else
                StoreInteger(field->GetNumber());
            return;
        }
        Require(type_ == ParamType::kFixed);
        // Fixed values need the more specific field class. An ordinary number field has a
        // signature that reaches this method but fails the cast, and so raises kFailParamType.
        auto* fixed = Control<TFixedNumberText>(field);
        if (intoControl_) {
            const int32_t number = LoadParamValue<int32_t>(value_);
            // The value is limited to the field's range only for display. With a maximum of 65536
            // (1.0), a stored 98304 (1.5) shows as 1.0 and the buffer keeps 1.5 until the controls
            // are read back, which stores 65536.
            fixed->SetValue(std::clamp(number, fixed->GetMinimum(), fixed->GetMaximum()), false);
        } else {
            StoreParamValue(value_, fixed->GetValue());
        }
    }
    void Popup(RPopupView* popup) {
        Require(IsInteger());
        if (intoControl_)
            popup->SetShortValue(static_cast<int16_t>(LoadInteger()), true);
        else
            StoreInteger(popup->GetCurrentItem());
    }
    void Slider(TSlider* slider) {
        // A 'qfix' value is the slider's own 16.16 value.
        Require(IsInteger() || type_ == ParamType::kFixed);
        const bool isFixed = type_ == ParamType::kFixed;
        if (intoControl_)
            slider->SetValue(isFixed ? LoadParamValue<int32_t>(value_) : LoadInteger(), true);
        else if (isFixed)
            StoreParamValue(value_, slider->GetValue());
        else
            StoreInteger(slider->GetValue());
    }
    void StaticText(RStaticText* text) {
        Require(type_ == ParamType::kCText);
        char* buffer = reinterpret_cast<char*>(value_);
        if (intoControl_) {
            text->SetText(BoundedParamText(buffer), true);
        } else {
            RHeapString shown;
            text->GetText(&shown);
            StoreParamText(buffer, shown);
        }
    }
    void ValueSlider(KVSliderBase* slider) {
        // Zero stands for a type that has no components a knob could show, and Require rejects it.
        int16_t components = 0;
        if (type_ == ParamType::kFixed) components = 1;
        if (type_ == ParamType::kVector2) components = 2;
        if (type_ == ParamType::kVector3) components = 3;
        Require(components > 0);
        // A slider with more knobs than the value has components moves only those.
        const int16_t knobs = std::min(slider->GetKnobCount(), components);
        for (int16_t i = 0; i < knobs; ++i) {
            // Components lie one after another as 32-bit fixed numbers, so knob 2 works on the
            // bytes at offset 8.
            uint8_t* component = value_ + i * sizeof(int32_t);
            if (intoControl_)
                slider->SetKnobValue(i, FixedNumber{LoadParamValue<int32_t>(component)});
            else
                StoreParamValue(component, slider->GetKnobValue(i).raw);
        }
    }

    uint32_t type_;
    uint8_t* value_;
    bool intoControl_;
};

// A missing map, buffer or view makes the whole transfer do nothing. Values are moved one at a
// time in map order, so when a control raises a failure, the parameters before it have already
// been transferred.
void TransferControls(TParamBlock& block, RView* view, bool intoControls) {
    uint8_t* buffer = block.Buffer();
    const TParamMap* map = block.Map();
    if (map == nullptr || buffer == nullptr || view == nullptr) return;
    ParamIterator it(map);
    for (it.Start(); it.HasMore(); it.Next()) {
        RView* control = view->FindSubview(it.GetTag());
        if (control == nullptr) continue;
        // Run's answer is ignored on purpose of the walk: a subview that shows no parameter may
        // carry a matching ID, and it is passed over without stopping the rest.
        ControlTransfer(it.GetType(), buffer + it.GetOffset(), intoControls).Run(control);
    }
}

}  // namespace

void TParamBlock::SetControls(RView* view) {
    TransferControls(*this, view, true);
}

// Writes into the component's buffer directly. It neither invalidates the component nor marks
// animated parameters as modified, so a caller that needs either must do it separately.
void TParamBlock::GetControls(RView* view) {
    TransferControls(*this, view, false);
}
