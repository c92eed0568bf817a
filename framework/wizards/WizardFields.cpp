/*
 * Turns the items of a data page into views on screen and reads the user's answers back out of
 * them. BuildFields creates a view for each item, records it in state.fields and fills it at once;
 * CollectValues reads the recorded views, and RemoveFields takes them down. The answers must
 * therefore be collected before the fields are removed. Code after a raised failure still copes
 * with the call returning.
 */
#include "framework/wizards/WizardFields.h"

#include <algorithm>

#include "foundation/failure/Failure.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/strings/RHeapString.h"
#include "framework/dialogitems/RButton.h"
#include "framework/dialogitems/RIconControl.h"
#include "framework/dialogitems/RStaticText.h"
#include "framework/fields/REditNumber.h"
#include "framework/numberfields/TFixedNumberText.h"
#include "framework/views/ViewServer.h"
#include "framework/windows/RWindow.h"
#include "framework/wizards/WizardEngine.h"
#include "framework/wizards/WizardPages.h"
#include "framework/wizards/WizardResources.h"
#include "platform/icons/RIconCache.h"

namespace {

constexpr uint32_t kLabelView = 0x4C61626C;    // 'Labl'
constexpr uint32_t kTextView = 0x53747267;     // 'Strg'
constexpr uint32_t kSuffixView = 0x506F7374;   // 'Post'
constexpr uint32_t kValueView = 0x56616C75;    // 'Valu'
constexpr uint32_t kPictureView = 0x56616C50;  // 'ValP'
constexpr int32_t kFieldTextCapacity = 63;

// A result of 0 marks a kind without a template, which BuildFields refuses before it creates a
// view.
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

// A subview the field's kind needs; -5 when the template lacks it or gives another class.
template <typename View>
View* Require(RView* field, uint32_t identifier) {
    // The cast gives null both for a missing subview and for one of another class, so a single
    // test covers the two cases.
    auto* view = dynamic_cast<View*>(field->FindSubview(identifier));
    if (view == nullptr) RaiseFailure(kFailNullObject, 0);
    return view;
}

void SetTextOf(RView* field, uint32_t identifier, const RString& text) {
    if (auto* view = Require<RStaticText>(field, identifier)) view->SetText(text, false);
}

bool IsFixed(uint32_t kind) {
    return kind == kFixedField || kind == kUnitField;
}

// The number field holds the item's limits and shows its value within them.
void ShowNumber(RView* field, const DataItem& item) {
    if (IsFixed(item.kind)) {
        auto* number = Require<TFixedNumberText>(field, kValueView);
        if (number == nullptr) return;
        // The limits go in before the value, so the field already has this item's range when the
        // value arrives.
        number->SetRange(item.minimum, item.maximum);
        number->SetValue(item.value, false);
    } else {
        auto* number = Require<REditNumber>(field, kValueView);
        if (number == nullptr) return;
        // The integer field takes the item's numbers unscaled, while ReadNumber returns them
        // shifted: a 5 shown here is read back as 5 * 65536 = 327680.
        number->SetRange(item.minimum, item.maximum);
        number->SetNumber(item.value, false);
    }
}

// The number a field shows, in 16.16.
int32_t ReadNumber(RView* field, uint32_t kind) {
    if (IsFixed(kind)) {
        auto* number = Require<TFixedNumberText>(field, kValueView);
        return number != nullptr ? number->GetValue() : 0;
    }
    auto* number = Require<REditNumber>(field, kValueView);
    // Shifting as unsigned keeps negative numbers well defined: -1 becomes 0xFFFF0000, which is
    // -65536. Only numbers from -32768 to 32767 fit the upper half.
    return number != nullptr
               ? static_cast<int32_t>(static_cast<uint32_t>(number->GetNumber()) << 16)
               : 0;
}

// The picture gets a cache of its own size, which the field keeps.
void ShowPicture(WizardField& field, RResourceFile* file, int16_t pictureID) {
    auto* picture = Require<RIconControl>(field.view, kPictureView);
    if (picture == nullptr) return;
    const ShortPoint size = GetPictureSize(file, pictureID);
    // The field owns the cache and the control is handed a plain pointer, so the cache has to
    // outlive the control.
    field.pictures.reset(NewPictureCache(size, 1));
    picture->SetIconCache(field.pictures.get(), PictureKey(file, pictureID));
    picture->SetSize({size.v, size.h}, false);
    // Only the horizontal place changes: a picture 32 wide in a field 200 wide starts at (200 -
    // 32) / 2 = 84.
    picture->SetLocation({picture->GetLocation().v, (field.view->GetSize().h - size.h) / 2}, false);
}

void FillField(WizardState& state, WizardField& field, const DataItem& item, bool& targetTaken) {
    RView* view = field.view;
    switch (item.kind) {
        case kEditField: {
            SetTextOf(view, kLabelView, item.label);
            auto* text = Require<RStaticText>(view, kTextView);
            if (text == nullptr) break;
            text->SetText(item.text, false);
            // The flag belongs to BuildFields and is shared by the whole page, so later text
            // fields leave the keys where they are.
            if (!targetTaken) {
                state.window->SetTarget(text);
                text->MakeTarget();
                targetTaken = true;
            }
            break;
        }
        case kFixedField:
        case kNumberField:
            // Unit fields enter below this line because their template has no suffix view, and
            // asking for one would raise a failure.
            SetTextOf(view, kSuffixView, item.suffix);
            [[fallthrough]];
        case kUnitField:
            SetTextOf(view, kLabelView, item.label);
            ShowNumber(view, item);
            break;
        case kPictureField:
            // For a picture item the value is the picture's resource ID.
            ShowPicture(field, state.file, static_cast<int16_t>(item.value));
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
        // Recorded before it is filled, so that a failure while filling leaves the view where
        // RemoveFields finds it.
        state.fields.push_back({field, item.kind, nullptr});
        // The centres divide the height into count + 1 equal parts: two items in a frame 300 high
        // are centred at 100 and 200, so views 40 high start at 80 and 180. The product is taken
        // in 64 bits so it cannot overflow.
        const int64_t centre = static_cast<int64_t>(k) * height / (count + 1);
        field->SetLocation({static_cast<int32_t>(centre - field->GetSize().v / 2), 0}, false);
        FillField(state, state.fields.back(), item, targetTaken);
    }
}

void CollectValues(const WizardState& state, PageAnswers& answers) {
    for (const WizardField& field : state.fields) {
        // The subviews present decide what a field adds. Values and texts go to separate lists, so
        // a position there is not the item's number: after a text, a number and a text, the number
        // is values[0] and the last text is texts[1].
        if (field.view->FindSubview(kValueView) != nullptr)
            answers.values.push_back(ReadNumber(field.view, field.kind));
        if (auto* text = dynamic_cast<RStaticText*>(field.view->FindSubview(kTextView))) {
            RHeapString copy;
            text->GetText(&copy);
            // At most 63 bytes are kept; a text of 70 loses its last 7.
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
        // Detached before it is deleted, so the frame does not keep a pointer to a freed view.
        if (RView* frame = field.view->GetSuperview()) frame->RemoveSubview(field.view);
        delete field.view;
    }
    // This frees the picture caches, which is why it comes after the views that draw from them are
    // gone.
    state.fields.clear();
}
