#include "framework/wizards/WizardFields.h"

#include <algorithm>

#include "foundation/failure/Failure.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/strings/RHeapString.h"
#include "framework/dialogitems/RButton.h"
#include "framework/dialogitems/RStaticText.h"
#include "framework/views/ViewServer.h"
#include "framework/windows/RWindow.h"
#include "framework/wizards/WizardEngine.h"
#include "framework/wizards/WizardPages.h"
#include "framework/wizards/WizardResources.h"

namespace {

constexpr uint32_t kLabelView = 0x4C61626C;    // 'Labl'
constexpr uint32_t kTextView = 0x53747267;     // 'Strg'
constexpr uint32_t kSuffixView = 0x506F7374;   // 'Post'
constexpr uint32_t kValueView = 0x56616C75;    // 'Valu'
constexpr uint32_t kPictureView = 0x56616C50;  // 'ValP'
constexpr int32_t kFixedDecimals = 2;
constexpr int32_t kFieldTextCapacity = 63;

int16_t TemplateFor(uint32_t kind) {
    switch (kind) {
        case kPictureField:
            return 9504;
        case kFixedField:
            return 9505;
        case kUnitField:
            return 9506;
        case kEditField:
            return 9507;
        case kNumberField:
            return 9508;
        default:
            return 0;
    }
}

RStaticText* TextOf(RView* field, uint32_t identifier) {
    return dynamic_cast<RStaticText*>(field->FindSubview(identifier));
}

void SetTextOf(RView* field, uint32_t identifier, const RString& text) {
    if (RStaticText* view = TextOf(field, identifier)) view->SetText(text, false);
}

bool IsInteger(uint32_t kind) {
    return kind == kNumberField;
}

int32_t Clamp(int32_t value, const DataItem& item) {
    return item.minimum <= item.maximum ? std::clamp(value, item.minimum, item.maximum) : value;
}

void ShowNumber(RView* field, const DataItem& item) {
    RStaticText* view = TextOf(field, kValueView);
    if (view == nullptr) return;
    RString63 text;
    const int32_t value = Clamp(item.value, item);
    if (IsInteger(item.kind))
        text.SetLong(value);
    else
        text.SetFixed(value, kFixedDecimals, false);
    view->SetText(text, false);
}

// The number a field shows, in 16.16.
int32_t ReadNumber(RView* field, const DataItem& item) {
    RStaticText* view = TextOf(field, kValueView);
    if (view == nullptr) return 0;
    RHeapString text;
    view->GetText(&text);
    if (IsInteger(item.kind))
        return static_cast<int32_t>(static_cast<uint32_t>(Clamp(text.GetLong(), item)) << 16);
    return Clamp(text.GetFixed(), item);
}

void PlacePicture(RView* field, RResourceFile* file, int16_t pictureID) {
    RView* picture = field->FindSubview(kPictureView);
    if (picture == nullptr) return;
    const ShortPoint size = GetPictureSize(file, pictureID);
    picture->SetSize({size.v, size.h}, false);
    picture->SetLocation({picture->GetLocation().v, (field->GetSize().h - size.h) / 2}, false);
}

void FillField(WizardState& state, RView* field, const DataItem& item, bool& targetTaken) {
    switch (item.kind) {
        case kEditField:
            SetTextOf(field, kLabelView, item.label);
            SetTextOf(field, kTextView, item.text);
            if (!targetTaken) {
                if (RStaticText* text = TextOf(field, kTextView)) {
                    state.window->SetTarget(text);
                    text->MakeTarget();
                    targetTaken = true;
                }
            }
            break;
        case kFixedField:
        case kNumberField:
            SetTextOf(field, kSuffixView, item.suffix);
            [[fallthrough]];
        case kUnitField:
            SetTextOf(field, kLabelView, item.label);
            ShowNumber(field, item);
            break;
        case kPictureField:
            PlacePicture(field, state.file, static_cast<int16_t>(item.value));
            break;
    }
}

}  // namespace

void BuildFields(WizardState& state, const DataPage& page, RView* frame) {
    const auto count = static_cast<int32_t>(page.items.size());
    const int32_t height = frame->GetSize().v;
    bool targetTaken = false;
    for (int32_t k = 1; k <= count; ++k) {
        const DataItem& item = page.items[static_cast<size_t>(k - 1)];
        const int16_t templateID = TemplateFor(item.kind);
        if (templateID == 0) {
            RaiseFailure(kFailGeneral, 0);
            return;
        }
        RView* field =
            GetViewServer().CreateViewsFromFile(state.file, nullptr, frame, templateID, {0, 0});
        if (field == nullptr) {
            RaiseFailure(kFailNullObject, 0);
            return;
        }
        state.fields.push_back({field, item.kind});
        const int64_t centre = static_cast<int64_t>(k) * height / (count + 1);
        field->SetLocation({static_cast<int32_t>(centre - field->GetSize().v / 2), 0}, false);
        FillField(state, field, item, targetTaken);
    }
}

void CollectValues(const WizardState& state, const DataPage& page, PageAnswers& answers) {
    size_t n = 0;
    for (const WizardField& field : state.fields) {
        const DataItem& item = page.items[n++];
        if (field.view->FindSubview(kValueView) != nullptr)
            answers.values.push_back(ReadNumber(field.view, item));
        if (RStaticText* text = TextOf(field.view, kTextView)) {
            RHeapString copy;
            text->GetText(&copy);
            const auto length = std::min(copy.GetByteLength(), kFieldTextCapacity);
            answers.texts.emplace_back(copy.GetBuffer(), static_cast<size_t>(length));
        }
    }
}

void RemoveFields(WizardState& state) {
    // The keys may be with a field's text, which the window would go on naming.
    state.window->SetTarget(state.defaultButton);
    state.defaultButton->MakeTarget();
    for (const WizardField& field : state.fields) {
        if (RView* frame = field.view->GetSuperview()) frame->RemoveSubview(field.view);
        delete field.view;
    }
    state.fields.clear();
}
