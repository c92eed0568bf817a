/*
 * Lets the user choose a colour with an editor that fits the colour model picked in a popup. The
 * chooser keeps its own copy of the colour: the editor is read into it, and UpdateSample passes it
 * to the sample button, which announces the change. BuildEditor replaces the editor when the model
 * changes. FinishCreate must have run before a colour is set, since it finds the popup and builds
 * the first editor.
 */
#include "framework/colors/TColorChooser.h"

#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureCodes.h"
#include "foundation/utilities/ValueRecords.h"
#include "framework/colors/ColorEditors.h"
#include "framework/colors/TColorButton.h"
#include "framework/controls/RPlatformControl.h"
#include "framework/fields/REditNumber.h"
#include "framework/fields/REditText.h"
#include "framework/sliders/TSlider.h"
#include "framework/views/ViewServer.h"
#include "platform/dialogs/ColorDialog.h"

namespace {

constexpr int16_t kFailNoModelPopup = -192;
constexpr uint32_t kModelPopup = FourCharCode("MODL");
constexpr uint32_t kContainer = FourCharCode("CTSC");
constexpr uint32_t kFirstEditor = FourCharCode("EDTC");
constexpr uint32_t kSample = FourCharCode("SAMP");
constexpr uint32_t kPickIcon = FourCharCode("PICK");

// Read in FinishCreate, so a new default affects only choosers created afterwards.
int16_t gDefaultModelItem = 1;

uint32_t IdentifierOf(RObject* source) {
    auto* view = dynamic_cast<RView*>(source);
    return view != nullptr ? view->GetViewIdentifier() : 0;
}

}  // namespace

void TColorChooser::SetDefaultModelItem(int16_t item) {
    gDefaultModelItem = item;
}

int16_t TColorChooser::GetModelItem() {
    return modelPopup_ != nullptr ? modelPopup_->GetNativeValue() : 1;
}

void TColorChooser::FinishCreate(RDocument* document) {
    RView::FinishCreate(document);
    modelPopup_ = dynamic_cast<RPlatformControl*>(FindSubview(kModelPopup));
    if (modelPopup_ == nullptr) return RaiseFailure(kFailNoModelPopup, 0);
    sample_ = dynamic_cast<TColorButton*>(FindSubview(kSample));
    // The template's editor only holds the place: the chooser's colour is its own.
    RView* first = FindSubview(kFirstEditor);
    if (first == nullptr) return RaiseFailure(kFailNullObject, 0);
    // The dimmed state of the placeholder is carried over to the editor built in its place.
    const bool dimmed = first->IsDimmed();
    delete first;
    modelPopup_->SetNativeValue(gDefaultModelItem, false);
    BuildEditor(GetModelItem(), true);
    editor_->SetDimmed(dimmed, false, true);
}

void TColorChooser::SetColor(const ColorValue& colour, bool redraw, bool notify) {
    colour_ = colour;
    const int16_t item = ModelItemOf(colour);
    if (GetModelItem() != item) {
        modelPopup_->SetNativeValue(item, redraw);
        BuildEditor(item, notify);
    }
    editor_->SetColor(colour_, redraw);
    if (sample_ != nullptr) sample_->SetColor(colour_, redraw, false);
}

void TColorChooser::GetColor(ColorValue* colour, bool fromSliders) {
    ReadEditor(fromSliders);
    *colour = colour_;
}

void TColorChooser::ReadEditor(bool fromSliders) {
    // The editor writes straight into the chooser's colour, so each read replaces the stored
    // value.
    if (editor_ != nullptr) editor_->GetColor(&colour_, fromSliders);
}

void TColorChooser::UpdateSample() {
    if (sample_ == nullptr) return;
    // Passing false for the window update keeps a framable sample from calling back into this
    // chooser's SetColor.
    sample_->SetColor(colour_, true, false);
    // Sent from the sample itself, so that whoever handles the button's events learns of the new
    // colour.
    sample_->DoEvent(kValueChangedEvent, sample_, nullptr);
}

void TColorChooser::BuildEditor(int16_t modelItem, bool notify) {
    RView* container = FindSubview(kContainer);
    if (container == nullptr) return RaiseFailure(kFailNullObject, 0);
    container->Focus(true);
    bool dimmed = false;
    if (editor_ != nullptr) {
        dimmed = editor_->IsDimmed();
        // The old editor's sliders are read before it is deleted, so switching the model by popup
        // keeps the current setting.
        ReadEditor(true);
        delete editor_;
        // Cleared at once, so that a failure while building leaves no pointer to the deleted
        // editor.
        editor_ = nullptr;
    }
    // Popup item 2 means CMYK; the other items get the RGB editor.
    const int16_t templateID = modelItem == 2 ? kCMYKEditorTemplate : kRGBEditorTemplate;
    RView* built = GetViewServer().CreateViews(GetDocument(), container, templateID, {2, 2}, true);
    editor_ = dynamic_cast<TRGBEditor*>(built);
    if (editor_ == nullptr) {
        delete built;
        return RaiseFailure(kFailNullObject, 0);
    }
    editor_->SetDimmed(dimmed, false, true);
    editor_->SetColor(colour_, false);
    // Reading the colour back gives it the new editor's model: an RGB colour shown in the CMYK
    // editor is stored as CMYK from here on.
    editor_->GetColor(&colour_, true);
    container->Invalidate();
    if (notify) UpdateSample();
}

void* TColorChooser::Pick(RObject* source) {
    ColorValue colour;
    GetColor(&colour, true);
    uint16_t red, green, blue;
    colour.GetRGB16(&red, &green, &blue);
    // On cancel no event is sent and the sample is left alone.
    if (!ChooseColorDialog(&red, &green, &blue)) return nullptr;
    colour.SetRGB16(red, green, blue);
    SetColor(colour, true, true);
    UpdateSample();
    // The base class is called directly; through this class's own DoEvent the sliders would be
    // read and the sample updated a second time.
    return RView::DoEvent(kValueChangedEvent, source, nullptr);
}

void* TColorChooser::DoEvent(int32_t number, RObject* source, void* data) {
    const uint32_t identifier = IdentifierOf(source);
    if (number == kFieldValueAcceptedEvent) {
        // All channels are taken from the fields, not only the one typed in, so an RGB component
        // of 4779 shown as 18 becomes 4608.
        ReadEditor(false);
        UpdateSample();
        return nullptr;
    }
    if (number == kValueChangedEvent) {
        auto* view = dynamic_cast<RView*>(source);
        if (source != nullptr && source == sample_) {
            ColorValue colour;
            sample_->GetColor(&colour);
            // Notification is off because the sample already announced this change; SetColor then
            // colours it without sending another event.
            SetColor(colour, true, false);
        } else if (view == nullptr || view->GetClassSignature() != REditNumber::kClassSignature) {
            // Sliders are read here. A source with the REditNumber signature is passed over, as
            // its number is taken up with kFieldValueAcceptedEvent.
            ReadEditor(true);
            UpdateSample();
        }
    } else if (number == kIconHitEvent && identifier == kPickIcon) {
        return Pick(source);
    } else if (number == kPopupChosenEvent && identifier == kModelPopup) {
        BuildEditor(GetModelItem(), true);
        // The popup's event goes on as a value change, so handlers further up need not know about
        // the popup.
        return RView::DoEvent(kValueChangedEvent, source, nullptr);
    }
    return RView::DoEvent(number, source, data);
}
